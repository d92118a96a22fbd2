#include "drive/gallery/exhibits.h"

// Only a debug build has the tester's tools.
#ifdef VELMORA_DEV
#include "debug/debug_panel.h"
#include "debug/debug_tools.h"
#include "debug/debug_windows.h"
#include "debug/error_capture.h"
#include "engine/core/log.h"
#include "framework/settings/configuration_controller.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The tools as a tester's start makes them, over the lobby.
void StartTools(Driver& game) {
  ConfigurationController::Instance().version = VersionStatus::DEBUG;
  DebugTools::Enable();
  const Ref<Node> holder = Node::Create("DebugTools");
  holder->KeepAcrossScenes();
  DebugTools::Start(*holder);
  game.Wait(1.2);
}

void ShowPanel(Driver& game, std::string_view category) {
  StartTools(game);
  DebugPanel::Instance()->Show();
  DebugPanel::Instance()->SelectCategory(category);
}

}  // namespace

void AddDebugToolExhibits(Gallery& gallery) {
  gallery.Add("debug-Panel", [](Driver& game) { ShowPanel(game, "界面"); });
  gallery.Add("debug-Panel-levels", [](Driver& game) { ShowPanel(game, "关卡"); });
  gallery.Add("debug-Panel-activities", [](Driver& game) { ShowPanel(game, "爬塔"); });
  gallery.Add("debug-Overlay", [](Driver& game) {
    StartTools(game);
    Log::Error("a sample error for the badge");
    // The build's age shows after five seconds.
    game.Wait(5.5);
  });
  gallery.Add("debug-Overlay-errors", [](Driver& game) {
    StartTools(game);
    Log::Error("a sample error for the list");
    game.Step();
    DebugTools::Overlay()->FindDescendant("Errors")->Require<ErrorDisplay>()->ToggleErrorPanel();
  });
  gallery.Add("debug-Camera", [](Driver& game) {
    StartTools(game);
    UIManager::Instance().OpenWindow(UICameraDebugController::kPath);
  });
  // Nothing opens the command list; it loads no commands, so it shows its frame, console and close button.
  gallery.Add("debug-UIDebugPanel", [](Driver& game) {
    StartTools(game);
    UIManager::Instance().OpenWindow(UIDebugPanelController::kPath);
    game.Step(2);
  });
  gallery.Add("debug-Text", [](Driver& game) {
    StartTools(game);
    DebugTmpPanelController::Open({std::string("A tester's note.\nThe text window scrolls when it is long.")});
  });
}

}  // namespace velmora

#else

namespace velmora {

void AddDebugToolExhibits(Gallery&) {}

}  // namespace velmora

#endif
