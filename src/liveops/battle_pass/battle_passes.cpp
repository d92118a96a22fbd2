/*
 * Describes the two passes that share the PassActivity code and hands out the one activity
 * belonging to each description. A description holds what differs between passes: where the
 * records lie, which events are heard and sent, which layouts, atlas and guides are used, and how
 * purchases are recognised. PassActivity reads these values instead of asking which pass it is, so
 * a change of behaviour for one pass belongs in its description.
 */
#include <map>
#include <memory>

#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "shop/core/shop_rows.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {

// Traits not named here keep the defaults of PassTraits. The initialisers have to follow the order
// in which the fields are declared, or the code doesn't compile. The records function returns a
// reference into the storage it is given, so changes made through it land in the player's data.
const PassTraits kBattlePass{
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS",
    .configModule = "config_activity_battle_pass",
    .configFallback = "Configs/UserGroup/activity_battle_pass",
    .releaseVersionMin = 38,
    .records = [](StorageActivity& activities) -> PassRecords& { return activities.BattlePassData(); },
    .winEvent = Game::M3GameEvent::M3_GAME_NORMAL_VICTORY,
    .paidEvent = EventEnum::OnIAPItemPaid,
    .goldPassProductType = ShopProductType::kGoldPass,
    .winPreference = "TileResult_Win",
    .homeEvent = Game::M3GameEvent::M3_GAME_BACKHOMED,
    .events = {.bought = "ActivityBuyGoldenPassSuccess",
               .claimed = "ActivityClaimedGoldenPassReward",
               .progress = "RefBattlePassProgressBar",
               .buyFailed = "ActivityBuyGoldenPassFail"},
    .layouts = {.main = "UI/Activities/BattlePass/Prefabs/UIBattlePassMain",
                .cell = "UI/Activities/BattlePass/Prefabs/UIBattlePassItem",
                .help = "UI/Activities/BattlePass/Prefabs/UIBattlePassPermit",
                .buy = "UI/Activities/BattlePass/Prefabs/UIBattlePassBuy",
                .inlet = "UI/Activities/BattlePass/Prefabs/BattlePassInlet",
                .flyItem = "UI/Activities/BattlePass/Prefabs/FlyItem",
                .reward = "UI/Activities/BattlePass/Prefabs/UIGoldPassReward"},
    .cellIdentifier = "ActivityBattlePassItem",
    .atlas = "ActivityBattlePassAtlas",
    .claimReason = ItemChangeReason::Battlepass,
    .analytics = {.openMain = GameEventType::GameEventTileBpEntermain,
                  .claim = GameEventType::GameEventTileBpClaimrewards,
                  .openBuy = GameEventType::GameEventTileBpPopGoldpass,
                  .purchase = GameEventType::GameEventTileBpGoldpassPurchase},
    .freeIconGuide = GuideTrigger::BattlePassFreeIcon,
    .freeIconTarget = GuideTargetType::BattlePassFreeIcon,
    .helpGuide = GuideTrigger::BattlePassShowTip,
    .helpTarget = GuideTargetType::BattlePassShowTip,
    .guidesAtLevelOneOnly = false,
    .sortKey = RightAuxItemBaseSortType::BattlePass,
};

// Hears the same win, payment and home events as kBattlePass, so one won level reaches both passes
// if both are running. What keeps them apart is the records, the gold pass product type, the win
// preference and the names of the events sent out; a value shared by mistake among these would mix
// their progress or purchases. Unlike the other pass it names no reward layout and sets
// guidesAtLevelOneOnly.
const PassTraits kBattleCatPass{
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_BATTLE_CATPASS",
    .configModule = "config_activity_battle_catpass",
    .configFallback = "Configs/UserGroup/activity_battle_catpass",
    .releaseVersionMin = 49,
    .records = [](StorageActivity& activities) -> PassRecords& { return activities.BattleCatPassData(); },
    .winEvent = Game::M3GameEvent::M3_GAME_NORMAL_VICTORY,
    .paidEvent = EventEnum::OnIAPItemPaid,
    .goldPassProductType = ShopProductType::kGoldCatPass,
    .winPreference = "CatTileResult_Win",
    .homeEvent = Game::M3GameEvent::M3_GAME_BACKHOMED,
    .events = {.bought = "ActivityBuyGoldenCatPassSuccess",
               .claimed = "ActivityClaimedGoldenCatPassReward",
               .progress = "RefBattleCatPassProgressBar",
               .buyFailed = "ActivityBuyGoldenCatPassFail"},
    .layouts = {.main = "UI/Activities/BattleCatPass/Prefabs/UIBattleCatPassMain",
                .cell = "UI/Activities/BattleCatPass/Prefabs/UIBattleCatPassItem",
                .help = "UI/Activities/BattleCatPass/Prefabs/UIBattleCatPassPermit",
                .buy = "UI/Activities/BattleCatPass/Prefabs/UIBattleCatPassBuy",
                .inlet = "UI/Activities/BattleCatPass/Prefabs/BattleCatPassInlet",
                .flyItem = "UI/Activities/BattleCatPass/Prefabs/CatFlyItem"},
    .cellIdentifier = "ActivityBattleCatPassItem",
    .atlas = "ActivityBattleCatPassAtlas",
    .claimReason = ItemChangeReason::Catpass,
    .analytics = {.openMain = GameEventType::GameEventTileCatpassEntermain,
                  .claim = GameEventType::GameEventTileCatpassClaimrewards,
                  .openBuy = GameEventType::GameEventTileCatpassPopGoldpass,
                  .purchase = GameEventType::GameEventTileCatpassGoldpassPurchase},
    .freeIconGuide = GuideTrigger::CatBattlePassFreeIcon,
    .freeIconTarget = GuideTargetType::CatBattlePassFreeIcon,
    .helpGuide = GuideTrigger::CatBattlePassShowTip,
    .helpTarget = GuideTargetType::CatBattlePassShowTip,
    .guidesAtLevelOneOnly = true,
    .sortKey = RightAuxItemBaseSortType::BattleCatPass,
};

// One pass for each description, made on first use and kept for the app's life.
PassActivity& PassActivity::Of(const PassTraits& traits) {
  // Keyed by the address of the description, not its content: asking with kBattlePass gives the
  // same activity each time, while a copy of it would get a second one with its own listeners. The
  // description therefore has to live as long as the map.
  static std::map<const PassTraits*, std::unique_ptr<PassActivity>> passes;
  // The first request for a description inserts an empty pointer, which the next line fills. The
  // reference leads into the map, so the new activity is stored there directly. Holding it by
  // pointer also keeps its address fixed, which matters because its constructor hands out this.
  std::unique_ptr<PassActivity>& pass = passes[&traits];
  if (!pass) pass = std::make_unique<PassActivity>(traits);
  return *pass;
}

}  // namespace velmora
