/*
 * Connects the bull's-eye contest to the registries and ports through which the rest of the app
 * reaches it. The hooks look up the contest's single instance at the time they are called, so they
 * hold no state of their own.
 */
#include "liveops/bullseye/register.h"

#include "app/home_popups.h"
#include "game/tile/screens/base/ports.h"
#include "liveops/bullseye/bullseye_config.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/bullseye/bullseye_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"

namespace velmora {
namespace {

struct BullsEyeScreens : BullsEyeScreensPort {
  bool CanShowQuitTip() const override { return ActivityBullsEyeManager::Instance().CanShowQuitTip(); }
  int PassCount() const override { return ActivityBullsEyeManager::Instance().PassCount(); }
};

}  // namespace

void RegisterBullsEye() {
  RegisterConfigModule<BullsEyeConfigManager>();
  RegisterBullsEyeWindows();
  ActivityBullsEyeManager& contest = ActivityBullsEyeManager::Instance();
  RegisterActivity(contest);
  bullsEyeScreens.Emplace<BullsEyeScreens>();
  // This hook judges one particular quit and fail window, while CanShowQuitTip in the screens port
  // takes neither into account.
  activityQuitTips.Fill("BullsEye", [](QuitEnum quit, FailUIEnum failUI) {
    return ActivityBullsEyeManager::Instance().CanShowQuitTipUI(quit, failUI);
  });
  leftHomeEntries.Fill(contest.Guid(), &ArcheryInletController::CreateHomeUI);
  backHomePopups.Fill("BullsEyeCanShowUI", [] { return ActivityBullsEyeManager::Instance().PopUpUI(); });
}

}  // namespace velmora
