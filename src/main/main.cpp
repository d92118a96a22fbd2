#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>

#include "app/loading/loading_controller.h"
#include "engine/assets/assets.h"
#include "engine/audio/speaker.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/window/window.h"
#include "main/launch.h"
#include "main/tester_option.h"
#include "platform/device.h"

namespace {

void QuitAfter(int frames) {
  using namespace velmora;
  Engine::Instance().AddSystem(FramePhase::Draw, [left = std::make_shared<int>(frames)] {
    if (--*left == 0) Engine::Instance().RequestQuit();
  });
}

}  // namespace

int main(int argc, char** argv) try {
  using namespace velmora;

  LaunchOptions launch;
  std::string data, size;
  bool offline = false;
  int frames = 0;

  CLI::App app("Velmora: match tiles, earn keys and bring a home back to life.");
  app.set_version_flag("--version", "Velmora " VELMORA_VERSION);
  app.add_option("--data", data, "Keep the saved game in this folder");
  app.add_option("--size", size, "The window's size, as WxH");
  app.add_option("--server", launch.server, "The address of a game and resource server");
  app.add_flag("--offline", offline, "Play with no network");
  app.add_option("--frames", frames, "Quit after so many frames, and fail if any had an error");
  AddTesterOption(app, launch.tester);
  app.add_option("link", launch.deepLink, "A deep link to open");
  CLI11_PARSE(app, argc, argv);

  if (!data.empty()) Files::SetDataFolder(data);
  // Before anything there is read: each copy keeps the whole game in memory and writes it whole. A folder that cannot
  // be made, locked or written in is no other copy's, and its store cannot be opened either: the game's window says
  // why, and starts the game once it can.
  bool held = false;
  try {
    Files::HoldDataFolder();
    Files::DataFolder();
    held = true;
  } catch (const FolderInUse& error) {
    std::cerr << fmt::format("Velmora cannot start: {}. Close that copy first.", error.what()) << '\n';
    // The game's window says so, and starts the game once the other copy has closed.
    launch.folderInUse = true;
  } catch (const FileError& error) {
    std::cerr << error.what() << '\n';
  }
  LoadingController::DecodeTitleAhead();
  // The device's ids are kept in the data folder, which a copy kept out of it leaves alone. They are its first write
  // there: on a disk that is full as the game first starts they cannot be kept either, nor the store made, and the
  // window says so as for any folder that cannot be written in.
  if (held) {
    try {
      thisDevice.Set(MakeDesktopDevice(offline));
    } catch (const FileError& error) {
      std::cerr << error.what() << '\n';
      held = false;
    }
  }
  if (!held) {
    launch.onceHeld = [offline] { thisDevice.Set(MakeDesktopDevice(offline)); };
    thisDevice.Set(MakeDesktopDevice(offline, false));
  }
  Random::Seed(std::time(nullptr));

  WindowOptions frame;
  if (!size.empty()) std::tie(frame.width, frame.height) = ParseScreenSize(size);
  Window window(frame);
  Speaker::Open();
  LaunchGame(launch);
  if (const auto icon = Assets::LoadBuiltin<Texture>("Loading/icon")) window.SetIcon(icon->ReadPixels());
  if (frames > 0) QuitAfter(frames);
  window.Run();
  // The sound device closes with the process. Closing it here would hold up quitting until the audio thread's next
  // turn, some 40 ms with the driver for no sound.
  // A copy kept out of its folder until it quit did not start.
  return !GameStarted() || (frames > 0 && EngineErrors::Count() > 0);
} catch (const std::exception& error) {
  std::cerr << "Velmora cannot start: " << error.what() << '\n';
  return 1;
}
