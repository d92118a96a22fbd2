/*
 * Stages the win streak contest's windows and its lobby entrance for the gallery. Each page enters
 * the lobby, binds a contest made up here and, when it names a level, writes a challenge straight
 * into the record of the shared model, from which its window is then opened. The order matters:
 * popups are cleared, the contest is bound, the challenge is started, and only then are its
 * numbers written.
 */
#include "drive/gallery/exhibits.h"
#include "drive/tm_lobby.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace RcWinStreak;

// In milliseconds, the unit of the contest's times below.
constexpr int64_t kHour = 3'600'000;

// The mode's lobby, with a contest that began an hour ago and a challenge at the streak given; `pending` leaves the
// last level's result to play.
Model& InLobby(Driver& game, int level = -1, bool pending = false, bool won = true) {
  TMatchLobby::SkipThePassGuides();
  RcModel::StorageTMatch().SetMainLevel(12);
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  CloseTMLobbyPopups(game, 4);
  Model& streak = Model::Instance();
  BindTMWinStreak(kHour);
  game.Wait(0.2);
  // Closed so that it does not lie over the page's own window; the pause above leaves it time to
  // open first.
  UIManagerForRcOnly::Instance().CloseWindow<UIWaitForRc>();
  // The default of -1 leaves the contest bound with no challenge started, as the invitation and
  // help pages want it.
  if (level >= 0) {
    streak.StartChallenge();
    StorageTMWinStreak& data = *streak.Data();
    // Indexed by the level, which must therefore lie between 0 and 7: level 0 has 99 robots, level
    // 3 has 38.
    const int robots[] = {99, 70, 52, 38, 27, 14, 7, 3};
    data.SetLevel(level);
    // An entered level one ahead of the level marks a result still to play. Level 2 pending and
    // won gives 2, 3 and true; level 4 pending and lost gives 4, 5 and false.
    data.SetEnterLevel(pending ? level + 1 : level);
    data.SetEnterLevelResult(pending && won);
    data.SetRobotCount(robots[level]);
  }
  // What the lobby's chain brings once the invitation has gone.
  CloseTMLobbyPopups(game, 2);
  return streak;
}

}  // namespace

// A contest of the local server's kind, whose times are set here so that it runs whatever the schedule says of the
// player; it has no files to fetch.
void BindTMWinStreak(int64_t startedAgo) {
  constexpr char kId[] = "tm_streak_drive";
  // Registered under the same id as the contest below, with an empty list of files.
  Activity::Model::Instance().AddDownloadRes(kId, {kId, {}, Activity::kWinStreakType});
  const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  // The start lies `startedAgo` milliseconds back, and the two later times 6 and 7 days ahead of
  // now.
  RcWinStreak::Model::Instance().InitFromServerData(
      kId, Activity::kWinStreakType, now - static_cast<uint64_t>(startedAgo), now + 144 * kHour, now + 168 * kHour,
      false, "", "", Activity::Mode::OperatingMode, "");
}

void CloseTMLobbyPopups(Driver& game, double seconds) {
  // Popups come at moments of their own, so this closes them every quarter second for the whole
  // time given, even when none shows: 4 seconds make 16 rounds.
  for (int i = 0; i < static_cast<int>(seconds / 0.25); ++i) {
    CloseTMGoldenPassOffer();
    CloseTMGiftOffers();
    UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountGetRewards);
    UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountMain);
    game.Wait(0.25);
  }
}

void AddTMWinStreakExhibits(Gallery& gallery) {
  gallery.Add("tm_win_streak-Entrance_TMatchWinStreak", [](Driver& game) {
    InLobby(game, 3);
    // In the lobby's left column of entrances, below the golden pass's.
    game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMatchWinStreak", 5);
    game.Wait(1.5);
  });
  gallery.Add("tm_win_streak-UIWinStreak", [](Driver& game) {
    InLobby(game);
    UIWaitForRc::OpenS();
    game.Wait(1);
  });
  gallery.Add("tm_win_streak-UIWinStreak-wait", [](Driver& game) {
    Model& streak = InLobby(game, 0);
    // The entered level moves from 0 to 1 while the level stays at 0, and the model takes this in
    // before the window opens.
    streak.Data()->SetEnterLevel(1);
    streak.UpdateLevelInfo();
    UIWaitForRc::OpenS();
    game.Wait(1.5);
  });
  gallery.Add("tm_win_streak-UIWinStreakMatch", [](Driver& game) {
    InLobby(game, 0);
    UIChallengeStart::Open();
    game.Wait(5);
  });
  gallery.Add("tm_win_streak-UIWinStreakMain", [](Driver& game) {
    InLobby(game, 3);
    UIMain::Open(0);
    game.Wait(1.5);
  });
  gallery.Add("tm_win_streak-UIWinStreakMain-start", [](Driver& game) {
    InLobby(game, 0);
    UIMain::Open(0);
    game.Wait(1.5);
  });
  gallery.Add("tm_win_streak-UIWinStreakMain-won", [](Driver& game) {
    InLobby(game, 2, true);
    UIMain::Open(0);
    // Longer than the 1.5 seconds of the pages without a pending result, as the result has to play
    // first.
    game.Wait(4);
  });
  gallery.Add("tm_win_streak-UIWinStreakMain-lost", [](Driver& game) {
    InLobby(game, 4, true, false);
    UIMain::Open(0);
    game.Wait(4);
  });
  gallery.Add("tm_win_streak-UIWinStreakSuccess", [](Driver& game) {
    Model& streak = InLobby(game, 6);
    // Level and entered level are both raised to 7, so no result is pending; the robots stay at
    // the 7 that level 6 gave.
    streak.Data()->SetLevel(7);
    streak.Data()->SetEnterLevel(7);
    UIChallengeSuccess::Open();
    game.Wait(1.5);
  });
  gallery.Add("tm_win_streak-UIWinStreakHelp", [](Driver& game) {
    InLobby(game);
    UIHelp::Open();
    game.Wait(1);
  });
}

}  // namespace velmora
