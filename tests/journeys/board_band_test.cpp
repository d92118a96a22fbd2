#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "drive/gallery/gallery.h"
#include "engine/canvas/graphic.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/props/m3_game_back_collection.h"
#include "game/tile/tiles/m3_item_view.h"
#include "journeys/level_journey.h"

namespace velmora {
namespace {

struct Shown {
  int width, height;
  // A level's number, or a gallery page that plays one.
  int level;
  const char* page = nullptr;
  // The window's shape when the level began, if it was resized to this one while it was played.
  int begunWidth = 0, begunHeight = 0;
};

class BoardBand : public LevelJourney, public testing::WithParamInterface<Shown> {
 protected:
  BoardBand()
      : LevelJourney({.width = GetParam().begunWidth ? GetParam().begunWidth : GetParam().width,
                      .height = GetParam().begunWidth ? GetParam().begunHeight : GetParam().height}) {}

  // A tile's card on the screen in pixels, y up, without the shadow that its picture holds beneath it.
  static Rect Card(const M3Item& tile) {
    // The picture's top 10 and bottom 14 of its 124 rows are clear or shadow.
    constexpr float kClearAbove = 10.f / 124, kShadowBelow = 14.f / 124;
    const Bounds body = tile.itemView->OwnNode().Find<SpriteRenderer>("Body")->WorldBounds();
    const Camera& camera = *M3GameManager::Instance().sceneCameras;
    const Vec3 low = camera.WorldToScreenPoint(body.Min()), high = camera.WorldToScreenPoint(body.Max());
    const float height = high.y - low.y;
    return Rect::FromMinMax({low.x, low.y + height * kShadowBelow}, {high.x, high.y - height * kClearAbove});
  }

  static bool OnBoard(const M3ItemPtr& tile) {
    const M3GameManager& board = Board();
    return !board.CollectionBanner()->Contains(tile) && !board.BackCollection()->Contains(tile) && tile->itemView &&
           tile->itemView->OwnNode().ActiveInHierarchy();
  }

  static M3GameManager& Board() { return M3GameManager::Instance(); }

  // What the top bar draws: the pause button, the title, the targets, a clock or a dungeon's panel.
  std::vector<Rect> TopBarPieces() const {
    std::vector<Rect> pieces;
    for (const Ref<Graphic>& graphic : game.Find("UIGameMain/Root/TopGroup")->GetAllInChildren<Graphic>()) {
      const Rect area = NodeSearch::ScreenArea(graphic->OwnNode());
      if (NodeSearch::IsVisible(graphic->OwnNode()) && graphic->Alpha() > 0.05f && !area.Empty())
        pieces.push_back(area);
    }
    return pieces;
  }

  // Sets three tiles aside with the super back, none of a face that makes a triple in the tray.
  void SetThreeAside() {
    for (int taken = 0; taken < 3;) {
      const M3ItemList free = Board().SelectableItemList();
      const auto held = [](const M3ItemPtr& tile) {
        return std::ranges::count(Board().CollectionBanner()->Items(), tile->Type(), &M3Item::Type);
      };
      const auto fewest = std::ranges::min_element(free, {}, held);
      ASSERT_NE(fewest, free.end());
      ASSERT_LT(held(*fewest), 2) << "every free tile would make a triple";
      TakeTile(game, *fewest);
      ++taken;
    }
    // Sent as its button sends it, which the first levels do not show yet: its seats are there all the same.
    SendBoardEvent(Game::M3GameEvent::M3_SUPER_BACK_STEP);
    game.Wait(1.5);
    WaitForBoard(game);
  }
};

// A tile level on a screen lying on its side or square stands small between bars that grow with the width: there it
// is drawn as large as the room between the top bar and the super back's seats over the tray allows, none of its tiles
// under a piece of the top bar or a tile set aside, each as wide as a finger needs. On the design's shape the board
// keeps its size. A level played on in a window resized to another shape is drawn as one begun at that shape.
TEST_P(BoardBand, FillsTheRoomBetweenTheBarsWithNothingCovered) {
  const Shown shown = GetParam();
  if (shown.page) {
    DriveAds::WatchAllUnseen(game);
    Gallery::Whole().Named(shown.page).Stage(game);
  } else {
    Enter(shown.level);
  }
  WaitForBoard(game);
  if (shown.begunWidth) {
    Screen::SetSize(shown.width, shown.height);
    game.Wait(1);
  }
  const M3ItemList tiles = Board().LeftItemList();
  ASSERT_FALSE(tiles.empty());
  Rect spread = Card(*tiles.front());
  for (const M3ItemPtr& tile : tiles) spread = spread.Union(Card(*tile));

  SetThreeAside();
  float seatsTop = -kInfinity;
  for (const M3ItemList& column : Board().BackCollection()->Columns()) {
    for (const M3ItemPtr& held : column) seatsTop = std::max(seatsTop, Card(*held).YMax());
  }
  ASSERT_TRUE(std::isfinite(seatsTop)) << "nothing was set aside";
  for (const M3ItemPtr& tile : Board().LeftItemList()) {
    if (!OnBoard(tile)) continue;
    const Rect card = Card(*tile);
    EXPECT_TRUE(card.x >= 0 && card.XMax() <= static_cast<float>(shown.width)) << "tile " << tile->ID << " is cut";
    for (const Rect& piece : TopBarPieces())
      EXPECT_FALSE(card.Overlaps(piece)) << "tile " << tile->ID << " under the bar";
    for (const M3ItemList& column : Board().BackCollection()->Columns()) {
      for (const M3ItemPtr& held : column) {
        EXPECT_FALSE(card.Overlaps(Card(*held))) << "tile " << tile->ID << " under tile " << held->ID << " set aside";
      }
    }
  }

  const float unit = std::min(static_cast<float>(shown.width) / 768, static_cast<float>(shown.height) / 1366);
  const float tile = Card(*tiles.front()).width;
  EXPECT_GE(tile, 80 * unit) << "a tile is narrower than a finger needs";
  if (shown.width < shown.height) {
    EXPECT_EQ(Board().GetLayoutRootScale(), 1);
    return;
  }
  // The room runs from the line that the top bar's layout draws for the board's top.
  const float room = NodeSearch::ScreenArea(*game.Find("UIGameMain/Root/TopGroup/GridTop")).y - seatsTop;
  const bool fillsAcross = spread.width > 0.9f * static_cast<float>(shown.width);
  EXPECT_TRUE(fillsAcross || spread.height > 0.95f * room)
      << fmt::format("the board is {:.0f} of {:.0f} pixels tall, {:.0f} px a tile", spread.height, room, tile);
}

INSTANTIATE_TEST_SUITE_P(Journeys, BoardBand,
                         testing::Values(Shown{1280, 720, 1}, Shown{1280, 720, 12}, Shown{1280, 720, 25},
                                         Shown{1280, 720, 51}, Shown{1280, 720, 0, "dungeon-FlowerLevel-tall"},
                                         Shown{900, 900, 1}, Shown{900, 900, 12},
                                         Shown{900, 900, 0, "dungeon-ParisLevel"}, Shown{768, 1366, 12},
                                         Shown{768, 1366, 1, nullptr, 1280, 720},
                                         Shown{1280, 720, 12, nullptr, 768, 1366}),
                         [](const auto& info) {
                           const Shown& shown = info.param;
                           std::string what = shown.page ? shown.page : fmt::format("level{}", shown.level);
                           if (shown.begunWidth)
                             what += fmt::format("_from_{}x{}", shown.begunWidth, shown.begunHeight);
                           std::ranges::replace_if(what, [](char c) { return !std::isalnum(c); }, '_');
                           return fmt::format("{}x{}_{}", shown.width, shown.height, what);
                         });

}  // namespace
}  // namespace velmora
