/*
 * Builds one room's view from up to four files. The constructor loads the kinds picked by the
 * mask, turns the base file into the list of nodes and items, and then lets Merge copy the other
 * files' parts into it by id. The base pass must come first, because Merge fills only entries that
 * exist. Without the base bit the list stays empty, whatever else is loaded.
 */
#include "home/rooms/view/home_view_config.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/assets/text_asset.h"

namespace velmora {
namespace {

// The two texts are never blended: the common one is tried only when the project's is not found.
// With neither, cfg keeps its defaults.
template <class Cfg>
void LoadCfg(const std::string& path, const std::string& projectName, HomeViewConfigType type, Cfg& cfg) {
  ResourcesManager& resources = ResourcesManager::Instance();
  auto asset = resources.LoadResource<TextAsset>(fmt::format("{}/{}_{}", path, EnumName(type), projectName));
  if (!asset) asset = resources.LoadResource<TextAsset>(fmt::format("{}/{}", path, EnumName(type)));
  if (asset) cfg = FromJsonText<Cfg>(asset->text, {.skipNulls = true});
}

template <class Item>
void Merge(std::vector<RoomNodeCfg>& roomNodes, const ViewFileCfg<ViewNodeCfg<Item>>& file,
           ViewNodeCfg<Item> RoomNodeCfg::* nodePart, Item RoomItemCfg::* itemPart) {
  for (const ViewNodeCfg<Item>& entry : file.nodes) {
    const auto node = std::ranges::find(roomNodes, entry.id, &RoomNodeCfg::id);
    // A node that the base does not list is dropped.
    if (node == roomNodes.end()) continue;
    (*node).*nodePart = entry;
    for (RoomItemCfg& item : node->ItemCfgs) {
      const auto found = std::ranges::find(entry.items, item.id, &Item::id);
      if (found != entry.items.end()) item.*itemPart = *found;
    }
  }
}

}  // namespace

HomeViewConfig::HomeViewConfig(int viewType, const std::string& path, const std::string& projectName)
    : viewType(viewType) {
  const auto load = [&](HomeViewConfigType type, auto& cfg) {
    // A mask of 5 is 1 + 4, so it loads Base and OldFur.
    if (viewType & static_cast<int>(type)) LoadCfg(path, projectName, type, cfg);
  };
  load(HomeViewConfigType::Base, baseCfg);
  load(HomeViewConfigType::Offset, offsetCfg);
  load(HomeViewConfigType::OldFur, oldFurCfg);
  load(HomeViewConfigType::Anim, animCfg);

  for (const BaseNodeCfg& base : baseCfg.nodes) {
    RoomNodeCfg& node = roomNodes.emplace_back(RoomNodeCfg{base.id, base});
    for (const BaseItemCfg& item : base.items) node.ItemCfgs.push_back({item.id, item});
  }
  Merge(roomNodes, offsetCfg, &RoomNodeCfg::offsetNodeCfg, &RoomItemCfg::offsetItemCfg);
  Merge(roomNodes, oldFurCfg, &RoomNodeCfg::oldFurNodeCfg, &RoomItemCfg::oldFurItemCfg);
  Merge(roomNodes, animCfg, &RoomNodeCfg::animNodeCfg, &RoomItemCfg::animItemCfg);
}

}  // namespace velmora
