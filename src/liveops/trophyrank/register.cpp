/*
 * Plugs the trophy contest into the app: its config module and windows, then the activity itself,
 * its left-side lobby entry under the contest's Guid, and the check for its popup on the way home.
 */
#include "liveops/trophyrank/register.h"

#include "app/home_popups.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "liveops/trophyrank/trophy_windows.h"

namespace velmora {

void RegisterTrophyRank() {
  RegisterConfigModule<TrophyRankConfigManager>();
  RegisterTrophyWindows();
  ActivityTrophyRankManager& contest = ActivityTrophyRankManager::Instance();
  RegisterActivity(contest);
  leftHomeEntries.Fill(contest.Guid(), &TrophyRankButtonController::CreateHomeUI);
  backHomePopups.Fill("TrophyRankCanShowUI", [] { return ActivityTrophyRankManager::Instance().CanShowUI(); });
}

}  // namespace velmora
