#pragma once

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
};

// Wires the game and applies the options, but starts no scene.
void PrepareGame(const LaunchOptions& options);
// The same, and loads the first scene. The game runs from the next frame on.
void LaunchGame(const LaunchOptions& options);

// "540x960". Throws std::invalid_argument.
std::pair<int, int> ParseScreenSize(std::string_view text);

}  // namespace velmora
