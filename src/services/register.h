#pragma once

namespace velmora {

// Makes the services' components known to layouts.
void RegisterServices();

}  // namespace velmora
