/*
 * Loads a built-in text asset and parses it as JSON, turning a null result into an error that
 * names the path and the content folder.
 */
#include "framework/settings/settings_asset.h"

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace velmora {

Json ReadSettingsAsset(std::string_view path) {
  const auto asset = Assets::LoadBuiltin<TextAsset>(path);
  if (!asset) throw EngineError("{} is not among the content in {}", path, Assets::ContentFolder().string());
  return Json::Parse(asset->text);
}

}  // namespace velmora
