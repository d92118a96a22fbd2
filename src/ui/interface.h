#pragma once

#include <string_view>

namespace velmora {

// Makes the interface's classes known to layouts and to UIRoot.
void RegisterUi();

// For tests and tools: brings up the profile, the global tables, the texts, the sound switches, the root scene and the
// window registry, without the rest of the app. The content must be loadable. Without a locale it is the player's.
void StartInterface(std::string_view locale = {});

}  // namespace velmora
