/*
 * Connects the win streak to the app: one call fills the registries for config, windows, activity,
 * level screens, quit tips, home entrance and popups. What they call later goes to the one
 * ActivityWinStreakManager instance, which answers from its current state.
 */
#include "liveops/winstreak/register.h"

#include "app/home_popups.h"
#include "game/tile/screens/base/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/winstreak/win_streak_config.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "liveops/winstreak/win_streak_windows.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {
namespace {

ActivityWinStreakManager& Streak() { return ActivityWinStreakManager::Instance(); }

// Holds no data: the counters and answers are forwarded when called, so level screens work through
// WinStreakScreensPort alone.
struct WinStreakScreens : WinStreakScreensPort {
  void AddUseBoostCount() override { Streak().AddUseBoostCount(); }
  void AddReviveCount() override { Streak().AddReviveCount(); }
  bool IsCanPopOnGameWin() const override { return Streak().IsCanPopOnGameWin(); }
  bool IsCanPopOnGameFail() const override { return Streak().IsCanPopOnGameFail(); }
  void OpenMainWindow(const std::string& placementId, QuitEnum quit, bool replay) override {
    UITileWinStreakMainController::Open(placementId, quit, replay);
  }
  bool CanShowQuitTip() const override { return Streak().CanShowQuitTip(); }
  int StreakLevel() const override { return Streak().StorageWinStreak().Level(); }
  int MaxLevel() const override { return ActivityWinStreakManager::MaxLevel; }
};

}  // namespace

void RegisterWinStreak() {
  RegisterConfigModule<WinStreakConfigManager>();
  RegisterWinStreakWindows();
  ActivityWinStreakManager& streak = Streak();
  RegisterActivity(streak);
  winStreakScreens.Emplace<WinStreakScreens>();
  // The call does more than answer: CanShowQuitTipUI has already opened the tip when it returns
  // true.
  activityQuitTips.Fill("WinStreak",
                        [](QuitEnum quit, FailUIEnum failUI) { return Streak().CanShowQuitTipUI(quit, failUI); });
  leftHomeEntries.Fill(streak.Guid(), &WinStreakButtonController::CreateHomeUI);
  // Here too true means that a window was opened, so ask it just when a popup may appear.
  backHomePopups.Fill("WinStreakCanShowUI", [] { return Streak().CanShowUI(); });
}

}  // namespace velmora
