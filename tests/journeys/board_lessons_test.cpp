#include <gtest/gtest.h>

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "drive/tile_play.h"
#include "engine/canvas/canvas.h"
#include "engine/render/screen.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

struct Lesson {
  int level;
  const char* guide;
  // Of a prop; a special tile's guide ends with a tap anywhere.
  const char* button = nullptr;
};

class BoardLesson : public testing::TestWithParam<Lesson> {
 protected:
  // The super back is taught once the tray holds three tiles that do not match.
  void TakeThreeDifferentTiles() {
    M3GameManager& board = M3GameManager::Instance();
    for (const M3ItemPtr& tile : board.SelectableItemList()) {
      const std::set<int> held = board.CollectionBanner()->TypesHashSet();
      if (held.size() < 3 && !held.contains(tile->Type())) TakeTile(game, tile);
    }
  }

  Driver game;
};

TEST_P(BoardLesson, ShowsItsGuideAndLeavesALevelThatCanBeWon) {
  constexpr int kSuperBackLevel = 7;
  constexpr Vec2 kEmptyGrass{20, 1150};
  const auto [level, guide, button] = GetParam();

  game.EnterLobby();
  auto& seen = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
  seen.Remove(guide);
  LevelGroupSystem::Instance().DebugJumpLevel(level);
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  if (level == kSuperBackLevel) {
    WaitForBoard(game);
    TakeThreeDifferentTiles();
  }
  game.WaitFor("UIGuidePortrait");
  game.Wait(1);

  if (button) {
    game.Tap(std::string(button) + "/PropButton");
  } else {
    game.TapAt(kEmptyGrass);
  }
  game.WaitForGone("UIGuidePortrait");
  EXPECT_TRUE(seen.ContainsKey(guide));
  game.Wait(3);
  WaitForBoard(game);
  EXPECT_EQ(M3GameManager::Instance().CollectionBanner()->M3ItemCount(), 0);
  SolveLevel(game);
}

// The lesson of a new kind of tile ends at a tap anywhere: a tap on a tile, the one taught or another, ends it and
// takes that tile, where a prop's lesson holds every tile until its prop is tapped.
TEST_P(BoardLesson, ATilesLessonEndsAtATapOnAnyTileWhichTakesIt) {
  const auto [level, guide, button] = GetParam();
  if (button) GTEST_SKIP() << "a prop's lesson waits for its prop";
  game.EnterLobby();
  auto& seen = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
  seen.Remove(guide);
  LevelGroupSystem::Instance().DebugJumpLevel(level);
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  game.WaitFor("UIGuidePortrait");
  game.Wait(1);
  M3GameManager& board = M3GameManager::Instance();
  // A plain tile, not the kind taught.
  const auto& free = board.SelectableItemList();
  const auto plain =
      std::ranges::find_if(free, [](const M3ItemPtr& tile) { return tile->CurCardEnum == CardEnum::Normal; });
  ASSERT_NE(plain, free.end());
  const M3ItemPtr tile = *plain;
  TapTile(game, *tile);
  game.WaitForGone("UIGuidePortrait");
  EXPECT_TRUE(seen.ContainsKey(guide));
  game.Wait(1);
  EXPECT_EQ(board.CollectionBanner()->M3ItemCount(), 1) << "tile " << tile->ID << " was not taken";
}

INSTANTIATE_TEST_SUITE_P(, BoardLesson,
                         testing::Values(Lesson{3, "GUIDE_5", "PropsMatchButton"},
                                         Lesson{5, "GUIDE_9", "PropsRereshButton"},
                                         Lesson{7, "GUIDE_10", "PropsBackButton"},
                                         Lesson{9, "GUIDE_53", "PropsAddSeatButton"}, Lesson{6, "GUIDE_11"},
                                         Lesson{14, "GUIDE_12"}, Lesson{30, "GUIDE_13"}, Lesson{51, "GUIDE_14"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A window resized during a lesson keeps its arrow on the prop it teaches, its words clear of it and the prop's tap
// open, as the lesson set them out at the shape it began at.
TEST(BoardLessonResized, TheArrowAndTheWordsFollowThePropTheyTeach) {
  Driver game;
  game.EnterLobby();
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_5");
  LevelGroupSystem::Instance().DebugJumpLevel(3);
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  game.WaitFor("UIGuidePortrait");
  game.Wait(1);
  constexpr auto kProp = "PropsMatchButton/PropButton";
  // In the interface's units, in which the lesson sets its arrow out from its target.
  const auto arrowOffProp = [&] {
    const Vec2 off = ScreenRectOf(*game.Find("UIGuidePortrait/TARGET_ARROW_ROOT/Arrow")).Center() -
                     ScreenRectOf(*game.Find(kProp)).Center();
    return off / UIRoot::Instance().GetScreenCanvasScale();
  };
  const Vec2 before = arrowOffProp();
  Screen::SetSize(1280, 720);
  game.Wait(1);
  EXPECT_NEAR(arrowOffProp().x, before.x, 2);
  EXPECT_NEAR(arrowOffProp().y, before.y, 2);
  EXPECT_FALSE(
      ScreenRectOf(*game.Find("UIGuidePortrait/UIGuideNPC/BgImage")).Overlaps(ScreenRectOf(*game.Find(kProp))));
  game.Tap(kProp);
  game.WaitForGone("UIGuidePortrait");
}

}  // namespace
}  // namespace velmora
