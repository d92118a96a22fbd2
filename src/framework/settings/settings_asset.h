#pragma once

#include <string_view>

#include "engine/data/fields.h"

namespace velmora {

// The built-in resource at the path. Throws EngineError when it is missing: the game cannot run without its settings.
Json ReadSettingsAsset(std::string_view path);

// Reads the asset at the first call that finds it, and keeps it for the run.
template <class T>
T& LoadSettings(std::string_view path) {
  static T* const settings = new T(FromJson<T>(ReadSettingsAsset(path)));
  return *settings;
}

}  // namespace velmora
