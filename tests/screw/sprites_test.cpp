#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "screw/board_fixture.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int kColors = static_cast<int>(std::size(kScrewColors));
constexpr EScrewShape kShapes[] = {EScrewShape::Normal, EScrewShape::Star, EScrewShape::Heart, EScrewShape::Triangle};

// A board of one colour: a screw of each shape, one with a bomb, and two boxes whose holes take each shape. Every
// picture that the board asks its atlas for by that colour is drawn as it opens; a missing one is an engine error,
// which fails the test.
class ScrewSprites : public ScrewBoard, public testing::WithParamInterface<int> {};

TEST_P(ScrewSprites, EveryPictureOfAColourIsInTheBoardsAtlas) {
  const int color = GetParam();
  std::vector<ScrewData> screws;
  for (int i = 0; i < static_cast<int>(std::size(kShapes)); ++i) {
    ScrewData screw = Screw(i + 1, 0, color, -3.f + 2.f * i, 0);
    screw.screwShape = kShapes[i];
    screws.push_back(screw);
  }
  screws.push_back(With(Screw(5, 0, color, 5, 0), {EAddtionalPlayType::Bomb}));
  screws.back().bombStep = 3;
  LevelDataNew level = Row(std::move(screws));
  level.screwBoxDatas = {Box(color, 4), Box(color, 4)};
  for (ScrewBoxData& box : level.screwBoxDatas)
    for (size_t hole = 0; hole < box.screwBoxHoleDatas.size(); ++hole)
      box.screwBoxHoleDatas[hole].screwShape = kShapes[hole];
  Play(level);
  game.Wait(2);
  EXPECT_EQ(Level().screws.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(EachColour, ScrewSprites, testing::Range(0, kColors));

// The shipped levels give their screws and boxes only colours and shapes that the board has pictures for.
TEST(ScrewPackedLevels, UseOnlyTheColoursAndShapesThatTheBoardDraws) {
  Driver game{{.server = false}};
  game.StartInterface();
  const auto rows = GameGlobal::ConfigMgr()->GetTables<TableLevelConfig>();
  ASSERT_TRUE(rows);
  std::set<int> colours;
  std::set<EScrewShape> shapes;
  for (const auto& row : *rows) {
    const std::optional<LevelDataNew> level = LoadLevelData(row->id);
    ASSERT_TRUE(level) << row->id;
    for (const ScrewBoxData& box : level->screwBoxDatas) {
      colours.insert(box.colorType);
      for (const ScrewBoxHoleData& hole : box.screwBoxHoleDatas) shapes.insert(hole.screwShape);
    }
    for (const LayerData& layer : level->layerDatas)
      for (const PanelData& panel : layer.panelDatas)
        for (const ScrewData& screw : panel.screwDatas) {
          colours.insert(screw.colorType);
          shapes.insert(screw.screwShape);
        }
  }
  ASSERT_FALSE(colours.empty());
  EXPECT_GE(*colours.begin(), 0);
  EXPECT_LT(*colours.rbegin(), kColors);
  for (const EScrewShape shape : shapes)
    EXPECT_NE(std::ranges::find(kShapes, shape), std::end(kShapes)) << static_cast<int>(shape);
}

}  // namespace
}  // namespace velmora::ScrewScripts
