/*
 * Gathers the separate registrations of four contests behind one call, so that a caller needs none
 * of the contests' own headers.
 */
#include "modes/screw/activities/contests_register.h"

#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/screw/activities/weekly/register.h"

namespace velmora::ScrewScripts {

void RegisterScrewContests() {
  RegisterScrewPass();
  RegisterScrewTrophy();
  RegisterScrewWeekly();
  RegisterScrewDuel();
}

}  // namespace velmora::ScrewScripts
