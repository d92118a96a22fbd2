// SceneLoadHelp: the level laid out from the older records.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "assets/resources_manager.h"
#include "engine/input/collider_2d.h"
#include "engine/layout/layout.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "framework/core/debug_util.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_game_manager_base.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/scene_layout/scene_load_help.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"

namespace velmora::ScrewScripts {

// The sizes have to agree: to_array yields an array as long as kScrewColors, so this compiles only
// while that table has ten entries.
const std::array<const char*, 10> ScrewMatchColorCfg::ScrewColorList = std::to_array(kScrewColors);
// An entry's place is its colour index, so index 2 gives "#FFC600". Moving an entry recolours
// whatever stores that index.
const std::array<const char*, 10> ScrewMatchColorCfg::PanelColorList = {
    "#78DE00", "#2DDAFF", "#FFC600", "#5997FF", "#D06BFF", "#FF1C1C", "#FF51E9", "#A85AFF", "#FF6F30", "#7E7E7E"};

namespace {

// The index may come from level data, so it is checked at both ends before the lookup: 9 gives the
// last entry, while 10 or -1 gives the clear colour.
Color FromList(const std::array<const char*, 10>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return Color::Clear();
  return ColorUtils::Hex2Color(list[index]);
}

// The order every picture of a layer's pieces starts from.
int LayerOrder(int layerIndex) { return ScrewMatchGameManagerBase::GetInitOrderInLayer(layerIndex); }

// The first Find may miss, so the search below it runs only on a node that exists. An empty result
// tells the caller to leave that picture alone. Inactive parts are searched too.
Ref<SpriteRenderer> RendererAt(Node& node, std::string_view path) {
  const Ref<Node> part = node.Find(path);
  return part ? part->GetInChildren<SpriteRenderer>(true) : Ref<SpriteRenderer>();
}

}  // namespace

Color ScrewMatchColorCfg::ScrewColorType2ColorHex(int index) { return FromList(ScrewColorList, index); }
Color ScrewMatchColorCfg::PanelColorType2Color(int index) { return FromList(PanelColorList, index); }

namespace ScrewMatchCfg {

// Keeps the order and number of the points, which matters because consecutive points form a
// collider's outline. An empty list gives an empty one.
std::vector<Vec2> ToolV2ListToEnginV2List(const std::vector<Vector2>& points) {
  std::vector<Vec2> converted;
  std::ranges::transform(points, std::back_inserter(converted), ToolV2ToEnginV2);
  return converted;
}

std::vector<Vec3> ToolV3ListToEnginV3List(const std::vector<Vector3>& points) {
  std::vector<Vec3> converted;
  std::ranges::transform(points, std::back_inserter(converted), ToolV3ToEnginV3);
  return converted;
}

}  // namespace ScrewMatchCfg

// The records are changed as well as read: each screw and panel gets its id written back into
// level. Nothing already under root is cleared, so a second call with the same root adds a second
// "Layers" beside the first.
Ref<Node> SceneLoadHelp::GenerateElementInScene(ScrewMatchCfg::LevelData& level, Node* root, bool isEditor,
                                                const OnAddPanel& onAddPanel, const OnAddScrew& onAddScrew) const {
  constexpr float kLayerDepth = 10;
  constexpr float kScrewsNearer = 0.1f;
  Ref<Node> top(root);
  if (!top) top = CreateEmptyObject("Root", nullptr);
  const Ref<Node> layers = CreateEmptyObject("Layers", top.Get());
  for (size_t i = 0; i < level.LayerList.size(); ++i) {
    ScrewMatchCfg::Layer& layer = level.LayerList[i];
    const int index = static_cast<int>(i);
    const Ref<Node> node = CreateEmptyObject(fmt::format("Layer{}", index), layers.Get());
    // The layer's place in the list sets its depth: layer 2 moves by -20 in z and its "Screws"
    // node by a further -0.1, to -20.1 in all. The gap of 10 between layers keeps that small step
    // from reaching the next layer.
    node->SetLocalPosition(node->LocalPosition() + Vec3(0, 0, -kLayerDepth * static_cast<float>(index)));
    const Ref<Node> screws = CreateEmptyObject("Screws", node.Get());
    screws->SetLocalPosition(screws->LocalPosition() + Vec3(0, 0, -kScrewsNearer));
    // Screws are handled before panels, so by the time onAddPanel runs for a layer, onAddScrew has
    // run for the screws that were built in it.
    HandleScrews(layer.ScrewList, index, *screws, isEditor, onAddScrew);
    const Ref<Node> panels = CreateEmptyObject("Panels", node.Get());
    HandlePanels(layer.PanelList, index, *panels, isEditor, onAddPanel);
  }
  return top;
}

void SceneLoadHelp::HandleScrews(std::vector<ScrewMatchCfg::Screw>& screws, int layerIndex, Node& parent, bool isEditor,
                                 const OnAddScrew& onAddScrew) const {
  constexpr std::pair<const char*, ScrewPart> kParts[] = {
      {"ScrewBody/Shape", ScrewPart::Shape}, {"ScrewBody/Hat", ScrewPart::Hat}, {"Pole", ScrewPart::Pole}};
  for (size_t k = 0; k < screws.size(); ++k) {
    ScrewMatchCfg::Screw& screw = screws[k];
    // The first screw of layer 0 becomes 1001 and the fourth of layer 2 becomes 2000 + 3 + 1001 =
    // 3004. Ids stay distinct among screws while a layer holds at most 1000 of them. Panels use
    // the same formula, so a screw and a panel can share a number and only the kind tells them
    // apart.
    screw.Id = layerIndex * 1000 + static_cast<int>(k) + 1001;
    const Ref<Node> node =
        CreatePrefab(EAssetType::Screw, &parent, ScrewMatchCfg::ToolV3ToEnginV3(screw.LocalPosition));
    // A screw whose template fails is passed over without its callback, but it keeps the id given
    // above, so the ids of later screws do not shift.
    if (!node) continue;
    node->SetName(fmt::format("Screw_{}", screw.Id));
    node->SetLayer(SceneObjectExtension::NameToLayer(screw.LayerName));
    // The record's radius replaces the template's as it stands, with no fallback for 0.
    if (const Ref<CircleCollider2D> touch = node->GetInChildren<CircleCollider2D>(true))
      touch->SetRadius(screw.ColliderRadius);
    // The paths are relative to the screw's node, and a part without a node or renderer is skipped
    // while the others are still dressed.
    for (const auto& [path, part] : kParts) {
      const Ref<Node> found = node->Find(path);
      const Ref<SpriteRenderer> sprite = found ? found->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
      if (!sprite) continue;
      // The layer's order is added to the template's own, which keeps the parts stacked among
      // themselves. With a base of 100, parts at 1 and 2 end at 101 and 102.
      sprite->SetSortingOrder(sprite->SortingOrder() + LayerOrder(layerIndex));
      // The template's own picture stays where the screw's is not to be had.
      if (SpritePtr picture = LoadScrewIconByType(screw.ScrewShape, part, static_cast<int>(screw.ColorType)))
        sprite->SetSprite(std::move(picture));
    }
    // Called last, so the callback gets a screw that already has its id, name, touch circle and
    // pictures.
    if (onAddScrew) onAddScrew(screw, *node);
  }
}

void SceneLoadHelp::HandlePanels(std::vector<ScrewMatchCfg::Panel>& panels, int layerIndex, Node& parent, bool isEditor,
                                 const OnAddPanel& onAddPanel) const {
  for (size_t k = 0; k < panels.size(); ++k) {
    ScrewMatchCfg::Panel& panel = panels[k];
    // Numbered from the panel's own place in the layer, so the second panel of layer 1 becomes 1 +
    // 1000 + 1001 = 2002.
    panel.Id = static_cast<int>(k) + layerIndex * 1000 + 1001;
    const Ref<Node> node = CreatePrefab(EAssetType::Panel, &parent, ScrewMatchCfg::ToolV3ToEnginV3(panel.LocalPosition),
                                        ScrewMatchCfg::ToolV3ToEnginV3(panel.Rotation));
    if (!node) continue;
    node->SetName(fmt::format("Panel_{}", panel.Id));
    node->SetLayer(SceneObjectExtension::NameToLayer(panel.LayerName));
    if (const Ref<PolygonCollider2D> outline = node->Get<PolygonCollider2D>()) {
      // The map yields its indices in rising order, and the count is raised before each path is
      // set so that there is room for one more. An empty path neither raises the count nor
      // replaces anything.
      for (const auto& [index, points] : panel.ColliderPath) {
        if (points.empty()) continue;
        outline->SetPathCount(outline->PathCount() + 1);
        outline->SetPath(index, ScrewMatchCfg::ToolV2ListToEnginV2List(points));
      }
    }
    // Unlike a screw's parts, the body and shadow take whatever LoadSprite returns, so a name
    // without a picture does not keep the template's.
    if (const Ref<SpriteRenderer> body = RendererAt(*node, "Body"))
      SetSpriteRenderData(*body, panel.BodyImgName, LayerOrder(layerIndex));
    if (const Ref<SpriteRenderer> shadow = RendererAt(*node, "Shadow"))
      SetSpriteRenderData(*shadow, panel.ShdowImgName, LayerOrder(layerIndex));
    // Only holes that were built are collected, so after a failure this list is shorter than
    // HoleList and its places no longer match the record's.
    std::vector<Ref<Node>> holes;
    for (const ScrewMatchCfg::Hole& hole : panel.HoleList) {
      const Ref<Node> made =
          CreatePrefab(EAssetType::Hole, node.Get(), ScrewMatchCfg::ToolV3ToEnginV3(hole.LocalPosition));
      if (!made) continue;
      made->SetName("Hole");
      // With overlay false the order is added to what the template has, and with includeChild true
      // this reaches the sprites and sorting groups below the hole too.
      ClientUtils::SetOrderInLayer(*made, LayerOrder(layerIndex), false, true);
      holes.push_back(made);
    }
    if (onAddPanel) onAddPanel(panel, *node, holes);
  }
}

Ref<Node> SceneLoadHelp::CreateEmptyObject(std::string_view name, Node* parent) {
  const Ref<Node> node = Node::Create(std::string(name));
  if (parent) node->SetParent(parent, false);
  return node;
}

Ref<Node> SceneLoadHelp::CreatePrefab(EAssetType type, Node* parent, std::optional<Vec3> localPosition,
                                      std::optional<Vec3> rotation, std::optional<Vec3> localScale) {
  const char* path = type == EAssetType::Screw   ? kScrewAsset
                     : type == EAssetType::Panel ? kPanelAsset
                     : type == EAssetType::Hole  ? kHoleAsset
                                                 : nullptr;
  // A kind outside the three has no path, and stopping here keeps a null path from reaching the
  // loader.
  if (!path) {
    DebugUtil::LogError(fmt::format("无法找到该类型Prefab:{}", static_cast<int>(type)));
    return nullptr;
  }
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  const Ref<Node> node = layout ? layout->Instantiate(nullptr) : Ref<Node>();
  if (!node) {
    DebugUtil::LogError("Failed to instantiate prefab.");
    return nullptr;
  }
  // The parent is set before the placement, so the values below are local to that parent. An
  // argument left out keeps what the node already has.
  if (parent) node->SetParent(parent, false);
  if (localPosition) node->SetLocalPosition(*localPosition);
  if (localScale) node->SetLocalScale(*localScale);
  if (rotation) node->SetLocalEulerAngles(*rotation);
  return node;
}

// Only the Shape part depends on the screw's shape: Normal takes the cross and every other value
// the star. Hat and Pole are chosen by colour alone. The path stays empty only for a part outside
// the three, and then nothing is loaded.
SpritePtr SceneLoadHelp::LoadScrewIconByType(ScrewMatchCfg::ScrewShape shape, ScrewPart part, int color) {
  const std::string_view prefix;
  std::string path;
  switch (part) {
    case ScrewPart::Shape:
      path = shape == ScrewMatchCfg::ScrewShape::Normal ? fmt::format("{}Screw_Shape_Cross_{}", prefix, color)
                                                        : fmt::format("{}Screw_Shape_Star_{}", prefix, color);
      break;
    case ScrewPart::Hat: path = fmt::format("{}Screw_Hat_{}", prefix, color); break;
    case ScrewPart::Pole: path = fmt::format("{}Screw_Pole_{}", prefix, color); break;
  }
  return path.empty() ? nullptr : ResourcesManager::Instance().LoadResource<Sprite>(path);
}

// The name comes without its folder, which is put in front here. A full path would get the folder
// twice.
SpritePtr SceneLoadHelp::LoadSprite(std::string_view name) {
  return ResourcesManager::Instance().LoadResource<Sprite>(std::string(kShapeFolder) + std::string(name));
}

void SceneLoadHelp::SetSpriteRenderData(SpriteRenderer& renderer, std::string_view name, int order,
                                        std::optional<Vec3> localPosition, std::optional<Vec3> rotation,
                                        std::optional<Vec3> localScale, std::string_view) {
  renderer.SetSprite(LoadSprite(name));
  // This adds to the present order, so a second call on the same renderer raises it again.
  renderer.SetSortingOrder(renderer.SortingOrder() + order);
  Node& node = renderer.OwnNode();
  if (localPosition) node.SetLocalPosition(*localPosition);
  if (rotation) node.SetLocalEulerAngles(*rotation);
  if (localScale) node.SetLocalScale(*localScale);
}

// The range is handed over back first, the reverse of this method's own parameter order.
void SceneLoadHelp::SetSpritemaskData(SpriteMask& mask, std::string_view name, int frontOrder, int backOrder) {
  mask.SetSprite(LoadSprite(name));
  mask.SetRange(backOrder, frontOrder);
}

// Gives three colours from the panel colour table, whereas the function of the same name in
// ScrewMatchColorCfg gives one from PanelColorList.
std::tuple<Color, Color, Color> SceneLoadHelp::PanelColorType2Color(int colorType) {
  const PanelColors colors = PanelColorsOf(colorType);
  return {colors.panel, colors.shadow, colors.edge};
}

}  // namespace velmora::ScrewScripts
