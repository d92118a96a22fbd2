/*
 * Joins the race to the app: registers its configuration, window components and activity, then
 * hooks its entrance into the left home entries under the activity's Guid and its popup check into
 * the queue run on returning home.
 */
#include "liveops/airshiprace/register.h"

#include "app/home_popups.h"
#include "liveops/airshiprace/airship_config.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/airshiprace/airship_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"

namespace velmora {

void RegisterAirshipRace() {
  RegisterConfigModule<AirshipRaceConfigManager>();
  RegisterAirshipRaceWindows();
  ActivityAirshipRaceManager& race = ActivityAirshipRaceManager::Instance();
  RegisterActivity(race);
  leftHomeEntries.Fill(race.Guid(), &AirshipRaceInletController::CreateHomeUI);
  backHomePopups.Fill("AirshipRaceCanShowUI", [] { return ActivityAirshipRaceManager::Instance().CanShowUI(); });
}

}  // namespace velmora
