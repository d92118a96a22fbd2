/*
 * Plugs the golf duel into the shared registries for configs, windows, activities, level play and
 * the home screen, with one manager singleton behind the activity, the level port and the popup.
 */
#include "liveops/golfvs/register.h"

#include "app/home_popups.h"
#include "game/tile/progress/ports.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/golfvs/golf_config.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/golfvs/golf_windows.h"

namespace velmora {
namespace {

ActivityGolfVSManager& Duel() { return ActivityGolfVSManager::Instance(); }

struct LevelDuel : LevelDuelPort {
  // Asks the manager at the moment of the call and keeps no state here.
  bool TakesVictory() const override { return Duel().TakesVictory(); }
};

}  // namespace

void RegisterGolfVs() {
  RegisterConfigModule<GolfVSConfigManager>();
  RegisterGolfVSWindows();
  ActivityGolfVSManager& duel = Duel();
  RegisterActivity(duel);
  levelDuel.Emplace<LevelDuel>();
  leftHomeEntries.Fill(duel.Guid(), &GolfVSInletController::CreateHomeUI);
  backHomePopups.Fill("ActivityGolfVSCanShowUI", [] { return Duel().CanShowUI(); });
}

}  // namespace velmora
