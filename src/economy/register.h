#pragma once

namespace velmora {

// Makes the economy's windows and components known, and plugs it into the layers below.
void RegisterEconomy();

}  // namespace velmora
