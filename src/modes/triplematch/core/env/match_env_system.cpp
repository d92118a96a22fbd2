/*
 * Builds the 3D scene of a triple-match level, fits it to the screen and works out where items may
 * drop and where the bar's slots lie. MakeSceneAhead can prepare a scene in the static _ahead,
 * which Init takes over; without one, Init makes it on the spot. Either way FitScene moves the
 * walls to the interface's markers, and SetCollect and SetBound read the result, so they must run
 * after it. Refit starts again from the positions recorded in _laid, because fitting works from
 * where the pieces stand.
 */
#include "modes/triplematch/core/env/match_env_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/resources_manager.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/layout/layout.h"
#include "engine/physics/collider.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "framework/core/debug_util.h"
#include "framework/scene/backdrop.h"
#include "modes/triplematch/core/env/camera_manager_tm.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "services/screens/ui_utils.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr float kFitSize = 6.8f;
constexpr float kDropInset = 0.25f;
constexpr auto kLawn = "ZoderurAzedozo/RcMain/Rc3DPlant/Lawn";
// How far the board reaches beyond the rims and the bar.
constexpr float kBoardMargin = 0.3f;

// A node without a box counts as having no thickness, so a bound then falls on the node's own
// position.
Vec3 ColliderSize(const Node& node) {
  const Ref<BoxCollider> box = node.Get<BoxCollider>();
  return box ? box->Size() : Vec3(0);
}

}  // namespace

// Static, because the scene is made while no instance exists yet. It holds one scene at most:
// MakeSceneAhead drops the earlier one first.
std::optional<MatchEnvSystemTM::Made> MatchEnvSystemTM::_ahead;

MatchEnvSystemTM::Made MatchEnvSystemTM::MakeScene(bool holdColliders) {
  Made made;
  made.root = Node::Create("TMatchEnvRoot");
  made.items = Node::Create("Item", made.root.Get());
  const auto scene = Assets::Find<Layout>(RcPathManager::ScenePath);
  // The root and item nodes are returned even so; callers have to test scene, not root.
  if (!scene) {
    DebugUtil::LogError("can not find : {0} asset.", RcPathManager::ScenePath);
    return made;
  }
  // Made ahead, the scene comes in whole but for its colliders, which wait, held back, for the level.
  if (holdColliders) made.root->SetActive(false);
  made.scene = scene->Instantiate(made.root);
  made.scene->SetName("Rc3DPlant(Clone)");
  if (holdColliders) {
    // The root is still inactive during this walk. It becomes active only after each collider is
    // disabled and listed, so none takes part in physics before Init enables it.
    const std::function<void(const Node&)> holdBack = [&](const Node& node) {
      if (const Ref<Collider> collider = node.Get<Collider>()) {
        collider->SetEnabled(false);
        made.heldColliders.push_back(collider);
      }
      for (const Ref<Node>& child : node.Children()) holdBack(*child);
    };
    holdBack(*made.scene);
    made.root->SetActive(true);
  }
  made.camera = made.scene->Child<Camera>("TMatchCamera");
  if (made.camera) {
    made.camera->SetOrthographic(true);
    made.camera->SetOrthographicSize(kFitSize);
    made.camera->SetNearClip(0.5f);
    made.camera->SetFarClip(20);
  }
  // Recorded before any fitting. Parents stand before their children in the list, because
  // PutAsLaid sets world positions: putting a wall back moves the pieces under it, which are then
  // set in their turn.
  for (const char* path : {"AirWalls/Left", "AirWalls/Right", "AirWalls/Top", "AirWalls/Bottom", "AirWalls/Top/Rim",
                           "AirWalls/Bottom/Collect/Rim", "AirWalls/Bottom/Collect/Pos", "AirWalls/Bottom/Collect/Top",
                           "AirWalls/Bottom/Collect/Mesh"}) {
    if (const Ref<Node> node = made.scene->Find(path)) {
      made.laid.push_back({node, node->Position(), node->LocalScale(), node->LocalPosition()});
    }
  }
  return made;
}

// Rotation is not put back, so a tilt given by OnItemsCreate outlasts a refit.
void MatchEnvSystemTM::PutAsLaid(const std::vector<Laid>& laid) {
  for (const Laid& piece : laid) {
    if (!piece.node) continue;
    piece.node->SetPosition(piece.position);
    piece.node->SetLocalScale(piece.scale);
  }
}

// The order matters: FitWalls measures through the camera looking straight down, the slanted view
// comes only after it, and FitBoard reads where the walls ended up. Without an interface camera
// the walls stay as laid.
void MatchEnvSystemTM::FitScene(const Made& made, const Camera* ui) {
  if (!made.scene) return;
  Camera* camera = made.camera.Get();
  LookDown(camera);
  if (camera && ui) FitWalls(*made.scene, *camera, *ui);
  LookAtSlant(camera);
  FitBoard(*made.scene);
  ShowLawn(*made.scene);
}

// Gathers what the fit depends on, so that Init can compare it with the state at the time the
// scene was made ahead. The Bottom marker is left out because FitWalls moves it itself; the banner
// height stands for it.
MatchEnvSystemTM::FitFrom MatchEnvSystemTM::WhatFitsIt() {
  FitFrom from;
  if (const Ref<Camera> ui = CameraManager_TM::UICamera()) from.ui = ui->WorldToClip();
  if (UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas) {
    if (const Ref<Node> env = UIRoot::Instance().mRootCanvas->OwnNode().Child("EnvGroup")) {
      from.markers.push_back(env->Position());
      for (const char* name : {"Left", "Up"}) {
        if (const Ref<Node> marker = env->Child(name)) from.markers.push_back(marker->Position());
      }
    }
  }
  from.banner = RcModel::Instance().GetAdaptiveBannerHeight();
  from.lawn = Assets::TryFind<Sprite>(kLawn).get();
  return from;
}

void MatchEnvSystemTM::MakeSceneAhead() {
  DropSceneAhead();
  // Not once the level has its own.
  if (HasInstance()) return;
  _ahead = MakeScene(true);
  _ahead->fitFrom = WhatFitsIt();
  FitScene(*_ahead, CameraManager_TM::UICamera().Get());
  if (!_ahead->scene) return;
  for (const Ref<Camera>& camera : {_ahead->scene->Child<Camera>("BackdropCamera"), _ahead->camera}) {
    if (camera) camera->SetHeldAhead(true);
  }
}

void MatchEnvSystemTM::HoldViewAhead(bool held) const {
  if (!sceneInstant) return;
  for (const Ref<Camera>& camera : {sceneInstant->Child<Camera>("BackdropCamera"), tMatchCamera}) {
    if (camera) camera->SetHeldAhead(held, false);
  }
}

// Once Init has taken the scene, _ahead is empty, so a later call leaves the running level's scene
// alone.
void MatchEnvSystemTM::DropSceneAhead() {
  if (!_ahead) return;
  if (_ahead->root) _ahead->root->Destroy();
  _ahead.reset();
}

void MatchEnvSystemTM::Init() {
  tMatchUICamera = CameraManager_TM::UICamera();
  const bool taken = _ahead.has_value();
  Made made = taken ? *std::exchange(_ahead, std::nullopt) : MakeScene();
  Root = made.root;
  ItemRoot = made.items;
  sceneInstant = made.scene;
  tMatchCamera = made.camera;
  _laid = made.laid;
  if (!sceneInstant) return;
  if (!taken) {
    FitScene(made, tMatchUICamera.Get());
  } else {
    for (const Ref<Camera>& camera : {sceneInstant->Child<Camera>("BackdropCamera"), tMatchCamera}) {
      if (camera) camera->SetHeldAhead(false);
    }
    // The colliders held back enter the world where the scene was laid, as those of a scene made now do, and the
    // scene then stands as it was fitted ahead, unless what it was fitted to has moved since.
    const bool fits = made.fitFrom == WhatFitsIt();
    // Local values do not change when a parent moves, so the pieces can be put back and restored
    // in any order.
    std::vector<std::pair<Vec3, Vec3>> fitted;
    for (const Laid& piece : made.laid) fitted.emplace_back(piece.node->LocalPosition(), piece.node->LocalScale());
    for (const Laid& piece : made.laid) {
      piece.node->SetLocalPosition(piece.local);
      piece.node->SetLocalScale(piece.scale);
    }
    for (const Ref<Collider>& collider : made.heldColliders) collider->SetEnabled(true);
    if (fits) {
      for (size_t i = 0; i < made.laid.size(); ++i) {
        made.laid[i].node->SetLocalPosition(fitted[i].first);
        made.laid[i].node->SetLocalScale(fitted[i].second);
      }
    } else {
      // The pieces stand as laid at this point, which a fresh fit needs as its start.
      FitScene(made, tMatchUICamera.Get());
    }
  }
  SetCollect();
  SetBound();
}

// In this view a point of the screen fixes x and z whatever its depth, which FitWalls relies on.
void MatchEnvSystemTM::LookDown(Camera* camera) {
  if (!camera) return;
  camera->GetNode()->SetPosition({0, 0, 0});
  camera->GetNode()->SetEulerAngles({90, 0, 0});
}

void MatchEnvSystemTM::LookAtSlant(Camera* camera) {
  if (!camera) return;
  camera->GetNode()->SetPosition({0, 10, -4.5f});
  camera->GetNode()->SetEulerAngles({70, 0, 0});
}

void MatchEnvSystemTM::Refit() {
  if (!sceneInstant) return;
  // FitWalls adds the banner's lift to where the bottom wall stands. Without this step a second
  // fit would add it again, for instance 0.7 in place of 0.35.
  PutAsLaid(_laid);
  FitScene({Root, ItemRoot, sceneInstant, tMatchCamera, _laid, {}, {}}, tMatchUICamera.Get());
  SetCollect();
  SetBound();
}

void MatchEnvSystemTM::FitBoard(Node& scene) {
  const Ref<Node> node = scene.Child("Floor/Board");
  const Ref<SolidRenderer> board = node ? node->Get<SolidRenderer>() : nullptr;
  if (!board || !board->Mesh()) return;
  // Where pieces of the box stand, seen from above: the side rims and the bar give its width, the back rim and the bar
  // its depth.
  const auto reach = [&](std::initializer_list<const char*> paths) {
    // If none of the pieces is found, low stays above high even with the margin, and the size
    // check below leaves the board untouched.
    Vec2 low(kInfinity), high(-kInfinity);
    for (const char* path : paths) {
      const Ref<Node> piece = scene.Child(path);
      const Ref<SolidRenderer> solid = piece ? piece->Get<SolidRenderer>() : nullptr;
      if (!solid) continue;
      const Bounds bounds = solid->LocalBounds();
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the side on x, y and z: corner 5 is (1, -1, 1).
        // Transforming all eight corners keeps the reach right for rotated and scaled pieces.
        const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vec3 world = piece->TransformPoint(bounds.center + bounds.Extents() * side);
        low = glm::min(low, Vec2(world.x, world.z));
        high = glm::max(high, Vec2(world.x, world.z));
      }
    }
    return std::pair{low - kBoardMargin, high + kBoardMargin};
  };
  // These are the low and high corners of each reach. Only x is used of the first pair and only y,
  // which holds the world's z, of the second.
  const auto [left, right] = reach({"AirWalls/Left/Rim", "AirWalls/Right/Rim", "AirWalls/Bottom/Collect/Mesh"});
  const auto [front, back] = reach({"AirWalls/Top/Rim", "AirWalls/Bottom/Collect/Mesh"});
  if (left.x >= right.x || front.y >= back.y) return;
  // The lower limit avoids a division by zero for a flat mesh.
  const Vec3 size = glm::max(board->LocalBounds().size, Vec3(0.01f));
  const Vec3 at = node->ParentPointer()->Position();
  // Subtracting the parent's position turns world into local coordinates only while the parent is
  // neither rotated nor scaled.
  node->SetLocalPosition({(left.x + right.x) / 2 - at.x, 0, (front.y + back.y) / 2 - at.z});
  // A reach from -3.3 to 3.3 over a mesh 2 wide gives a scale of 3.3.
  node->SetLocalScale({(right.x - left.x) / size.x, 1, (back.y - front.y) / size.z});
}

// Requests the same picture that ShowLawn and WhatFitsIt look up with TryFind, so it belongs
// before the scene is made.
void MatchEnvSystemTM::PreloadLawn() { ResourcesManager::Instance().PreloadPicture(kLawn); }

void MatchEnvSystemTM::ShowLawn(Node& scene) {
  const Ref<Node> camera = scene.Child("BackdropCamera");
  const Ref<Node> backdrop = camera ? camera->Child("Backdrop") : nullptr;
  if (!backdrop || !camera->Get<Camera>() || !backdrop->Get<SpriteRenderer>()) return;
  ShowBackdrop(*backdrop->Get<SpriteRenderer>(), *camera->Get<Camera>(), Assets::TryFind<Sprite>(kLawn));
}

namespace {

// A point of the interface as the level camera sees it: the same pixel, brought into the level's world.
Vec3 UiToLevel(const Camera& ui, const Camera& level, Vec3 uiWorld) {
  const Vec3 screen = ui.WorldToScreenPoint(uiWorld);
  // The near clip only supplies a depth. The level camera is orthographic and looks straight down
  // when this is used, so depth changes the height but not x or z.
  return level.ScreenToWorldPoint({screen.x, screen.y, level.NearClip()});
}

}  // namespace

// Splits the banner's height d between the walls and a further lift of the bar. For d = 0.5 the
// walls get 0.35 and the bar 0.25, together d + 0.1. For d = 2 both limits apply, giving 0.58 and
// 0.6. Zero or less lifts nothing.
MatchEnvSystemTM::BannerLift MatchEnvSystemTM::LiftForBanner(float d) {
  BannerLift lift;
  if (d <= 0) return lift;
  lift.walls = std::min(0.7f * d, 0.58f);
  lift.bar = std::min(d - lift.walls + 0.1f, 0.6f);
  return lift;
}

void MatchEnvSystemTM::FitWalls(Node& scene, const Camera& level, const Camera& ui) {
  // Seen straight down, a pixel of the screen is a point of the floor: the markers of the interface say how far the
  // pile may reach.
  const Ref<Node> env = UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas
                            ? UIRoot::Instance().mRootCanvas->OwnNode().Child("EnvGroup")
                            : nullptr;
  if (!env) return;
  const Ref<Node> left = scene.Child("AirWalls/Left");
  const Ref<Node> right = scene.Child("AirWalls/Right");
  const Ref<Node> top = scene.Child("AirWalls/Top");
  const Ref<Node> bottom = scene.Child("AirWalls/Bottom");
  if (const Ref<Node> marker = env->Child("Left"); marker && left && right) {
    // Read before the wall moves, since the rims below are scaled by new over old: from -3 to -2.7
    // their z scale shrinks to 0.9 of what it was.
    const float authored = left->Position().x;
    const float a = UiToLevel(ui, level, marker->Position()).x;
    left->SetPosition(WithX(left->Position(), a));
    // Mirrored about x = 0, where the level camera stands, so one marker serves both sides.
    right->SetPosition(WithX(right->Position(), -a));
    // The rims along the front and back reach from side to side.
    for (const char* path : {"AirWalls/Top/Rim", "AirWalls/Bottom/Collect/Rim"}) {
      const Ref<Node> rim = scene.Child(path);
      if (rim && authored != 0) rim->SetLocalScale(WithZ(rim->LocalScale(), rim->LocalScale().z * a / authored));
    }
  }
  if (const Ref<Node> marker = env->Child("Up"); marker && top) {
    top->SetPosition(WithZ(top->Position(), UiToLevel(ui, level, marker->Position()).z));
  }

  // A banner along the bottom of the screen takes room from the bar: the box's front and back and the bar move up.
  const float banner = RcModel::Instance().GetAdaptiveBannerHeight();
  const Ref<Node> marker = env->Child("Bottom");
  if (banner <= 0 || !marker || !top || !bottom) return;
  // The banner's height as the level sees it, from where the marker stands without one.
  marker->SetLocalPosition({0, 0, 0});
  // Measured twice through the same cameras, first with the marker at zero and then raised by the
  // banner; the difference in z is the height in level units. The marker is left raised.
  const float base = UiToLevel(ui, level, marker->Position()).z;
  marker->SetLocalPosition({0, banner, 0});
  const float d = UiToLevel(ui, level, marker->Position()).z - base;
  const BannerLift lift = LiftForBanner(d);
  if (lift.walls <= 0) return;
  // Everything under Bottom, the bar included, rises with it, so the bar's own lift below comes on
  // top of this one.
  for (const Ref<Node>& wall : {top, bottom}) wall->SetPosition(wall->Position() + Vec3(0, 0, lift.walls));
  DebugUtil::Log("[SetScene] banner, Collect, items fix height: [{0}], Collect ui fix height:[{1}], [{2}]", lift.walls,
                 lift.bar, d);
  if (lift.bar <= 0.08f) return;
  for (const char* path : {"Collect/Pos", "Collect/Top"}) {
    // The slots and the top point rise 0.08 less than the bar's mesh: with a bar lift of 0.25 they
    // move 0.17.
    if (const Ref<Node> node = bottom->Child(path)) node->SetPosition(node->Position() + Vec3(0, 0, lift.bar - 0.08f));
  }
  if (const Ref<Node> mesh = bottom->Child("Collect/Mesh")) mesh->SetPosition(mesh->Position() + Vec3(0, 0, lift.bar));
}

void MatchEnvSystemTM::SetCollect() {
  const Ref<Node> pos = sceneInstant ? sceneInstant->Child("AirWalls/Bottom/Collect/Pos") : nullptr;
  if (!pos) return;
  const Vec3 centre = pos->Position();
  for (int k = 0; k < kSlotCount; ++k) {
    // Slot 3 lies on the centre, and slot 0 three spacings towards lower x.
    CollectorPos[k] = {centre.x + static_cast<float>(k - 3) * kSlotSpacing, centre.y, centre.z};
  }
  if (const Ref<Node> top = sceneInstant->Child("AirWalls/Bottom/Collect/Top")) CollectorTopPos = top->Position();
}

// Computes the inner faces of the box from the walls' positions and half their collider sizes,
// which assumes unscaled walls with centred colliders. All six nodes are needed; if one is
// missing, the earlier bounds stay.
void MatchEnvSystemTM::SetBound() {
  if (!sceneInstant) return;
  const Ref<Node> ceiling = sceneInstant->Child("AirCeiling");
  const Ref<Node> left = sceneInstant->Child("AirWalls/Left");
  const Ref<Node> right = sceneInstant->Child("AirWalls/Right");
  const Ref<Node> top = sceneInstant->Child("AirWalls/Top");
  const Ref<Node> collect = sceneInstant->Child("AirWalls/Bottom/Collect");
  const Ref<Node> cross = sceneInstant->Child("AirWalls/Top/Cross");
  if (!ceiling || !left || !right || !top || !collect || !cross) return;
  // With the left wall at x = -3 and a collider 1 wide, the bound is -2.5, and drops start at
  // -2.25 after the inset.
  SceneBoundMin = {left->Position().x + ColliderSize(*left).x / 2, 0.5f,
                   collect->Position().z + ColliderSize(*collect).z / 2};
  // The ceiling's height is taken as 8 here; only its thickness comes from the node.
  SceneBoundMax = {right->Position().x - ColliderSize(*right).x / 2, 8 - ColliderSize(*ceiling).y / 2,
                   top->Position().z - ColliderSize(*top).z / 2};
  SceneRandomPosMin = SceneBoundMin + Vec3(kDropInset);
  // Towards the back, drops stop at the Cross node and not at the top wall's face.
  SceneRandomPosMax = {SceneBoundMax.x - kDropInset, SceneBoundMax.y - kDropInset, cross->Position().z - kDropInset};
}

// Tilts the wall only when the pile is high for its floor. A volume of 60 on an area of 20 gives a
// ratio of 3 and a tilt of -10.6 degrees. The ratio is limited to 3.5, so the tilt ends at -12.1.
// Up to 2.8, or without floor area, there is no value and the wall is left as it is.
std::optional<float> MatchEnvSystemTM::TopWallTilt(float totalVolume, float floorArea) {
  const float ratio = std::clamp(floorArea > 0 ? totalVolume / floorArea : 0.f, 0.f, 3.5f);
  if (ratio <= 2.8f) return std::nullopt;
  return -10 - 3 * std::min(ratio - 2.8f, 1.f);
}

void MatchEnvSystemTM::OnItemsCreate(float total) {
  if (!sceneInstant) return;
  // Uses the bounds from SetBound, so it has to follow Init.
  const float area = (SceneBoundMax.x - SceneBoundMin.x) * (SceneBoundMax.z - SceneBoundMin.z);
  DebugUtil::Log("Operate envTop envStandardVolume : {0}; totalVolume : {1}; radio : {2}", area, total,
                 area > 0 ? total / area : 0.f);
  const auto tilt = TopWallTilt(total, area);
  if (!tilt) return;
  if (const Ref<Node> top = sceneInstant->Child("AirWalls/Top")) top->SetLocalEulerAngles({*tilt, 0, 0});
  DebugUtil::Log("Operate envTop rot : {0}", *tilt);
}

// Destroying the root also takes the item node and what hangs under it. With sceneInstant null,
// Refit, SetBound and OnItemsCreate do nothing until the next Init. A scene waiting in _ahead is
// not touched.
void MatchEnvSystemTM::Release() {
  CollectorPos = {};
  if (sceneInstant) sceneInstant->Destroy();
  if (Root) Root->Destroy();
  sceneInstant = nullptr;
  ItemRoot = nullptr;
  Root = nullptr;
  tMatchCamera = nullptr;
  tMatchUICamera = nullptr;
}

// Places the effect by way of the screen: the level camera gives the pixel of the world point,
// which is then turned into a canvas position. It is set once and does not follow a moving item.
// The node destroys itself after the given seconds, so callers should not count on it longer.
Ref<Node> MatchEnvSystemTM::ShowEffectOnUi(std::string_view name, Vec3 world, float seconds) const {
  const auto effect = Assets::TryFind<Layout>(std::string(RcPathManager::VFXPath) + std::string(name));
  if (!effect || !tMatchCamera || !UIRoot::HasInstance() || !UIRoot::Instance().mRootCanvas) return nullptr;
  Node& canvas = UIRoot::Instance().mRootCanvas->OwnNode();
  const Ref<Node> shown = effect->Instantiate(&canvas);
  // Drawn by the interface's camera, over the level.
  shown->SetLayerRecursively(canvas.Layer());
  const Vec2 screen(tMatchCamera->WorldToScreenPoint(world));
  shown->SetLocalPosition(Vec3(CommonUtils::ScreenToCanvasPos(canvas.GetRect().Get(), screen), 0));
  shown->DestroyAfter(seconds);
  return shown;
}

// Unlike ShowEffectOnUi, this sets no lifetime: the effect stays until its parent or the caller
// destroys it. It takes the parent's layer, so the cameras that draw the parent draw it too.
Ref<Node> MatchEnvSystemTM::AttachEffect(std::string_view name, Node& parent) {
  const auto effect = Assets::TryFind<Layout>(std::string(RcPathManager::VFXPath) + std::string(name));
  if (!effect) return nullptr;
  const Ref<Node> shown = effect->Instantiate(&parent);
  shown->SetLayerRecursively(parent.Layer());
  return shown;
}

}  // namespace velmora
