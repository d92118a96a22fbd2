#include "modes/screw/activities/contests_register.h"

#include "modes/screw/activities/pass/screw_pass.h"

namespace velmora::ScrewScripts {

void RegisterScrewContests() { RegisterScrewPass(); }

}  // namespace velmora::ScrewScripts
