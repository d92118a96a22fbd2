/*
 * Checks the items' content in the running engine: what the level scene holds, what each item's
 * prefab is made of, and how a dropped pile behaves. The pile tests open the scene first and drop
 * the items into it, with the fixture's Step driving the world during the drop, and then read the
 * nodes' positions, velocities and colliders. The item test instead takes the list of models as
 * its source and looks up a prefab and an icon by each model's name.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "drive/item_pile.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "support/content_test.h"

namespace velmora {
namespace {

class ItemContent : public ContentTest {
 protected:
  // Step is handed over as a callback, so the drop itself decides when the world advances. The
  // settling test and the ray test both use the default count and seed.
  static std::vector<Ref<Node>> DropPile(Node& scene, int count = 150, int64_t seed = 3) {
    return ItemPile::Drop(scene, count, seed, [] { Step(); });
  }
};

TEST_F(ItemContent, TheLevelSceneHoldsWhatTheLevelPlacesAndMeasures) {
  const Ref<Node> scene = ItemPile::OpenScene();
  // These must carry a box collider, while the markers below need only exist under their path.
  for (const char* wall :
       {"AirWalls/Left", "AirWalls/Right", "AirWalls/Top", "AirWalls/Bottom/Collect", "AirCeiling"}) {
    EXPECT_TRUE(scene->Find<BoxCollider>(wall)) << wall;
  }
  for (const char* marker :
       {"AirWalls/Top/Cross", "AirWalls/Bottom", "AirWalls/Bottom/Collect/Pos", "AirWalls/Bottom/Collect/Top"}) {
    EXPECT_TRUE(scene->Find(marker)) << marker;
  }
  const Ref<Camera> camera = scene->Find<Camera>("TMatchCamera");
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->Orthographic());
  const Ref<SolidRenderer> tray = scene->Find<SolidRenderer>("AirWalls/Bottom/Collect/Mesh");
  ASSERT_TRUE(tray && tray->Mesh());
  // The tray's seven hollows lie under the seven slots, 0.825 apart around the slot row's middle.
  EXPECT_GT(tray->Mesh()->bounds.size.x, 7 * 0.825f);
  // Mesh and Pos are both children of Collect, so their x can be compared directly. The width
  // checked above must exceed 7 × 0.825 = 5.775.
  EXPECT_NEAR(tray->OwnNode().Position().x, scene->Child("AirWalls/Bottom/Collect/Pos")->Position().x, 1e-4f);
}

TEST_F(ItemContent, EveryItemIsASolidOfTheItemsLayerWithItsHullAndItsIcon) {
  const std::vector<ItemPile::Model> models = ItemPile::Models();
  // Gathered over all models and judged after the loop: how many models each colour has, and which
  // themes and masses occur.
  std::map<std::string, int> colours;
  std::set<std::string> themes;
  std::set<float> masses;
  const int layer = NodeLayers::FromName("TMatchItem");
  for (const ItemPile::Model& model : models) {
    ++colours[model.colour];
    themes.insert(model.theme);
    const Ref<Node> item = Instantiate(std::string(ItemPile::kPrefabs) + model.name);
    ASSERT_TRUE(item) << model.name;
    EXPECT_EQ(item->Layer(), layer) << model.name;
    const Ref<SolidRenderer> renderer = item->Get<SolidRenderer>();
    ASSERT_TRUE(renderer && renderer->Mesh()) << model.name;
    EXPECT_LE(renderer->Mesh()->TriangleCount(), 800) << model.name;
    EXPECT_EQ(renderer->SharedMaterial()->GetShader().name, "Custom/TMatch/Diffuse") << model.name;
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetFloat("_Saturation"), 0.92f) << model.name;
    const Ref<MeshCollider> hull = item->Get<MeshCollider>();
    ASSERT_TRUE(hull) << model.name;
    // Four points are the fewest that can enclose a volume.
    EXPECT_GE(hull->Points().size(), 4u) << model.name;
    EXPECT_LE(hull->Points().size(), 64u) << model.name;
    const Ref<Rigidbody> body = item->Get<Rigidbody>();
    ASSERT_TRUE(body) << model.name;
    // As heavy as the box around its hull is large.
    const Vec3 box = hull->LocalBounds().size;
    // The volume is held between 0.5 and 1.5: a box of 1 × 1 × 0.3 weighs 0.5 rather than 0.3, one
    // of 2 × 1 × 1 weighs 1.5 rather than 2, and one of 1 × 1 × 0.9 weighs 0.9.
    EXPECT_NEAR(body->Mass(), std::clamp(box.x * box.y * box.z, 0.5f, 1.5f), 1e-3f) << model.name;
    // Rounded to tenths, so that tiny differences do not pass for variety: 0.96 and 1.04 both
    // count as 10.
    masses.insert(std::round(body->Mass() * 10));
    const SpritePtr icon = Assets::Find<Sprite>("ZoderurAzedozo/RcMain/RcItemIcon/IcoRc_" + model.name);
    ASSERT_TRUE(icon) << model.name;
    EXPECT_EQ(icon->size, Vec2(96)) << model.name;
    // Each item goes before the next is made, so the models do not pile up in the world during the
    // loop.
    item->DestroyNow();
  }
  EXPECT_GE(models.size(), 60u);
  EXPECT_GE(themes.size(), 8u);
  EXPECT_EQ(colours.size(), 10u);
  for (const auto& [colour, kinds] : colours) EXPECT_GE(kinds, 4) << colour;
  EXPECT_GE(masses.size(), 5u) << "big things weigh more than small ones";
}

TEST_F(ItemContent, ADroppedPileSettlesInsideTheWallsOutOfSight) {
  const Ref<Node> scene = ItemPile::OpenScene();
  const std::vector<Ref<Node>> items = DropPile(*scene);
  ASSERT_EQ(items.size(), 150u);
  // Each wall's inner face is taken to lie half a unit from its node towards the middle, so left
  // and front add 0.5 while right and back subtract it. A greater z is further back.
  const float left = scene->Child("AirWalls/Left")->Position().x + 0.5f;
  const float right = scene->Child("AirWalls/Right")->Position().x - 0.5f;
  const float front = scene->Child("AirWalls/Bottom/Collect")->Position().z + 0.5f;
  const float back = scene->Child("AirWalls/Top")->Position().z - 0.5f;
  int resting = 0;
  for (const Ref<Node>& item : items) {
    // The corners of its hull, where the world holds it, may sink into a wall by the contacts' slop and no more.
    constexpr float kSlack = 0.04f;
    for (const Vec3& corner : item->Require<MeshCollider>()->Points()) {
      // The hull's points are in the item's own space and must be brought into the world before
      // they are compared with the walls.
      const Vec3 p = item->TransformPoint(corner);
      ASSERT_GT(p.x, left - kSlack) << item->Name();
      ASSERT_LT(p.x, right + kSlack) << item->Name();
      ASSERT_GT(p.z, front - kSlack) << item->Name();
      ASSERT_LT(p.z, back + kSlack) << item->Name();
      ASSERT_GT(p.y, -kSlack) << item->Name();
    }
    // Adds 1 for each item slower than 0.5. The bound of 135 below lets a tenth of the 150 still
    // move.
    resting += glm::length(item->Require<Rigidbody>()->Velocity()) < 0.5f;
  }
  EXPECT_GE(resting, 135) << "all but a few lie still when the pile is shown";
}

TEST_F(ItemContent, TheSameSeedDropsTheSamePile) {
  std::vector<Vec3> runs[2];
  for (std::vector<Vec3>& run : runs) {
    const Ref<Node> scene = ItemPile::OpenScene();
    // The positions are kept in the order the drop returns the items, so the comparison below also
    // demands the same order.
    for (const Ref<Node>& item : DropPile(*scene, 80, 11)) run.push_back(item->Position());
    // The first scene must be gone before the second run drops its items, or the leftovers could
    // push them and the runs would differ.
    scene->DestroyNow();
    Step();
  }
  // Compared without tolerance: the drop must repeat to the last bit, not just roughly.
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ItemContent, ARayThroughAScreenPointFindsTheTopmostItemThere) {
  const Ref<Node> scene = ItemPile::OpenScene();
  const std::vector<Ref<Node>> items = DropPile(*scene);
  const Ref<Camera> camera = scene->Child<Camera>("TMatchCamera");
  // Keeps the ray to the items' layer, so that colliders on other layers cannot stop it.
  const uint32_t mask = NodeLayers::Mask({"TMatchItem"});
  int found = 0;
  for (int i = 0; i < 20; ++i) {
    // The 20 points run along a slanted line, from 0.2 of the width and 0.3 of the height to 0.77
    // and 0.68.
    const Vec2 point{camera->PixelWidth() * (0.2f + 0.03f * i), camera->PixelHeight() * (0.3f + 0.02f * i)};
    const Ray ray = camera->ScreenPointToRay(point);
    const std::optional<Physics::RaycastHit> hit = Physics::Raycast(ray, 100, mask);
    // A miss is no failure by itself; the count at the end allows 2 of the 20.
    if (!hit) continue;
    ++found;
    ASSERT_TRUE(hit->rigidbody);
    EXPECT_TRUE(std::ranges::find(items, hit->rigidbody->GetNode()) != items.end());
    // Nothing on the items' layer lies between it and the camera.
    const Vec3 back = -glm::normalize(ray.direction);
    // Starts 0.01 off the surface, towards the camera, so as not to begin on the collider just
    // hit. Meeting that same collider again is still allowed.
    const std::optional<Physics::RaycastHit> nearer = Physics::Raycast(hit->point + back * 0.01f, back, 100, mask);
    EXPECT_TRUE(!nearer || nearer->collider == hit->collider) << i;
    EXPECT_GT(hit->point.y, 0) << "above the floor";
  }
  EXPECT_GE(found, 18) << "the pile covers the middle of the screen";
}

}  // namespace
}  // namespace velmora
