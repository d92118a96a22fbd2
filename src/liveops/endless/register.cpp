/*
 * Wires the sea, music and treasure offers into the rest of the game at startup: config checks,
 * activity managers, popups on the way home, right-hand home entries and component classes. The
 * two line offers share one template that differs only by the accessor and the names it is given,
 * while the treasure is wired by hand. What is registered here is mostly callbacks, so whether a
 * popup shows is decided when its callback runs, not at registration.
 */
#include "liveops/endless/register.h"

#include "app/home_popups.h"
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

using ModuleChecks::Named;
using ModuleChecks::Pairs;

// One rule table serves both line modules, so a rule added for the sea is applied to the music
// too. It has to stay a constexpr array at namespace scope, because its name is passed as a
// template argument to Check.
constexpr ModuleChecks::Rule kLineRules[] = {
    Pairs("rewardline", "Rewards", "RewardsCount"),       Pairs("activityconfig", "ChestNumber", "ChestId"),
    Named("activityconfig", "RewardLines", "rewardline"), Named("activityconfig", "ChestId", "rewardline"),
    Named("mapping", "TreasureId", "activityconfig"),
};

// A step pays the chest with its own id and shows the one that it names.
constexpr ModuleChecks::Rule kTreasureRules[] = {
    Pairs("chests", "Rewards", "RewardsCount"),
    Named("activityconfig", "RewardLines", "rewardline"),
    Named("rewardline", "Id", "chests"),
    Named("rewardline", "Reward", "chests"),
    Named("mapping", "TreasureId", "activityconfig"),
};

// The sea and the music line register alike, each with its popups on the way home and its entry.
template <EndlessLineOffer& (*kOffer)()>
void RegisterLine(std::string_view module, std::string_view showPopup, std::string_view failPopup) {
  TableChecks::RegisterFile(module, &ModuleChecks::Check<kLineRules>);
  RegisterActivity(kOffer());
  // The lambda captures nothing: the accessor is a template parameter, so each instantiation asks
  // its own offer at the moment of the call.
  backHomePopups.Fill(showPopup, [] { return kOffer().CanShowUI(); });
  backHomePopups.Fill(failPopup, [] { return kOffer().IsLevelFailPopUI(); });
  rightHomeEntries.Fill(kOffer().Guid(),
                        [](Node* parent) { return EndlessLineButton::CreateHomeUI(kOffer(), parent); });
}

}  // namespace

void RegisterEndlessOffers() {
  RegisterEndlessLineModules();
  RegisterLine<&EndlessLineOffer::Sea>("Configs/UserGroup/endless_sea", "ActivityEndlessSeaCanShowUI",
                                       "ActivityEndlessSeaFailPopUI");
  RegisterLine<&EndlessLineOffer::Music>("Configs/UserGroup/endless_music", "ActivityEndlessMusicCanShowUI",
                                         "ActivityEndlessMusicFailPopUI");

  TableChecks::RegisterFile("Configs/UserGroup/endless_treasure", &ModuleChecks::Check<kTreasureRules>);
  RegisterConfigModule<EndlessTreasure::TreasureModule>();
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  RegisterActivity(treasure);
  // CanShowUI opens the treasure window itself before it returns true, so this callback is more
  // than a test.
  backHomePopups.Fill("ActivityEndlessCanShowUI", [] { return ActivityEndlessManager::Instance().CanShowUI(); });
  rightHomeEntries.Fill(treasure.Guid(),
                        [](Node* parent) { return EndlessTreasureButtonController::CreateHomeUI(parent); });
  RegisterComponents<EndlessTreasureMainController, EndlessTreasureRewardCellController, EndlessTreasureMainRewardCell,
                     EndlessTreasureButtonController>();
  // The two main controllers are empty subclasses of EndlessLineMainWindow, which gives each offer
  // a type of its own; the shared base is not registered.
  RegisterComponents<UIEndless2SeaMainController, UIEndlessMusicMainController, Endless2SeaCollectController,
                     EndlessLineItem, EndlessLineButton>();
}

}  // namespace velmora
