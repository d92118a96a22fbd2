#include "liveops/endless/register.h"

#include "app/backhome/home_popups.h"
#include "configs/table_checks.h"
#include "engine/scene/component_class.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/endless_line_windows.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/endless/treasure_windows.h"

namespace velmora {
namespace {

void CheckLineModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "rewardline", "Rewards", "RewardsCount");
  RequirePairs(table, "activityconfig", "ChestNumber", "ChestId");
  RequireNamed(table, "activityconfig", "RewardLines", "rewardline");
  RequireNamed(table, "activityconfig", "ChestId", "rewardline");
  RequireNamed(table, "mapping", "TreasureId", "activityconfig");
}

// A step pays the chest with its own id and shows the one that it names.
void CheckTreasureModule(const Json& table) {
  using namespace ModuleChecks;
  RequirePairs(table, "chests", "Rewards", "RewardsCount");
  RequireNamed(table, "activityconfig", "RewardLines", "rewardline");
  RequireNamed(table, "rewardline", "Id", "chests");
  RequireNamed(table, "rewardline", "Reward", "chests");
  RequireNamed(table, "mapping", "TreasureId", "activityconfig");
}

}  // namespace

void RegisterEndlessOffers() {
  TableChecks::RegisterFile("Configs/UserGroup/endless_sea", &CheckLineModule);
  TableChecks::RegisterFile("Configs/UserGroup/endless_music", &CheckLineModule);
  TableChecks::RegisterFile("Configs/UserGroup/endless_treasure", &CheckTreasureModule);
  RegisterEndlessLineModules();
  EndlessLineOffer& sea = EndlessLineOffer::Sea();
  EndlessLineOffer& music = EndlessLineOffer::Music();
  RegisterActivity(sea);
  RegisterActivity(music);
  backHomePopups.Fill("ActivityEndlessMusicCanShowUI", [] { return EndlessLineOffer::Music().CanShowUI(); });
  backHomePopups.Fill("ActivityEndlessMusicFailPopUI", [] { return EndlessLineOffer::Music().IsLevelFailPopUI(); });
  backHomePopups.Fill("ActivityEndlessSeaCanShowUI", [] { return EndlessLineOffer::Sea().CanShowUI(); });
  backHomePopups.Fill("ActivityEndlessSeaFailPopUI", [] { return EndlessLineOffer::Sea().IsLevelFailPopUI(); });
  rightHomeEntries.Fill(sea.Guid(),
                        [](Node* parent) { return EndlessLineButton::CreateHomeUI(EndlessLineOffer::Sea(), parent); });
  rightHomeEntries.Fill(
      music.Guid(), [](Node* parent) { return EndlessLineButton::CreateHomeUI(EndlessLineOffer::Music(), parent); });
  RegisterConfigModule<EndlessTreasure::TreasureModule>();
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  RegisterActivity(treasure);
  backHomePopups.Fill("ActivityEndlessCanShowUI", [] { return ActivityEndlessManager::Instance().CanShowUI(); });
  rightHomeEntries.Fill(treasure.Guid(),
                        [](Node* parent) { return EndlessTreasureButtonController::CreateHomeUI(parent); });
  RegisterComponents<EndlessTreasureMainController, EndlessTreasureRewardCellController, EndlessTreasureMainRewardCell,
                     EndlessTreasureButtonController>();
  RegisterComponents<UIEndless2SeaMainController, UIEndlessMusicMainController, Endless2SeaCollectController,
                     EndlessLineItem, EndlessLineButton>();
}

}  // namespace velmora
