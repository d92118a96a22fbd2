#pragma once

namespace velmora::ScrewScripts {

// The fixed buttons of the screw home, as the entrance event names them.
enum class EntranceType { AdRemove = 1, AdRemovePack = 2, Mail = 3, DailySign = 4, EmailBind = 5 };

}  // namespace velmora::ScrewScripts
