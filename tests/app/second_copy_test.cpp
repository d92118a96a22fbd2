#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "support/engine_test.h"

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The game's own program, with no display: a message box would wait for a player.
pid_t StartGame(std::vector<std::string> arguments, const fs::path& output) {
  arguments.insert(arguments.begin(), (Files::ProgramFolder() / "velmora").string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view text = *variable;
    if (!text.starts_with("DISPLAY=") && !text.starts_with("SDL_")) variables.emplace_back(text);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies of the game on one data folder: the one that quit last would write its older game over the other's.
TEST(SecondCopy, IsRefusedNamingTheFolderUntilTheFirstEndsEvenByAKill) {
  const fs::path folder = TestFolder() / "player";
  const pid_t first = StartGame({"--offline", "--data", folder.string()}, TestFolder() / "first.txt");
  ASSERT_GT(first, 0);
  const auto started = std::chrono::steady_clock::now();
  while (!fs::exists(folder / "preferences.db") && std::chrono::steady_clock::now() - started < std::chrono::minutes(1))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  const fs::path said = TestFolder() / "second.txt";
  EXPECT_EQ(ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "120"}, said)), 1);
  EXPECT_THAT(Files::Read(said), testing::HasSubstr("another copy of the game is open on the saved game in " +
                                                    fs::canonical(folder).string()));

  kill(first, SIGKILL);
  EXPECT_EQ(ExitStatus(first), -1);
  EXPECT_EQ(ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "2"}, said)), 0)
      << Files::Read(said);
}

}  // namespace
}  // namespace velmora
