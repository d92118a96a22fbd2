#include "modes/triplematch/core/env/match_env_system.h"

#include <algorithm>
#include <cmath>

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

Vec3 ColliderSize(const Node& node) {
  const Ref<BoxCollider> box = node.Get<BoxCollider>();
  return box ? box->Size() : Vec3(0);
}

}  // namespace

void MatchEnvSystemTM::Init() {
  Root = Node::Create("TMatchEnvRoot");
  ItemRoot = Node::Create("Item", Root.Get());
  const auto scene = Assets::Find<Layout>(RcPathManager::ScenePath);
  if (!scene) {
    DebugUtil::LogError("can not find : {0} asset.", RcPathManager::ScenePath);
    return;
  }
  sceneInstant = scene->Instantiate(Root);
  sceneInstant->SetName("Rc3DPlant(Clone)");
  tMatchCamera = sceneInstant->Child<Camera>("TMatchCamera");
  tMatchUICamera = CameraManager_TM::UICamera();
  if (tMatchCamera) {
    tMatchCamera->SetOrthographic(true);
    tMatchCamera->SetOrthographicSize(kFitSize);
    tMatchCamera->SetNearClip(0.5f);
    tMatchCamera->SetFarClip(20);
  }
  _laid.clear();
  for (const char* path : {"AirWalls/Left", "AirWalls/Right", "AirWalls/Top", "AirWalls/Bottom", "AirWalls/Top/Rim",
                           "AirWalls/Bottom/Collect/Rim", "AirWalls/Bottom/Collect/Pos", "AirWalls/Bottom/Collect/Top",
                           "AirWalls/Bottom/Collect/Mesh"}) {
    if (const Ref<Node> node = sceneInstant->Find(path)) _laid.push_back({node, node->Position(), node->LocalScale()});
  }
  LookDown();
  FitWalls();
  LookAtSlant();
  SetCollect();
  SetBound();
  FitBoard(*sceneInstant);
  ShowLawn(*sceneInstant);
}

void MatchEnvSystemTM::LookDown() {
  if (!tMatchCamera) return;
  tMatchCamera->GetNode()->SetPosition({0, 0, 0});
  tMatchCamera->GetNode()->SetEulerAngles({90, 0, 0});
}

void MatchEnvSystemTM::LookAtSlant() {
  if (!tMatchCamera) return;
  tMatchCamera->GetNode()->SetPosition({0, 10, -4.5f});
  tMatchCamera->GetNode()->SetEulerAngles({70, 0, 0});
}

void MatchEnvSystemTM::Refit() {
  if (!sceneInstant) return;
  for (const Laid& laid : _laid) {
    if (!laid.node) continue;
    laid.node->SetPosition(laid.position);
    laid.node->SetLocalScale(laid.scale);
  }
  LookDown();
  FitWalls();
  LookAtSlant();
  SetCollect();
  SetBound();
  FitBoard(*sceneInstant);
  ShowLawn(*sceneInstant);
}

void MatchEnvSystemTM::FitBoard(Node& scene) {
  const Ref<Node> node = scene.Child("Floor/Board");
  const Ref<SolidRenderer> board = node ? node->Get<SolidRenderer>() : nullptr;
  if (!board || !board->Mesh()) return;
  // Where pieces of the box stand, seen from above: the side rims and the bar give its width, the back rim and the bar
  // its depth.
  const auto reach = [&](std::initializer_list<const char*> paths) {
    Vec2 low(kInfinity), high(-kInfinity);
    for (const char* path : paths) {
      const Ref<Node> piece = scene.Child(path);
      const Ref<SolidRenderer> solid = piece ? piece->Get<SolidRenderer>() : nullptr;
      if (!solid) continue;
      const Bounds bounds = solid->LocalBounds();
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vec3 world = piece->TransformPoint(bounds.center + bounds.Extents() * side);
        low = glm::min(low, Vec2(world.x, world.z));
        high = glm::max(high, Vec2(world.x, world.z));
      }
    }
    return std::pair{low - kBoardMargin, high + kBoardMargin};
  };
  const auto [left, right] = reach({"AirWalls/Left/Rim", "AirWalls/Right/Rim", "AirWalls/Bottom/Collect/Mesh"});
  const auto [front, back] = reach({"AirWalls/Top/Rim", "AirWalls/Bottom/Collect/Mesh"});
  if (left.x >= right.x || front.y >= back.y) return;
  const Vec3 size = glm::max(board->LocalBounds().size, Vec3(0.01f));
  const Vec3 at = node->ParentPointer()->Position();
  node->SetLocalPosition({(left.x + right.x) / 2 - at.x, 0, (front.y + back.y) / 2 - at.z});
  node->SetLocalScale({(right.x - left.x) / size.x, 1, (back.y - front.y) / size.z});
}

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
  return level.ScreenToWorldPoint({screen.x, screen.y, level.NearClip()});
}

}  // namespace

MatchEnvSystemTM::BannerLift MatchEnvSystemTM::LiftForBanner(float d) {
  BannerLift lift;
  if (d <= 0) return lift;
  lift.walls = std::min(0.7f * d, 0.58f);
  lift.bar = std::min(d - lift.walls + 0.1f, 0.6f);
  return lift;
}

void MatchEnvSystemTM::FitWalls() {
  // Seen straight down, a pixel of the screen is a point of the floor: the markers of the interface say how far the
  // pile may reach.
  const Ref<Node> env = UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas
                            ? UIRoot::Instance().mRootCanvas->OwnNode().Child("EnvGroup")
                            : nullptr;
  if (!tMatchCamera || !tMatchUICamera || !env || !sceneInstant) return;
  const Camera& ui = *tMatchUICamera;
  const Camera& level = *tMatchCamera;
  const Ref<Node> left = sceneInstant->Child("AirWalls/Left");
  const Ref<Node> right = sceneInstant->Child("AirWalls/Right");
  const Ref<Node> top = sceneInstant->Child("AirWalls/Top");
  const Ref<Node> bottom = sceneInstant->Child("AirWalls/Bottom");
  if (const Ref<Node> marker = env->Child("Left"); marker && left && right) {
    const float authored = left->Position().x;
    const float a = UiToLevel(ui, level, marker->Position()).x;
    left->SetPosition(WithX(left->Position(), a));
    right->SetPosition(WithX(right->Position(), -a));
    // The rims along the front and back reach from side to side.
    for (const char* path : {"AirWalls/Top/Rim", "AirWalls/Bottom/Collect/Rim"}) {
      const Ref<Node> rim = sceneInstant->Child(path);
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
  const float base = UiToLevel(ui, level, marker->Position()).z;
  marker->SetLocalPosition({0, banner, 0});
  const float d = UiToLevel(ui, level, marker->Position()).z - base;
  const BannerLift lift = LiftForBanner(d);
  if (lift.walls <= 0) return;
  for (const Ref<Node>& wall : {top, bottom}) wall->SetPosition(wall->Position() + Vec3(0, 0, lift.walls));
  DebugUtil::Log("[SetScene] banner, Collect, items fix height: [{0}], Collect ui fix height:[{1}], [{2}]", lift.walls,
                 lift.bar, d);
  if (lift.bar <= 0.08f) return;
  for (const char* path : {"Collect/Pos", "Collect/Top"}) {
    if (const Ref<Node> node = bottom->Child(path)) node->SetPosition(node->Position() + Vec3(0, 0, lift.bar - 0.08f));
  }
  if (const Ref<Node> mesh = bottom->Child("Collect/Mesh")) mesh->SetPosition(mesh->Position() + Vec3(0, 0, lift.bar));
}

void MatchEnvSystemTM::SetCollect() {
  const Ref<Node> pos = sceneInstant ? sceneInstant->Child("AirWalls/Bottom/Collect/Pos") : nullptr;
  if (!pos) return;
  const Vec3 centre = pos->Position();
  for (int k = 0; k < kSlotCount; ++k) {
    CollectorPos[k] = {centre.x + static_cast<float>(k - 3) * kSlotSpacing, centre.y, centre.z};
  }
  if (const Ref<Node> top = sceneInstant->Child("AirWalls/Bottom/Collect/Top")) CollectorTopPos = top->Position();
}

void MatchEnvSystemTM::SetBound() {
  if (!sceneInstant) return;
  const Ref<Node> ceiling = sceneInstant->Child("AirCeiling");
  const Ref<Node> left = sceneInstant->Child("AirWalls/Left");
  const Ref<Node> right = sceneInstant->Child("AirWalls/Right");
  const Ref<Node> top = sceneInstant->Child("AirWalls/Top");
  const Ref<Node> collect = sceneInstant->Child("AirWalls/Bottom/Collect");
  const Ref<Node> cross = sceneInstant->Child("AirWalls/Top/Cross");
  if (!ceiling || !left || !right || !top || !collect || !cross) return;
  SceneBoundMin = {left->Position().x + ColliderSize(*left).x / 2, 0.5f,
                   collect->Position().z + ColliderSize(*collect).z / 2};
  SceneBoundMax = {right->Position().x - ColliderSize(*right).x / 2, 8 - ColliderSize(*ceiling).y / 2,
                   top->Position().z - ColliderSize(*top).z / 2};
  SceneRandomPosMin = SceneBoundMin + Vec3(kDropInset);
  SceneRandomPosMax = {SceneBoundMax.x - kDropInset, SceneBoundMax.y - kDropInset, cross->Position().z - kDropInset};
}

std::optional<float> MatchEnvSystemTM::TopWallTilt(float totalVolume, float floorArea) {
  const float ratio = std::clamp(floorArea > 0 ? totalVolume / floorArea : 0.f, 0.f, 3.5f);
  if (ratio <= 2.8f) return std::nullopt;
  return -10 - 3 * std::min(ratio - 2.8f, 1.f);
}

void MatchEnvSystemTM::OnItemsCreate(float total) {
  if (!sceneInstant) return;
  const float area = (SceneBoundMax.x - SceneBoundMin.x) * (SceneBoundMax.z - SceneBoundMin.z);
  DebugUtil::Log("Operate envTop envStandardVolume : {0}; totalVolume : {1}; radio : {2}", area, total,
                 area > 0 ? total / area : 0.f);
  const auto tilt = TopWallTilt(total, area);
  if (!tilt) return;
  if (const Ref<Node> top = sceneInstant->Child("AirWalls/Top")) top->SetLocalEulerAngles({*tilt, 0, 0});
  DebugUtil::Log("Operate envTop rot : {0}", *tilt);
}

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

Ref<Node> MatchEnvSystemTM::AttachEffect(std::string_view name, Node& parent) {
  const auto effect = Assets::TryFind<Layout>(std::string(RcPathManager::VFXPath) + std::string(name));
  if (!effect) return nullptr;
  const Ref<Node> shown = effect->Instantiate(&parent);
  shown->SetLayerRecursively(parent.Layer());
  return shown;
}

}  // namespace velmora
