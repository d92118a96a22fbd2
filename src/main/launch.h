#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

struct LaunchOptions {
  // A server for both the game and its resources, in place of those in the settings.
  std::string server;
  std::string deepLink;
  // A debug build's tools, on the beta servers. A player's build ignores it.
  bool tester = false;
  // Another copy of the game holds the data folder: a window waits in the game's place until it is closed.
  bool folderInUse = false;
  // Runs once the data folder has been taken and its store opened, before the game starts: for a folder that could
  // not be taken at first.
  std::function<void()> onceHeld;
};

// Wires the game and applies the options, but starts no scene.
void PrepareGame(const LaunchOptions& options);
// The same, and loads the first scene. The game runs from the next frame on.
void LaunchGame(const LaunchOptions& options);
// Whether the first scene has been loaded, which a copy of the game refused its data folder never does.
bool GameStarted();

// "540x960". Throws std::invalid_argument.
std::pair<int, int> ParseScreenSize(std::string_view text);

}  // namespace velmora
