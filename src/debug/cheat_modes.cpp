#include "debug/cheat_options.h"

namespace velmora {

void CheatOptions::AddTripleMatch() {}

void CheatOptions::AddAsmr() {}

void CheatOptions::AddActivities() {}

void CheatOptions::AddPopups() {}

}  // namespace velmora
