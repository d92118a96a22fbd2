#include <gtest/gtest.h>

#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/tile_play.h"
#include "engine/render/camera.h"
#include "framework/scene/camera_manager.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_group_system.h"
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
  EXPECT_FALSE(M3GameManager::HasInstance() || game.Sees("UIGameMain"));
  EXPECT_TRUE(CameraManager::MainCamera()->OwnNode().ActiveSelf());

  EnterLevel(game, 3);
  game.Wait(2);
  EXPECT_FALSE(GuideSubSystem::Instance().IsShowingGuide());
}

TEST_F(SceneFlow, TheTripleMatchStatesPassForTheTileOnes) {
  SceneFsm& scenes = SceneFsm::Instance();
  scenes.ChangeState(StatusType::Transition, {StatusType::TM});
  EXPECT_EQ(scenes.GetCurrSceneType(), StatusType::Home);
  Reach(StatusType::Game);
  EXPECT_EQ(scenes.GetCurStatusType_NewFunc(), StatusType::TM);
  EXPECT_FALSE(scenes.IsInHome());

  scenes.ChangeState(StatusType::Transition, {StatusType::BackHomeFromTM, false});
  Reach(StatusType::BackHome);
  EXPECT_EQ(scenes.GetCurStatusType_NewFunc(), StatusType::BackHomeFromTM);
  scenes.EnterGame();
  game.Step(2);
  EXPECT_TRUE(scenes.IsInHome());
}

TEST_F(SceneFlow, TheMiniGamesLoadingScreenClosesEvenIfItNeverReportsLeaving) {
  struct MiniGame : AsmrScenePort {
    void CreateLevel(const Arg&) override { calls += "create "; }
    void DestroyLevel() override { calls += "destroy "; }
    bool LeaveAsmr() const override { return false; }
    void CloseLoading() override { calls += "close"; }
    std::string calls;
  };
  const KeptPort keptScene(asmrScene);
  const MiniGame& mode = asmrScene.Emplace<MiniGame>();
  SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::Asmr});
  Reach(StatusType::Asmr);
  SceneFsm::Instance().BackHome({false});
  game.Wait(9);
  EXPECT_EQ(mode.calls, "create destroy ");
  game.Wait(2);
  EXPECT_EQ(mode.calls, "create destroy close");
}

}  // namespace
}  // namespace velmora
