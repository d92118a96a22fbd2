#include "framework/settings/settings_asset.h"

#include "engine/core/files.h"

namespace velmora {

Json ReadSettingsAsset(std::string_view path) {
  // TODO(tools/pack): read the packed built-in resource instead of its source.
  return Json::Parse(
      Files::Read(Files::ProgramFolder() / "../../../content/framework/builtin" / (std::string(path) + ".json")));
}

}  // namespace velmora
