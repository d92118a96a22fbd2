/*
 * Drives the running game through changes of scene and checks what each change leaves behind. The
 * tests ask SceneFsm for a change directly, then let the driver play the frames in which it
 * happens, since a request alone does not finish the change. The driver has already reached the
 * lobby when a test's body starts. Scenes, storage and guides are singletons, so what a test sets
 * there is what the driven game reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/tile_play.h"
#include "engine/core/frame_notes.h"
#include "engine/render/camera.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "services/scene/camera_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

class SceneFlow : public EngineTest {
 protected:
  SceneFlow() { game.EnterLobby(); }

  void Reach(StatusType scene) {
    game.WaitUntil(EnumName(scene), [scene] { return SceneFsm::Instance().GetCurrSceneType() == scene; });
  }

  Driver game;
};

TEST_F(SceneFlow, TheUndoLessonAllowsOnlyItsButtonAndIsNotRepeated) {
  // The lesson must not count as finished when the level is entered, or it would not show and the
  // wait for its window would fail.
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_5");
  LevelGroupSystem::Instance().DebugJumpLevel(3);
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  game.WaitFor("UIGuideNPC");
  EXPECT_FALSE(game.CanTap("StopButton"));
  game.Tap(GuideSubSystem::Instance().GetTarget(GuideTargetType::ClickBack));
  game.WaitForGone("UIGuideNPC");
  game.WaitUntil("the pause button", [&] { return game.CanTap("StopButton"); }, 3);

  SceneFsm::Instance().BackHome({false});
  Reach(StatusType::BackHome);
  game.Wait(1);
  // Both must be gone: the manager of the level left behind and its main window.
  EXPECT_FALSE(M3GameManager::HasInstance() || game.Sees("UIGameMain"));
  EXPECT_TRUE(CameraManager::MainCamera()->OwnNode().ActiveSelf());

  // The finished mark is not removed this time, so the lesson stays away only if the tap above
  // recorded it. The wait gives a lesson that wrongly repeats the time to appear.
  EnterLevel(game, 3);
  game.Wait(2);
  EXPECT_FALSE(GuideSubSystem::Instance().IsShowingGuide());
}

// The frame that changes the scene leaves one scene and makes the next; the cached assets go a part a frame in the
// frames after it, in their order.
TEST_F(SceneFlow, TheCachedAssetsGoAPartAFrameAfterAChangeOfScene) {
  constexpr const char* kParts[] = {"switched-off pictures let go", "unused atlases let go", "unshown pages let go",
                                    "free memory handed back"};
  const auto has = [](const std::vector<std::string>& notes, std::string_view what) {
    return std::ranges::any_of(notes, [&](const std::string& note) { return note.starts_with(what); });
  };
  FrameNotes::Listen(true);
  // Drops the notes gathered so far, so that the loop's first Take holds one frame's notes alone.
  FrameNotes::Take();
  SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::BackHome, false});
  std::vector<std::vector<std::string>> frames;
  for (int frame = 0; frame < 6; ++frame) {
    game.Step();
    frames.push_back(FrameNotes::Take());
  }
  FrameNotes::Listen(false);
  const auto change = std::ranges::find_if(frames, [&](const auto& notes) { return has(notes, "scene Transition"); });
  ASSERT_NE(change, frames.end());
  // The change's own frame and the four after it are read below, so of the six frames recorded the
  // change must fall in the first or the second.
  ASSERT_GE(frames.end() - change, 5);
  for (const char* part : kParts) EXPECT_FALSE(has(*change, part)) << part << " in the frame of the change";
  for (size_t i = 0; i < std::size(kParts); ++i) {
    const auto& notes = change[static_cast<std::ptrdiff_t>(i) + 1];
    for (size_t j = 0; j < std::size(kParts); ++j) {
      // Equality checks absence as well as presence: with i = 1, the second frame after the change
      // must note the atlases and none of the other three parts.
      EXPECT_EQ(has(notes, kParts[j]), i == j) << kParts[j] << " in frame " << i + 1 << " after the change";
    }
  }
}

TEST_F(SceneFlow, TheTripleMatchStatesPassForTheTileOnes) {
  SceneFsm& scenes = SceneFsm::Instance();
  scenes.ChangeState(StatusType::Transition, {StatusType::TM});
  // No frame has run since the request, so the scene is still the old one.
  EXPECT_EQ(scenes.GetCurrSceneType(), StatusType::Home);
  Reach(StatusType::Game);
  // The two getters differ here: the scene type reads as the tile game's, while this one keeps the
  // state that was asked for.
  EXPECT_EQ(scenes.GetCurStatusTypeNewFunc(), StatusType::TM);
  EXPECT_FALSE(scenes.IsInHome());

  scenes.ChangeState(StatusType::Transition, {StatusType::BackHomeFromTM, false});
  Reach(StatusType::BackHome);
  EXPECT_EQ(scenes.GetCurStatusTypeNewFunc(), StatusType::BackHomeFromTM);
  scenes.EnterGame();
  game.Step(2);
  EXPECT_TRUE(scenes.IsInHome());
}

TEST_F(SceneFlow, TheMiniGamesLoadingScreenClosesEvenIfItNeverReportsLeaving) {
  struct MiniGame : ModePort {
    void Enter(const Arg&) override { calls += "create "; }
    void Leave() override { calls += "destroy "; }
    // Never true, so the loading screen can close only by the game's own time limit.
    bool HasLeft() const override { return false; }
    void CloseLoading() override { calls += "close"; }
    std::string calls;
  };
  const KeptSlots keptModes(modes);
  auto miniGame = std::make_shared<MiniGame>();
  modes.Fill("Asmr", miniGame);
  const MiniGame& mode = *miniGame;
  SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::Asmr});
  Reach(StatusType::Asmr);
  SceneFsm::Instance().BackHome({false});
  game.Wait(9);
  // The limit is bracketed: nothing is closed after a wait of 9, and the close has come, once, by
  // 11.
  EXPECT_EQ(mode.calls, "create destroy ");
  game.Wait(2);
  EXPECT_EQ(mode.calls, "create destroy close");
}

}  // namespace
}  // namespace velmora
