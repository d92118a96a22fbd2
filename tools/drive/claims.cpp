#include "drive/claims.h"

#include "account/email/email_model.h"
#include "app/backhome/back_home_control.h"
#include "app/ports.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/streaks.h"
#include "framework/core/coroutine_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// The level past which the golden tiles' mission opens.
constexpr int kGoldenTilesLevel = 28;
// The balloon ladder's layer whose box is claimed.
constexpr int kStreakBoxLayer = 3;
// The endless sea's steps that fill its first box.
constexpr int kSeaBoxSteps = 5;
// The treasure's first step, a single reward claimed for free.
constexpr int kTreasureFirstStep = 301;

GoldCollectionModule& Golden() { return GoldCollectionModule::Instance(); }

EndlessLineOffer& Sea() { return EndlessLineOffer::Sea(); }

ActivityEndlessManager& Treasure() { return ActivityEndlessManager::Instance(); }

}  // namespace

void OpenTheBalloonLadder(Driver& game) { OpenStreakLadder(game, kBalloonLadder); }

void ReadyTheStreakBox(Driver& game) {
  SetStreakLayer(game, kBalloonLadder, kStreakBoxLayer, kStreakBoxLayer - 1);
  PassPopups(game);
}

void ClaimTheStreakBox(Driver& game) {
  if (!StreakBoxOffered()) return;
  // The ladder's popup comes up over the home as its run is listed at a start.
  PassPopups(game);
  TapSideEntry(game, "StreakBallonInlet");
}

bool StreakBoxOffered() {
  return !StreakLadderActivity::Of(kBalloonLadder).Storage().ReceivedBoxLayerNums().Contains(kStreakBoxLayer);
}

void OpenTheSandTreasure(Driver& game) { OpenSandTreasure(game); }

void ClaimTheSandChest(Driver&) {
  if (!SandChestOffered()) return;
  SandTreasureActivity& sand = SandTreasureActivity::Of(kTileSandTreasure);
  sand.ReceiveChestReward(0, sand.Rules().GetResDataByIndex(0));
}

bool SandChestOffered() {
  return !SandTreasureActivity::Of(kTileSandTreasure).StorageSandyTreasure().GetChestsIndex().Contains(0);
}

void OpenTheBaskets(Driver& game) { OpenBaskets(game); }

void ClaimTheBasket(Driver&) {
  if (!BasketOffered()) return;
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  baskets.ReceiveAward(0, baskets.GetMushroomRewardList().front()->Id);
}

bool BasketOffered() { return ActivityMushroomManager::Instance().GetRewardStateByIndex(0) != RewardState::Received; }

void PastTheGoldenTilesLevel(Driver&) { LevelGroupSystem::Instance().SetProgressTo(kGoldenTilesLevel); }

void ReadyTheGoldenTileStep(Driver& game) {
  CloseWindowsBut(game);
  Golden().Init();
  Golden().CollectionGold(Golden().GetGoldenTileConfig()->count - Golden().GoldNum());
}

void ClaimTheGoldenTileStep(Driver& game) {
  if (!GoldenTileStepOffered()) return;
  CloseWindowsBut(game);
  lobby->UpdateAuixControllers();
  CoroutineManager::Run(BackHomeControl::CheckHomeGoldLogic());
  game.WaitFor("GoldCollection/ButtonStart");
  game.Wait(1);
  game.Tap("GoldCollection/ButtonStart");
}

bool GoldenTileStepOffered() {
  const auto step = Golden().IsOpen() ? Golden().GetGoldenTileConfig() : nullptr;
  return step && Golden().GoldNum() >= step->count;
}

void ReadyTheSeaLineBox(Driver&) { Sea().SetRewardCount(kSeaBoxSteps); }

void ClaimTheSeaLineStep(Driver&) {
  if (SeaLineStepOffered()) Sea().ClaimFree(Sea().CurrentLine());
}

bool SeaLineStepOffered() { return Sea().RewardCount() == 0; }

void ClaimTheSeaLineBox(Driver&) {
  if (SeaLineBoxOffered()) Sea().CollectBox(Sea().BoxToOffer());
}

bool SeaLineBoxOffered() { return Sea().BoxToOffer() >= 0; }

void ClaimTheTreasureStep(Driver&) {
  if (!TreasureStepOffered()) return;
  ResList paid;
  Treasure().TryOpenChest(kTreasureFirstStep, paid, nullptr);
}

bool TreasureStepOffered() { return !Treasure().IsChestClaimed(kTreasureFirstStep); }

void LikeUsFromItsPopup(Driver& game) {
  constexpr auto kLike = "UIPopupLikeUs/Root/LaterButton";
  if (!LikeUsOffered()) return;
  if (!game.Sees(kLike)) {
    CloseWindowsBut(game);
    UIManager::Instance().OpenWindow(UINameConst::UIPopupLikeUs, /*isPop=*/true, {});
    game.WaitFor(kLike);
    game.Wait(1);
  }
  game.Tap(kLike);
}

bool LikeUsOffered() { return !StorageManager::GetStorage<StorageHome>()->LikeUsFinish(); }

void ClaimTheAccountBindingReward(Driver&) {
  if (AccountBindingRewardOffered()) UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAccountGetRewards);
}

bool AccountBindingRewardOffered() {
  return EmailAccount::Model::Instance().Stage() != EmailAccount::EmEmailAccountStage::Rewarded;
}

}  // namespace velmora
