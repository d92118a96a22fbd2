/*
 * Builds a 3D level scene and fills it with a repeatable heap of items. OpenScene instantiates the
 * layout and narrows its side walls to the camera's view; Drop then reads those walls to bound the
 * random positions, so the walls must be in place first. Models supplies the names from which Drop
 * forms each item's layout path. Drop steps the physics by hand, and changes engine-wide physics
 * settings while it does so.
 */
#include "drive/item_pile.h"

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/random.h"
#include "engine/data/json.h"
#include "engine/layout/layout.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace velmora::ItemPile {
namespace {

constexpr float kStep = 0.016f;
constexpr int kFrames = 10, kStepsPerFrame = 10;
// While it falls out of sight, what has landed sleeps after this long at rest.
constexpr float kSleepDelay = 0.5f;
// Items are dropped this far inside the walls, and no nearer the floor or the ceiling.
constexpr float kInset = 0.25f;
constexpr float kLowest = 0.5f;

// `side` picks the face: 1 gives the one towards greater x, for the left wall, and -1 the opposite
// one, for the right.
float InnerFace(const Node& scene, const char* wall, float side) {
  const Node& node = *scene.Child(wall);
  return node.Position().x + side * node.Require<BoxCollider>()->Size().x / 2;
}

}  // namespace

std::vector<Model> Models() {
  std::vector<Model> models;
  const Json list = Json::Parse(Assets::Find<TextAsset>(kList)->text);
  for (const Json& entry : list.Items()) {
    models.push_back({entry["name"].AsString(), entry["colour"].AsString(), entry["theme"].AsString()});
  }
  return models;
}

Ref<Node> OpenScene() {
  // The side walls come in on a narrow screen, as the level fits them to the screen's edges.
  constexpr float kEdge = 0.28f;
  const Ref<Node> scene = Assets::Find<Layout>(kScene)->Instantiate();
  const Ref<Camera> camera = scene->Child<Camera>("TMatchCamera");
  // Half the view's width less the edge: an orthographic size of 10 at an aspect of 0.5 gives
  // 4.72, so a wall at -6 moves to -4.72 while one at -4 stays.
  const float halfWidth = camera->OrthographicSize() * camera->Aspect() - kEdge;
  for (const auto& [wall, side] : {std::pair{"AirWalls/Left", -1.f}, std::pair{"AirWalls/Right", 1.f}}) {
    const Ref<Node> node = scene->Child(wall);
    if (std::abs(node->Position().x) > halfWidth) node->SetPosition(WithX(node->Position(), side * halfWidth));
  }
  return scene;
}

std::vector<Ref<Node>> Drop(Node& scene, int count, int64_t seed, const std::function<void()>& nextFrame, int kinds) {
  std::vector<Model> models = Models();
  // A `kinds` beyond the list's length leaves the whole list in use.
  if (kinds > 0 && kinds < static_cast<int>(models.size())) models.resize(kinds);
  const Vec3 low(InnerFace(scene, "AirWalls/Left", 1) + kInset, kLowest + kInset,
                 scene.Child("AirWalls/Bottom/Collect")->Position().z +
                     scene.Child<BoxCollider>("AirWalls/Bottom/Collect")->Size().z / 2 + kInset);
  const Vec3 high(
      InnerFace(scene, "AirWalls/Right", -1) - kInset,
      scene.Child("AirCeiling")->Position().y - scene.Child<BoxCollider>("AirCeiling")->Size().y / 2 - kInset,
      scene.Child("AirWalls/Top/Cross")->Position().z - kInset);
  const Ref<Node> root = Node::Create("Item", &scene);
  RandomGenerator random(seed);
  std::vector<Ref<Node>> items;
  for (int i = 0; i < count; ++i) {
    const Ref<Node> item =
        Assets::Find<Layout>(std::string(kPrefabs) + models[i % models.size()].name)->Instantiate(root);
    // Each item takes six draws, position before rotation, so reordering them changes the pile
    // that a seed gives.
    item->SetPosition({random.Range(low.x, high.x), random.Range(low.y, high.y), random.Range(low.z, high.z)});
    item->SetEulerAngles({random.Range(0.f, 360.f), random.Range(0.f, 360.f), random.Range(0.f, 360.f)});
    items.push_back(item);
  }
  const bool automatic = Physics::AutoSimulation();
  const float sleepDelay = Physics::SleepDelay();
  // Off, so that the frames run by `nextFrame` add no automatic steps to the 100 made here, 1.6 s
  // in all.
  Physics::SetAutoSimulation(false);
  Physics::SetSleepDelay(kSleepDelay);
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int step = 0; step < kStepsPerFrame; ++step) Physics::Simulate(kStep);
    nextFrame();
  }
  Physics::SetSleepDelay(sleepDelay);
  // Bodies that fell asleep under the short delay are woken once the caller's delay is back.
  for (const Ref<Node>& item : items) {
    if (const Ref<Rigidbody> body = item->Get<Rigidbody>()) body->WakeUp();
  }
  Physics::SetAutoSimulation(automatic);
  return items;
}

}  // namespace velmora::ItemPile
