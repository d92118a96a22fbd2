#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/enum_names.h"
#include "framework/core/singleton.h"
#include "modes/screw/core/scene_layout/screw_match_cfg.h"

namespace velmora {
class Node;
struct Sprite;
class SpriteMask;
class SpriteRenderer;
using SpritePtr = std::shared_ptr<const Sprite>;
}  // namespace velmora

namespace velmora::ScrewScripts {

// Lays out a whole level from the older records, layer by layer, with the pieces and pictures of its screws and panels.
class SceneLoadHelp : public Singleton<SceneLoadHelp> {
 public:
  NAMED_MEMBER_ENUM(EAssetType, Screw = 1, Panel = 2, Hole = 3);
  NAMED_MEMBER_ENUM(ScrewPart, Shape = 0, Hat = 1, Pole = 2);
  using OnAddPanel = std::function<void(ScrewMatchCfg::Panel&, Node&, const std::vector<Ref<Node>>&)>;
  using OnAddScrew = std::function<void(ScrewMatchCfg::Screw&, Node&)>;

  // Lays the level out under root, or under a new "Root" at the world's origin: "Layers/Layer{i}", each with its
  // "Screws" a little nearer than its "Panels". Screws and panels are given new ids by their layer and place. Returns
  // the root. isEditor changes nothing.
  Ref<Node> GenerateElementInScene(ScrewMatchCfg::LevelData& level, Node* root, bool isEditor,
                                   const OnAddPanel& onAddPanel, const OnAddScrew& onAddScrew) const;
  void HandleScrews(std::vector<ScrewMatchCfg::Screw>& screws, int layerIndex, Node& parent, bool isEditor,
                    const OnAddScrew& onAddScrew) const;
  void HandlePanels(std::vector<ScrewMatchCfg::Panel>& panels, int layerIndex, Node& parent, bool isEditor,
                    const OnAddPanel& onAddPanel) const;
  // Under the parent in its own place, or at the world's origin.
  static Ref<Node> CreateEmptyObject(std::string_view name, Node* parent);
  // A screw, a panel or a hole under the parent in its own place, then placed as given. None, logged, for another kind
  // or a layout that cannot be had.
  static Ref<Node> CreatePrefab(EAssetType type, Node* parent, std::optional<Vec3> localPosition = {},
                                std::optional<Vec3> rotation = {}, std::optional<Vec3> localScale = {});
  // The picture of one part of a screw of that shape and colour, or none.
  static SpritePtr LoadScrewIconByType(ScrewMatchCfg::ScrewShape shape, ScrewPart part, int color);
  // A panel's picture by its name, or none.
  static SpritePtr LoadSprite(std::string_view name);
  // Shows the named picture, draws it `order` later and places it as given. The material's name is not read.
  static void SetSpriteRenderData(SpriteRenderer& renderer, std::string_view name, int order,
                                  std::optional<Vec3> localPosition = {}, std::optional<Vec3> rotation = {},
                                  std::optional<Vec3> localScale = {}, std::string_view material = {});
  static void SetSpritemaskData(SpriteMask& mask, std::string_view name, int frontOrder, int backOrder);
  // A kind of panel's face, shadow and rim colours, from its row of the panel colour table.
  static std::tuple<Color, Color, Color> PanelColorType2Color(int colorType);

  static constexpr const char* kScrewAsset = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Screw";
  static constexpr const char* kPanelAsset = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Panel";
  static constexpr const char* kHoleAsset = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole";
  static constexpr const char* kShapeFolder = "Textures/ScrewMatch/Shape/";

 private:
  friend class Singleton<SceneLoadHelp>;
  SceneLoadHelp() = default;
};

}  // namespace velmora::ScrewScripts
