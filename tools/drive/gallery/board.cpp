/*
 * Registers one picture of a tile board for each theme. The same sketched board is opened each
 * time, given its theme and gold faces, and waited for; then a few tiles are taken, and two of the
 * themes also send a board event.
 */
#include <fmt/format.h>

#include "drive/gallery/exhibits.h"
#include "drive/sketched_board.h"
#include "drive/tile_play.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_signals.h"

namespace velmora {
namespace {

constexpr int kThemes = 4;

// A heap, and below it one of each special tile.
BoardSketch Sampler() {
  constexpr int kFaces = 11;

  BoardSketch sketch;
  for (int layer = 0; layer < 3; ++layer) {
    // Each layer is inset by 50 on every side, so it lies half a tile off the one below: 6 by 4
    // tiles, then 5 by 3, then 4 by 2, which makes 47.
    for (int y = 350 - 50 * layer; y >= 50 + 50 * layer; y -= 100) {
      for (int x = -250 + 50 * layer; x <= 250 - 50 * layer; x += 100) {
        // Steps of 4 round 11 faces give a, e, i, b, f and so on; as 4 and 11 share no factor, all
        // of a to k come up before one repeats.
        sketch.push_back({layer, x, y, {static_cast<char>('a' + sketch.size() * 4 % kFaces)}});
      }
    }
  }
  sketch.insert(sketch.end(), {{0, -300, -100, "bcd", CardEnum::Gift},
                               {0, -150, -100, "e", CardEnum::Twins},
                               {0, -50, -100, "f"},
                               {0, 100, -100, "g", CardEnum::Curtain_Open},
                               {0, 200, -100, "h", CardEnum::Curtain_Close},
                               {0, 300, -100, "i", CardEnum::Wrap},
                               {0, 300, -200, "l"},
                               {0, 200, -200, "l"},
                               {0, 100, -200, "l"},
                               {0, -150, -300, "m"}});
  return sketch;
}

void TakeFromTheTop(Driver& game, int count) {
  for (int i = 0; i < count; ++i) TakeTile(game, M3GameManager::Instance().LayersData().back()->itemList[i]);
}

}  // namespace

void AddBoardExhibits(Gallery& gallery) {
  for (int theme = 1; theme <= kThemes; ++theme) {
    gallery.AddAlone(fmt::format("board-Theme{}", theme), [theme](Driver& game) {
      SketchedBoard& level = SketchedBoard::Open(Sampler());
      level.theme = theme;
      // The heap uses only a to k, so the gold falls on just the three loose "l" tiles.
      level.goldFaces = "l";
      WaitForBoard(game);
      // Takes two tiles in theme 1 and up to five in theme 4, within the eight of the sketch's top
      // layer.
      TakeFromTheTop(game, theme + 1);
      if (theme == 3) SendBoardEvent(Game::M3GameEvent::M3_ADD_A_SEAT);
      if (theme == 4) SendBoardEvent(Game::M3GameEvent::M3_SUPER_BACK_STEP);
    });
  }
}

}  // namespace velmora
