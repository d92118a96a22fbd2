/*
 * Builds node trees from the older level records through SceneLoadHelp and checks what comes out:
 * names, ids, depths, sorting orders, colliders, sprites and holes. Two callbacks hand back the
 * panels and screws, so the tests can compare those nodes with the ones found by path. The layout
 * also writes into the level it is given, as the new ids show. The last test reads the colours of
 * a panel kind from their table.
 */
#include <gtest/gtest.h>

#include "engine/input/collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "modes/screw/core/scene_layout/scene_load_help.h"
#include "modes/screw/core/scene_layout/screw_match_cfg.h"
#include "modes/screw/core/utils/small_tools.h"
#include "screw/board_fixture.h"

namespace velmora::ScrewScripts {
namespace {

using ScrewMatchCfg::LevelData;
using OldScrew = ScrewMatchCfg::Screw;
using OldPanel = ScrewMatchCfg::Panel;

// The id 77 is one the layout has to replace, while the layer name and the radius of 0.6 are
// carried over to the node and its collider.
OldScrew ScrewAt(float x, float y, std::string layer = "ScrewTrigger") {
  return {.Id = 77,
          .ColorType = ScrewMatchColorCfg::ScrewColorType::Type3,
          .LayerName = std::move(layer),
          .ColliderRadius = 0.6f,
          .LocalPosition = {x, y, 0}};
}

// Besides the outline of four points there is an empty second one, and the holes lie at x -1 and 1
// so that their order can be told apart.
OldPanel PanelAt(float x, float y) {
  return {.Id = 9,
          .LayerName = "HammerTrigger",
          .LocalPosition = {x, y, 0},
          .Rotation = {0, 0, 30},
          .BodyImgName = "panel_rounded",
          .ShdowImgName = "panel_rounded_shadow",
          .HoleList = {{.LocalPosition = {-1, 0, 0}}, {.LocalPosition = {1, 0, 0}}},
          .ColliderPath = {{0, {{-1.5f, -0.7f}, {1.5f, -0.7f}, {1.5f, 0.7f}, {-1.5f, 0.7f}}}, {1, {}}}};
}

// The part must exist on the screw and carry a renderer, as both lookups are followed straight
// away.
int OrderOf(const Node& screw, std::string_view part) {
  return screw.Find(part)->Get<SpriteRenderer>()->SortingOrder();
}

TEST_F(ScrewBoard, TheOlderRecordsAreLaidOutLayerByLayerWithIdsByLayerAndPlace) {
  LevelData level;
  // Layer 1 stays empty yet keeps its place, so the ids of the last layer start at 3001, not 2001.
  level.LayerList.resize(3);
  level.LayerList[0].ScrewList = {ScrewAt(0, 0)};
  level.LayerList[0].PanelList = {PanelAt(0, 0)};
  level.LayerList[2].ScrewList = {ScrewAt(-2, 1), ScrewAt(0, 1), ScrewAt(2, 1, "HammerTrigger")};
  level.LayerList[2].PanelList = {PanelAt(1, 2), PanelAt(-1, -2)};
  std::vector<std::pair<int, Ref<Node>>> screwsSeen;
  std::vector<std::pair<int, std::vector<Ref<Node>>>> panelsSeen;
  // Without a given root the layout makes its own. The callbacks keep Refs to the nodes, so the
  // pieces can be inspected after the call.
  const Ref<Node> root = SceneLoadHelp::Instance().GenerateElementInScene(
      level, nullptr, false,
      [&](OldPanel& panel, Node&, const std::vector<Ref<Node>>& holes) { panelsSeen.emplace_back(panel.Id, holes); },
      [&](OldScrew& screw, Node& node) { screwsSeen.emplace_back(screw.Id, Ref<Node>(&node)); });
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Position(), Vec3(0));

  // The third screw of layer 2 is 3003, whatever its record said.
  ASSERT_EQ(screwsSeen.size(), 4u);
  // An id is (layer + 1) * 1000 plus the place in its list counted from 1. The first screw of
  // layer 0 gets 1000 + 1 = 1001, and the third of layer 2 gets 3000 + 3 = 3003.
  EXPECT_EQ(screwsSeen[0].first, 1001);
  EXPECT_EQ(screwsSeen[3].first, 3003);
  // The new id is written back into the caller's record, not just passed to the callback.
  EXPECT_EQ(level.LayerList[2].ScrewList[2].Id, 3003);
  const Ref<Node> third = root->Find("Layers/Layer2/Screws/Screw_3003");
  ASSERT_TRUE(third);
  EXPECT_EQ(third, screwsSeen[3].second);
  EXPECT_EQ(third->Layer(), SceneObjectExtension::NameToLayer("HammerTrigger"));
  EXPECT_EQ(screwsSeen[0].second->Layer(), SceneObjectExtension::NameToLayer("ScrewTrigger"));
  EXPECT_FLOAT_EQ(third->GetInChildren<CircleCollider2D>(true)->Radius(), 0.6f);
  EXPECT_NEAR(third->Position().x, 2, 1e-4);
  EXPECT_NEAR(third->Position().y, 1, 1e-4);
  EXPECT_NEAR(third->Position().z, -20.1f, 1e-4) << "ten deeper per layer, the screws a little nearer";
  const Node& first = *screwsSeen[0].second;
  // The two screws lie two layers apart, so 100 comes to 50 a layer. Shape, hat and pole rise by
  // the same amount, which keeps their order within a screw.
  for (const char* part : {"ScrewBody/Shape", "ScrewBody/Hat", "Pole"})
    EXPECT_EQ(OrderOf(*third, part) - OrderOf(first, part), 100) << part;

  ASSERT_EQ(panelsSeen.size(), 3u);
  EXPECT_EQ(panelsSeen[0].first, 1001);
  EXPECT_EQ(panelsSeen[2].first, 3002);
  const Ref<Node> panel = root->Find("Layers/Layer2/Panels/Panel_3002");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Layer(), SceneObjectExtension::NameToLayer("HammerTrigger"));
  EXPECT_NEAR(panel->LocalEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(panel->Get<PolygonCollider2D>()->PathCount(), 1) << "an empty outline adds no path";
  EXPECT_EQ(panel->Get<PolygonCollider2D>()->Path(0).size(), 4u);
  const Ref<SpriteRenderer> body = panel->Find("Body")->GetInChildren<SpriteRenderer>(true);
  ASSERT_TRUE(body->GetSprite());
  EXPECT_EQ(body->GetSprite(), SceneLoadHelp::LoadSprite("panel_rounded"));
  EXPECT_EQ(panel->Find("Shadow")->Get<SpriteRenderer>()->GetSprite(),
            SceneLoadHelp::LoadSprite("panel_rounded_shadow"));
  const std::vector<Ref<Node>>& holes = panelsSeen[2].second;
  ASSERT_EQ(holes.size(), 2u);
  for (const Ref<Node>& hole : holes) {
    EXPECT_EQ(hole->Name(), "Hole");
    EXPECT_EQ(hole->ParentPointer(), panel.Get());
  }
  // Measured inside the panel, so neither the panel's place at (-1, -2) nor its turn of 30 degrees
  // changes the 1 from the record.
  EXPECT_FLOAT_EQ(holes[1]->LocalPosition().x, 1);
}

TEST_F(ScrewBoard, TheOlderLayoutGoesUnderAGivenRootAndRefusesAnUnknownKindOfPiece) {
  const Ref<Node> mine = Node::Create("Mine");
  LevelData level;
  level.LayerList.resize(1);
  level.LayerList[0].ScrewList = {ScrewAt(1, 1)};
  // The given root itself comes back, and null callbacks are accepted when the caller has no use
  // for the pieces.
  EXPECT_EQ(SceneLoadHelp::Instance().GenerateElementInScene(level, mine.Get(), true, nullptr, nullptr), mine);
  EXPECT_TRUE(mine->Find("Layers/Layer0/Screws/Screw_1001"));
  // 4 lies outside the known kinds, and the answer is a null node rather than a piece of some
  // default kind.
  EXPECT_FALSE(SceneLoadHelp::CreatePrefab(static_cast<SceneLoadHelp::EAssetType>(4), mine.Get()));
  // Position, turn and scale all get values of their own, so a swap between them would show.
  const Ref<Node> hole =
      SceneLoadHelp::CreatePrefab(SceneLoadHelp::EAssetType::Hole, mine.Get(), Vec3(1, 2, 3), Vec3(0, 0, 90), Vec3(2));
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(hole->LocalScale(), Vec3(2));
  EXPECT_NEAR(hole->LocalEulerAngles().z, 90, 1e-3);
}

TEST_F(ScrewBoard, APanelKindsColoursComeFromItsTableRow) {
  // The colours come back as face, shadow and edge; the binding goes by position, so this order
  // matters.
  const auto [face, shadow, edge] = SceneLoadHelp::PanelColorType2Color(1);
  EXPECT_EQ(face, ColorUtils::Hex2Color("#06C8F8EB"));
  EXPECT_EQ(shadow, ColorUtils::Hex2Color("#013C4A80"));
  EXPECT_EQ(edge, ColorUtils::Hex2Color("#037C99"));
  EXPECT_EQ(ScrewMatchColorCfg::PanelColorType2Color(10), Color::Clear()) << "none past the older list";
}

}  // namespace
}  // namespace velmora::ScrewScripts
