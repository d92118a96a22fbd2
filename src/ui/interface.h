#pragma once

#include <string_view>

namespace velmora {

// Makes the interface's classes known to layouts and to UIRoot.
void RegisterUi();

// For tests and tools: brings up the root scene, the window registry, the texts and the sound switches without the
// rest of the app. The content must be loadable. An empty locale leaves the language as it is.
void StartInterface(std::string_view locale = {});

}  // namespace velmora
