#pragma once

#include "app/ports.h"

namespace velmora {

using UIType = LobbyView;

// The places of the side bars.
enum class AuxUIType { None = -1, Top, Left, Right, SMLeft, SMRight };

// Where an entry stands in its column, from the top. Equal keys keep the order in which their entries joined.
enum class LeftAuxItemBaseSortType {
  EmailBind = 0,
  StreakBallon = 0,
  StreakSeabed,
  SandyTreasure,
  TrophyRank,
  BullsEye,
  GolfVS,
  AirshipRace,
  Mushroom,
  WinStreak,
  LevelRush,
  DailyChallenge,
  FlowerDungeon,
  DailySign,
  CollectRoom,
  Undefined,
};

enum class RightAuxItemBaseSortType {
  BattlePass,
  BattleCatPass,
  EndlessTreasure,
  PigBank,
  RemoveAds,
  DailyChallengeNew,
  EndlessSea,
  EndlessMusic,
  ThreeGiftPack,
  ThreeGiftPackBee,
  Undefined,
};

enum class SMLeftAuxItemBaseSortType { EmailBind = 0, SandyTreasure = 0, TrophyRank, GolfVS, Undefined };
enum class SMRightAuxItemBaseSortType { ADWheelReward, BattlePass, CircusGift, ThreeGiftPack, Undefined };

}  // namespace velmora
