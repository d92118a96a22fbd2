#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "drive/driver.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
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
  screws.push_back(With(Screw(5, 0, color, 5, 0), {EAdditionalPlayType::Bomb}));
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

// The colours that the pictures of each colour index's screw head, bomb cap, box and lid are painted in
// (content/screw/art/SMGamePlay/pieces.svg): green, sky, yellow, blue, lilac, red, pink, violet, orange and grey, light
// and deep ones in turn.
constexpr const char* kPictureColors[] = {"#109F4C", "#82F3FF", "#FFF305", "#0A2BFF", "#C8A8FF",
                                          "#F72133", "#FF44A1", "#6B068C", "#FF960D", "#5A5A5A"};
static_assert(std::size(kPictureColors) == std::size(kScrewColors));

// The colour of the piece's picture at that fraction of its width and height, from the bottom left.
Color PixelOf(std::string_view name, Vec2 fraction) {
  const SpritePtr sprite = ClientUtils::LoadAtlasSprite("SMGamePlay", name);
  if (!sprite) ADD_FAILURE() << "no picture " << name;
  if (!sprite) return Color::Clear();
  const Vec2 at = (Vec2(sprite->uv.x, sprite->uv.y) + fraction * sprite->uv.Size()) * sprite->texture->Size();
  const Color32 c =
      sprite->texture->ReadPixels().At(static_cast<int>(at.x), sprite->texture->Height() - 1 - static_cast<int>(at.y));
  return Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

// The colour that the piece's picture shows at a glance: the mean of its pixels, each by how much of it is painted.
Color MeanOf(std::string_view name) {
  const SpritePtr sprite = ClientUtils::LoadAtlasSprite("SMGamePlay", name);
  if (!sprite) ADD_FAILURE() << "no picture " << name;
  if (!sprite) return Color::Clear();
  const auto pixels = sprite->texture->ReadPixels();
  const Vec2 size = sprite->texture->Size();
  const int x0 = static_cast<int>(sprite->uv.x * size.x),
            x1 = static_cast<int>((sprite->uv.x + sprite->uv.width) * size.x);
  const int y0 = static_cast<int>(sprite->uv.y * size.y),
            y1 = static_cast<int>((sprite->uv.y + sprite->uv.height) * size.y);
  float r = 0, g = 0, b = 0, weight = 0;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      const Color32 c = pixels.At(x, sprite->texture->Height() - 1 - y);
      const float a = c.a / 255.f;
      r += c.r / 255.f * a;
      g += c.g / 255.f * a;
      b += c.b / 255.f * a;
      weight += a;
    }
  return weight > 0 ? Color(r / weight, g / weight, b / weight, 1) : Color::Clear();
}

// A screw goes to the box of its colour, so no two screw pictures' colours may be taken for each other: neither by a
// player of full sight nor by one who tells reds from greens by one kind of cone.
TEST(ScrewColours, EveryTwoAreClearlyApartAlsoForPlayersWhoSeeRedsAndGreensAlike) {
  constexpr float kApart = 45, kApartForFewerCones = 20;
  for (int a = 0; a < kColors; ++a)
    for (int b = a + 1; b < kColors; ++b) {
      const Color first = ColorUtils::Hex2Color(kPictureColors[a]), second = ColorUtils::Hex2Color(kPictureColors[b]);
      EXPECT_GE(LookApart(first, second), kApart) << a << " and " << b;
      EXPECT_GE(LookApart(first, second, Sight::NoRedCones), kApartForFewerCones) << a << " and " << b;
      EXPECT_GE(LookApart(first, second, Sight::NoGreenCones), kApartForFewerCones) << a << " and " << b;
    }
}

// A screw sits on a panel and its box over the board, so no screw's colour may be taken for the face of a kind of
// panel: a grey screw on a grey panel, or a red one on a red panel, hides.
TEST(ScrewColours, EveryOneIsToldFromEveryKindOfPanel) {
  constexpr float kApart = 24;
  Driver game{{.server = false}};
  game.StartInterface();
  const auto kinds = GameGlobal::ConfigMgr()->GetTables<TablePanelColorCfg>();
  ASSERT_TRUE(kinds);
  ASSERT_EQ(kinds->size(), 10u);
  for (int color = 0; color < kColors; ++color)
    for (const auto& kind : *kinds)
      EXPECT_GE(LookApart(ColorUtils::Hex2Color(kPictureColors[color]), PanelColorsOf(kind->id).panel), kApart)
          << "screw colour " << color << " on panel kind " << kind->id;
}

// The pictures of a colour's screw head, its bomb cap and its box, tray and lid, are painted in one colour, so that a
// screw and its box look alike; the lid is a little lighter, but still nearer its own colour than any other.
TEST(ScrewColours, TheScrewAndBoxPicturesWearTheColourOfTheirScrews) {
  Driver game{{.server = false}};
  game.StartInterface();
  const auto pixel = [](std::string_view name, Vec2 fraction) { return PixelOf(name, fraction); };
  for (int color = 0; color < kColors; ++color) {
    const Color screw = ColorUtils::Hex2Color(kPictureColors[color]).WithAlpha(1);
    for (const char* part : {"Screw_Hat", "Bomb", "StorageBox"}) {
      const std::string name = fmt::format("{}_{}", part, color);
      EXPECT_LT(LookApart(pixel(name, {0.6f, 0.6f}), screw), 3) << name;
    }
    const std::string lid = fmt::format("BoxCover_{}", color);
    const Color cover = pixel(lid, {0.5f, 0.6f});
    for (int other = 0; other < kColors; ++other)
      if (other != color)
        EXPECT_LT(LookApart(cover, screw), LookApart(cover, ColorUtils::Hex2Color(kPictureColors[other])))
            << lid << " looks more like colour " << other;
  }
}

// A screw head at a glance stands off the dark well of an empty hole, where it waits in the spare row as it would in a
// box: the grey one, whose colour is the nearest to the dark, read as an empty hole until it wore a silver rim.
TEST(ScrewColours, AHeadStandsOffAnEmptyHole) {
  constexpr float kApart = 45;
  Driver game{{.server = false}};
  game.StartInterface();
  const Color well = ColorUtils::Hex2Color("#1D1838");
  for (int color = 0; color < kColors; ++color)
    EXPECT_GE(LookApart(MeanOf(fmt::format("Screw_Hat_{}", color)), well), kApart) << "screw colour " << color;
}

}  // namespace
}  // namespace velmora::ScrewScripts
