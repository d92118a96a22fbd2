#include "modes/screw/activities/contests_register.h"

#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/trophy/screw_trophy.h"

namespace velmora::ScrewScripts {

void RegisterScrewContests() {
  RegisterScrewPass();
  RegisterScrewTrophy();
}

}  // namespace velmora::ScrewScripts
