#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/data/fields.h"

namespace velmora {

// The one record of its class, read from the built-in resources. While there is none it has its defaults, and every
// access looks again.
template <class Settings>
Settings& BuiltinSettings(std::string_view path) {
  static auto* const settings = new Settings;
  static bool loaded = false;
  if (loaded) return *settings;
  if (const auto asset = Assets::LoadBuiltin<TextAsset>(path)) {
    FillFromJson(*settings, Json::Parse(asset->text));
    loaded = true;
  }
  return *settings;
}

}  // namespace velmora
