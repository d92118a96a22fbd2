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

class Collider;
struct Sprite;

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
  // The level's scene made in a frame of the wait before the level, its cameras held out of the frames: the frames
  // left of the wait draw the picture of its box ahead (Camera::HeldAhead), and Init takes the scene up as it stands,
  // so that the level's first frame, which opens the level's window over the box as well, has only to copy it in.
  static void MakeSceneAhead();
  // Lets go of a scene made ahead that no level took up.
  static void DropSceneAhead();
  // Reads and decodes the lawn behind the box on other threads, ahead of the level that shows it.
  static void PreloadLawn();
  // The wooden board under the level scene's box reaches a little beyond its rims and its bar; the lawn shows around
  // it, over the backdrop camera's whole view.
  static void FitBoard(Node& scene);
  static void ShowLawn(Node& scene);
  // Holds the level's cameras, the backdrop's and the box's, out of the frames, or lets them in again: while held, each
  // frame draws a band of their picture ahead (Camera::HeldAhead), its 3D things without their shadows.
  void HoldViewAhead(bool held) const;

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
  // The walls, the rims and the bar as the scene was made, before any screen moved them.
  struct Laid {
    Ref<Node> node;
    Vec3 position{0};
    Vec3 scale{1};
    Vec3 local{0};
  };
  // What the scene's fit is worked out from: the interface's camera and markers, the banner and the lawn.
  struct FitFrom {
    Mat4 ui{1};
    std::vector<Vec3> markers;
    float banner = 0;
    const Sprite* lawn = nullptr;
    bool operator==(const FitFrom&) const = default;
  };
  static FitFrom WhatFitsIt();
  // A scene as made, before it is fitted, with the colliders that it holds back where it is made ahead.
  struct Made {
    Ref<Node> root, items, scene;
    Ref<Camera> camera;
    std::vector<Laid> laid;
    std::vector<Ref<Collider>> heldColliders;
    FitFrom fitFrom;
  };
  // With `holdColliders`, as made ahead, its colliders are held back, so that the physics meets them as those of a
  // scene made in the level's first frame: each enters the world in its order where the scene was laid, once the
  // level takes the scene up.
  static Made MakeScene(bool holdColliders = false);
  static void PutAsLaid(const std::vector<Laid>& laid);
  // Its walls stand where the interface's markers are, seen by the level's camera against the interface's, and the
  // board and the lawn follow them, from where they stand.
  static void FitScene(const Made& made, const Camera* ui);
  static void FitWalls(Node& scene, const Camera& level, const Camera& ui);
  void SetCollect();
  void SetBound();
  // The camera looks straight down while the walls are fitted, and at a slant once they are.
  static void LookDown(Camera* camera);
  static void LookAtSlant(Camera* camera);

  std::vector<Laid> _laid;
  static std::optional<Made> _ahead;
};

}  // namespace velmora
