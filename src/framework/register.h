#pragma once

namespace velmora {

// Makes the framework's components known to layouts.
void RegisterFramework();

}  // namespace velmora
