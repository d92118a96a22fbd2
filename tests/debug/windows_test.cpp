/*
 * Drives three debug windows through the running game by node path, as a tester's finger would.
 * The fixture enters the lobby before each test body, which then opens its window, acts on it and
 * checks text, camera or callbacks. Each test leaves through the window's own button and waits
 * until its nodes are gone.
 */
#include <gtest/gtest.h>

#include "debug/debug_windows.h"
#include "debug/tester_journey.h"
#include "drive/node_search.h"
#include "engine/render/camera.h"
#include "services/scene/camera_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

class DebugWindows : public TesterJourney {
 protected:
  DebugWindows() { game.EnterLobby(); }

  // A finger held on the node for so long.
  void Hold(std::string_view path, double seconds) {
    const Vec2 point = NodeSearch::ScreenArea(*game.WaitFor(path)).Center();
    // A window takes no finger until it has appeared.
    game.WaitUntil("the window to take a finger", [&] { return !NodeSearch::HeldAt(point); });
    // The point was worked out once, so press and release land on the same spot even if the node
    // moves during the hold.
    Input::InjectPointerDown(point);
    game.Wait(seconds);
    Input::InjectPointerUp(point);
    game.Step();
  }
};

TEST_F(DebugWindows, TheTextWindowShowsItsTextAndRunsItsCloseActionOnceAfterClosing) {
  const std::string text(2000, 'x');
  DebugTmpPanelController::Open({text});
  game.WaitFor("DebugTmpPanel/Root/BaseBoard");
  EXPECT_EQ(game.TextOf("DebugTmpPanel/TestText"), text);
  int closed = 0;
  UIManager::Instance()
      .GetOpenedWindowByPath<DebugTmpPanelController>(DebugTmpPanelController::AssetPath)
      ->CloseAction = [&closed] { ++closed; };
  game.Tap("DebugTmpPanel/CloseBtn");
  // The tap only begins the close; the action may not run until the window has gone.
  EXPECT_EQ(closed, 0);
  game.WaitForGone("DebugTmpPanel/Root");
  // A further second would bring out a second call, which the count of exactly 1 rules out.
  game.Wait(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(DebugTmpPanelController::Open({}, {text}));
}

TEST_F(DebugWindows, TheCameraMoverFliesTheCameraWhileHeldAndPutsItBackOnExit) {
  const Ref<Camera> camera = CameraManager::MainCamera();
  ASSERT_TRUE(camera);
  const Vec3 start = camera->OwnNode().Position();
  UIManager::Instance().OpenWindow(UICameraDebugController::kPath);
  Hold("UICameraDebug/ButtonForward", 1);
  const Vec3 moved = camera->OwnNode().Position() - start;
  // One second held gives about one unit of travel; the tolerance allows 0.9 to 1.1.
  EXPECT_NEAR(glm::length(moved), 1, 0.1);
  Hold("UICameraDebug/ButtonRotateRight", 0.5);
  EXPECT_NE(camera->OwnNode().Rotation(), Quat(1, 0, 0, 0));
  game.Tap("UICameraDebug/ButtonExit");
  // Read straight after the tap, so the position must be back before the window has finished
  // closing.
  EXPECT_NEAR(glm::length(camera->OwnNode().Position() - start), 0, 1e-4);
  game.WaitForGone("UICameraDebug/Root");
}

TEST_F(DebugWindows, TheButtonListShowsNoCommands) {
  UIManager::Instance().OpenWindow(UIDebugPanelController::kPath);
  game.WaitFor("UIDebugPanel/ButtonClose");
  // Gives the list time to fill; otherwise a missing button could just mean it was checked too
  // early.
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees("UIDebugPanel/Scroll View1/Viewport/Content/Button"));
  EXPECT_EQ(game.TextOf("UIDebugPanel/Console/Text"), "");
  game.Tap("UIDebugPanel/ButtonClose");
  game.WaitForGone("UIDebugPanel/ButtonClose");
}

}  // namespace
}  // namespace velmora
