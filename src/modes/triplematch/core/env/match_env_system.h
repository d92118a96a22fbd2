#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"

namespace velmora {

// Where the mode's assets lie.
struct RcPathManager {
  static constexpr std::string_view VFXPath = "ZoderurAzedozo/RcMain/VFX/";
  static constexpr std::string_view ItemPath = "ZoderurAzedozo/RcMain/Item/Prefabs/";
  static constexpr std::string_view ScenePath = "ZoderurAzedozo/RcMain/Rc3DPlant/Rc3DPlant";
  static constexpr std::string_view BGMPath = "ZoderurAzedozo/RcMain/Audio/BGM/Level_bgm_01";
  static constexpr std::string_view SoundPath = "ZoderurAzedozo/RcMain/Audio/Sound/";
  static constexpr std::string_view ItemIconPath = "ZoderurAzedozo/RcMain/RcItemIcon/";
  static constexpr std::string_view LobbyPath = "ZoderurAzedozo/RcMain/Rc3DPlant/RcLobby";
};

// The level's walled box seen from above at a slant, with the bar's seven slots below the pile.
class MatchEnvSystemTM : public GlobalSystemTM<MatchEnvSystemTM>, public IInitable {
 public:
  static constexpr int kSlotCount = 7;
  static constexpr float kSlotSpacing = 0.825f;

  void Init() override;
  void Release() override;
  // The level's items all exist, of that volume together: a crowded floor leans the top wall back.
  void OnItemsCreate(float totalVolume);
  // The screen has changed its shape mid-level: the walls stand again where the interface's markers now are, and the
  // board and the lawn follow them.
  void Refit();

  // The effect of that name from VFXPath on the interface's root canvas, over a point of the level as its camera
  // shows it, gone after `seconds`. Null when the effect or the canvas is missing.
  Ref<Node> ShowEffectOnUi(std::string_view name, Vec3 world, float seconds) const;
  // The effect of that name riding on a node of the level. Null when it is missing.
  static Ref<Node> AttachEffect(std::string_view name, Node& parent);

  // The top wall's lean, in degrees about x, for a pile of `totalVolume` on `floorArea`; nullopt leaves it upright.
  static std::optional<float> TopWallTilt(float totalVolume, float floorArea);
  // How far up the screen a banner of `d` world units moves the box's front and back walls, and the bar beyond them.
  struct BannerLift {
    float walls = 0;
    float bar = 0;
  };
  static BannerLift LiftForBanner(float d);
  // Reads and decodes the lawn behind the box on other threads, ahead of the level that shows it.
  static void PreloadLawn();
  // The wooden board under the level scene's box reaches a little beyond its rims and its bar; the lawn shows around
  // it, over the backdrop camera's whole view.
  static void FitBoard(Node& scene);
  static void ShowLawn(Node& scene);

  Ref<Node> Root;
  Ref<Node> ItemRoot;
  Ref<Node> sceneInstant;
  Ref<Camera> tMatchCamera;
  Ref<Camera> tMatchUICamera;
  std::array<Vec3, kSlotCount> CollectorPos{};
  Vec3 CollectorTopPos{0};
  Vec3 SceneBoundMin{0}, SceneBoundMax{0};
  Vec3 SceneRandomPosMin{0}, SceneRandomPosMax{0};

 private:
  void FitWalls();
  void SetCollect();
  void SetBound();
  // The camera looks straight down while the walls are fitted, and at a slant once they are.
  void LookDown();
  void LookAtSlant();

  // The walls, the rims and the bar as the scene was made, before any screen moved them.
  struct Laid {
    Ref<Node> node;
    Vec3 position{0};
    Vec3 scale{1};
  };
  std::vector<Laid> _laid;
};

}  // namespace velmora
