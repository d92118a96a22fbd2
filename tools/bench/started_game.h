#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// The game started for one benchmark: wired, on the manual clock, with a data folder of its own that holds the
// exported first-run content, and the interface in English. On the way out the engine is emptied and the folder
// deleted.
class StartedGame {
 public:
  explicit StartedGame(std::string_view name);
  ~StartedGame();
  StartedGame(const StartedGame&) = delete;
  StartedGame& operator=(const StartedGame&) = delete;

 private:
  std::filesystem::path _data;
};

}  // namespace velmora
