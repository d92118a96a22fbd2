/*
 * Registers the exhibits of the newer daily challenge, all set on one fixed day in March 2027.
 * Midmonth writes the clock and the record, and OpenOn then opens the calendar and picks a day
 * whose state the exhibit is about.
 */
#include "drive/gallery/exhibits.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using Calendar = ActivityDailyChallengeNewManager;

// The 12th of March 2027 for a player of 40 levels, who has won five days of the month and taken its first box.
Calendar& Midmonth() {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  APIManager::Instance().SaveServerTime(DateTime(2027, 3, 12, 10).ToUnixMilliseconds());
  Calendar& calendar = Calendar::Instance();
  auto& record = Calendar::DailyChallengeNewStorange();
  // Days and boxes share a number format but not a list: 20270301 is the 1st of March here and the
  // month's first box on the next line.
  for (const int day : {1, 2, 3, 5, 7}) record.FinishChallengeDate().Add(20270300 + day);
  record.ReceivedBoxNums().Add(202703 * 100 + 1);
  return calendar;
}

// The calendar open on the month, with that day chosen.
void OpenOn(Driver& game, int day) {
  Calendar& calendar = Midmonth();
  DailyChallengeNewMainController::Show(false);
  game.Wait(0.6);
  // Chosen after the window is up and then redrawn, so that opening it cannot replace the choice.
  calendar.CurSelectDate = day;
  if (const auto window =
          UIManager::Instance().GetOpenedWindowByPath<DailyChallengeNewMainController>(Calendar::MainUI))
    window->RefrshSelectItem();
}

}  // namespace

void AddDailyChallengeNewExhibits(Gallery& gallery) {
  gallery.AddAlone("challengenew-DailyChallengeNewMain", [](Driver& game) { OpenOn(game, 20270312); });
  // The 4th is past and not among the days won; the 20th is still to come.
  gallery.AddAlone("challengenew-DailyChallengeNewMain-missed", [](Driver& game) { OpenOn(game, 20270304); });
  gallery.AddAlone("challengenew-DailyChallengeNewMain-locked", [](Driver& game) { OpenOn(game, 20270320); });
  gallery.AddAlone("challengenew-DailyChallengeNewMain-done", [](Driver& game) { OpenOn(game, 20270305); });
  gallery.AddAlone("challengenew-DailyChallengeNewCollect", [](Driver&) {
    Midmonth();
    DailyChallengeNewCollectController::Show(false, {202703 * 100 + 2, 1});
  });
}

}  // namespace velmora
