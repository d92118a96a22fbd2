#pragma once

namespace velmora {

// The config hub's own modules, what the tables read from them, and the new-event popup.
void RegisterLiveOpsCore();

}  // namespace velmora
