/*
 * Keeps one entry for each atlas name with its two paths, filled by AddAtlas and searched by
 * GetAtlasPath. The pointer a search gives points into the list, so adding an atlas can invalidate
 * it.
 */
#include "assets/settings/atlas_config_controller.h"

#include <algorithm>

#include "framework/settings/builtin_settings.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

AtlasConfigController& AtlasConfigController::Instance() { return BuiltinSettings<AtlasConfigController>(kPath); }

const AtlasPathNode* AtlasConfigController::GetAtlasPath(std::string_view name) const {
  const auto node = std::ranges::find(AtlasPathNodeList, name.substr(name.rfind('/') + 1), &AtlasPathNode::AtlasName);
  return node == AtlasPathNodeList.end() ? nullptr : &*node;
}

void AtlasConfigController::AddAtlas(std::string_view path) {
  const std::string name = FilePathTools::GetFileName(path);
  if (name.find(".SD") != name.npos) return;
  const auto known = std::ranges::find(AtlasPathNodeList, name, &AtlasPathNode::AtlasName);
  AtlasPathNode& node = known != AtlasPathNodeList.end() ? *known : AtlasPathNodeList.emplace_back(name);
  if (path.find("/Sd/") != path.npos) {
    node.SdPath = path;
    return;
  }
  node.HdPath = path;
  // "art/hud" gets the reduced path "art/hud.SD", while a path with "/Hd/" leaves SdPath for the
  // "/Sd/" twin to fill.
  if (path.find("/Hd/") == path.npos) node.SdPath = node.HdPath + ".SD";
}

}  // namespace velmora
