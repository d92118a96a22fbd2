/*
 * Takes the launch options through wiring, the server override and the opening of the store, then
 * loads the first scene. If another copy holds the data folder or the store will not open, a
 * window receives the start as a callback, so the game can begin once that is solved.
 */
#include "main/launch.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/loading/store_unusable_window.h"
#include "app/start/my_main.h"
#include "engine/core/files.h"
#include "engine/core/numbers.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"
#include "main/wiring.h"
#include "platform/phone/link_service.h"
#ifdef VELMORA_DEV
#include "debug/debug_tools.h"
#endif

namespace velmora {

void PrepareGame(const LaunchOptions& options) {
  WireGame();
#ifdef VELMORA_DEV
  if (options.tester) {
    // The beta configuration: its servers, its secret and the debug overlays.
    ConfigurationController::Instance().version = VersionStatus::DEBUG;
    DebugTools::Enable();
  }
#endif
  if (!options.server.empty())
    ConfigurationController::Instance().OverrideServers(options.server, options.server + "/res/");
}

namespace {

bool started = false;

void StartGame(const LaunchOptions& options) {
  started = true;
  MyMain::LoadFirstScene();
  if (!options.deepLink.empty()) linkService.StandIn().Open(options.deepLink);
}

}  // namespace

void LaunchGame(const LaunchOptions& options) {
  PrepareGame(options);
  // Holds its own copy of the options, since a window may call it after LaunchGame has returned.
  const auto start = [options] {
    if (options.onceHeld) options.onceHeld();
    StartGame(options);
  };
  // Comes before the store, which is not to be opened in a folder another copy holds.
  if (options.folderInUse) {
    StoreUnusableWindow::ShowFolderInUse(Files::ChosenDataFolder(), start);
    return;
  }
  if (auto problem = Preferences::TryOpen()) {
    StoreUnusableWindow::Show(std::move(*problem), start);
    return;
  }
  start();
}

bool GameStarted() { return started; }

std::pair<int, int> ParseScreenSize(std::string_view text) {
  constexpr int kSmallest = 200, kLargest = 8192;
  const size_t cross = text.find('x');
  // Text that is no number counts as 0, as does a missing height, so one range check refuses both:
  // "540x960" passes, "540" and "100x960" do not.
  const int width = Numbers::TryParseInt(text.substr(0, cross)).value_or(0);
  const int height = cross == text.npos ? 0 : Numbers::TryParseInt(text.substr(cross + 1)).value_or(0);
  if (std::min(width, height) < kSmallest || std::max(width, height) > kLargest) {
    throw std::invalid_argument(
        fmt::format("a size is WxH, each from {} to {}, not \"{}\"", kSmallest, kLargest, text));
  }
  return {width, height};
}

}  // namespace velmora
