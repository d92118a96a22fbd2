#pragma once

namespace velmora::ScrewScripts {

// The fixed buttons of the screw home, as UPDATE_ENTRANCE_BY_TYPE names the one to show again: the home's own windows
// send it, and so does the account's email binding, which the home's binding button follows.
enum class EntranceType { AdRemove = 1, AdRemovePack = 2, Mail = 3, DailySign = 4, EmailBind = 5 };

}  // namespace velmora::ScrewScripts
