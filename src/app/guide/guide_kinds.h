#pragma once

#include "engine/data/enum_names.h"

namespace velmora {

// The moments at which a guide may start. The guide table holds these numbers.
NAMED_ENUM(GuideTrigger, Deco1 = 1, EnterGame, ClickM3Item, SuperBack, ClickBack, Shuffle, DecoBtn, Deco2, Revive,
           BuyNode, TeachTwins, TeachCurtain, TeachBox, TeachGiftBox, CollectRoomStart = 41, CollectOpenRoom,
           CollectOpenRoomList, CollectOpenRoomMainList, CollectDecoBtn, CollectBuyNode, GoToRcGame, AsmrEnter,
           AsmrPlay, AsmrEnter2, BattlePassFreeIcon, BattlePassShowTip, AddSeat, CatBattlePassFreeIcon,
           CatBattlePassShowTip, RoomBackTileHome, ThreeHomeBtn, TileLevelBtn = 60, SMLevelBtn, BattlePassFreeIcon_SM,
           BattlePassShowTip_SM, GuideEnd = 99);

// What a guide can point at.
NAMED_ENUM(GuideTargetType, None, Deco1, EnterGame, ClickM3Item, SuperBack, ClickBack, Shuffle, DecoBtn, Deco2, Revive,
           BuyNode, TeachTwins, TeachCurtain, TeachBox, TeachGiftBox, GoldenPassGateView = 27, GoldenPassFreeIcon,
           GoldenPassProgress, GoldenPassPayReward, CollectRoomStart = 41, CollectOpenRoomList = 43,
           CollectOpenRoomMainList, GoToRcGame = 47, AsmrEnter, AsmrPlay, AsmrEnter2, BattlePassFreeIcon,
           BattlePassShowTip, AddASeat, CatBattlePassFreeIcon, CatBattlePassShowTip, RoomBackTileHome,
           ThreeHomeBtn_Tile, ThreeHomeBtn_SM, ThreeHomeBtn_TM, TileLevelBtn, SMLevelBtn, BattlePassFreeIcon_SM,
           BattlePassShowTip_SM);

}  // namespace velmora
