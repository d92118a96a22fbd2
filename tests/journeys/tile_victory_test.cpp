#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "drive/driver.h"
#include "drive/tile_play.h"
#include "engine/core/frame_notes.h"
#include "engine/render/gpu_device.h"
#include "support/engine_test.h"

// The window that a won tile level opens over its board.
namespace velmora {
namespace {

using TileVictory = EngineTest;

// The window grows over most of the screen from the kit's page, which the level's buttons draw little of frame after
// frame: the level prepares it once under way, so that the window's first frames sample that page's plain copy rather
// than its blocks. Level 2's board earns no copy of its own page.
TEST_F(TileVictory, TheWindowOpensOverAPlainCopyOfTheKitsPage) {
  constexpr size_t kKitCopyBytes = size_t{1664} * 1280 * 4;
  Driver game({.blursRoom = true, .draws = true});
  game.EnterLobby();
  EnterLevel(game, 2);
  WaitForBoard(game);
  game.Wait(3);
  FrameNotes::Listen(true);
  std::vector<std::vector<std::string>> opening;
  size_t copiesAtFirst = 0;
  game.AfterEachFrame([&] {
    std::vector<std::string> notes = FrameNotes::Take();
    if (opening.empty() && !game.Sees("UIGameVictory")) return;
    if (opening.empty()) copiesAtFirst = GpuDevice::CopyBytes();
    opening.push_back(std::move(notes));
  });
  SolveLevel(game);
  game.WaitFor("UIGameVictory/ContinueButton");
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  ASSERT_GE(opening.size(), 10u);
  EXPECT_GE(copiesAtFirst, kKitCopyBytes) << "the kit page's copy";
  for (size_t frame = 0; frame < 10; ++frame) {
    const bool copied = std::ranges::any_of(
        opening[frame], [](const std::string& note) { return note.starts_with("sampled from plain copies"); });
    EXPECT_TRUE(copied) << "the window's frame " << frame << ": " << fmt::format("{}", fmt::join(opening[frame], "; "));
  }
}

}  // namespace
}  // namespace velmora
