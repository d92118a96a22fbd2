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

#include "app/loading/store_unusable_window.h"
#include "drive/driver.h"
#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/data/preferences.h"
#include "main/launch.h"
#include "support/engine_test.h"
#include "support/folder_snapshot.h"
#include "support/laid_out_lines.h"
#include "support/small_disk.h"
#include "ui/localization/localization_manager.h"

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The game's own program, with no display.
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

using SecondCopy = EngineTest;

constexpr std::string_view kWindow = "UIStoreUnusable/Root";

// The lines that the window's folder label is laid out on, without the blanks and line ends that close them.
std::vector<std::string> FolderLines(Driver& game) {
  const Ref<Text> label = game.Find(fmt::format("{}/Folder", kWindow))->Get<Text>();
  if (!label) return {};
  return LaidOutLines(label->Layout());
}

// Two copies of the game on one data folder: the one that quit last would write its older game over the other's. The
// second says so on its error output and in its window, which Retry leaves up until the first has ended.
TEST_F(SecondCopy, IsRefusedNamingTheFolderUntilTheFirstEndsEvenByAKill) {
  const fs::path folder = TestFolder() / "player";
  const pid_t first = StartGame({"--offline", "--data", folder.string()}, TestFolder() / "first.txt");
  ASSERT_GT(first, 0);
  const auto started = std::chrono::steady_clock::now();
  while (!fs::exists(folder / "preferences.db") && std::chrono::steady_clock::now() - started < std::chrono::minutes(1))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Held still, so that whatever changes in the folder is the second copy's doing.
  kill(first, SIGSTOP);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
  const std::vector<std::string> before = Snapshot(folder);

  const fs::path said = TestFolder() / "second.txt";
  EXPECT_EQ(ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "120"}, said)), 1);
  const std::string refusal = "another copy of the game is open on the saved game in " + fs::canonical(folder).string();
  EXPECT_THAT(Files::Read(said), testing::HasSubstr(refusal));
  EXPECT_EQ(Snapshot(folder), before);

  // The same window in this process, on the folder that the first copy holds.
  Driver game({.offline = true});
  PrepareGame({});
  Files::SetDataFolder(folder);
  Preferences::Close();
  bool proceeded = false;
  StoreUnusableWindow::ShowFolderInUse(folder, [&proceeded] { proceeded = true; });
  game.WaitFor(kWindow);
  EXPECT_EQ(game.TextOf(fmt::format("{}/Title", kWindow)), Localized("UI_folder_in_use_title"));
  EXPECT_EQ(game.TextOf(fmt::format("{}/Cause", kWindow)), Localized("UI_folder_in_use"));
  std::string shown;
  for (const std::string& line : FolderLines(game)) shown += line;
  EXPECT_THAT(shown, testing::HasSubstr(folder.string()));
  game.Tap(fmt::format("{}/ButtonRetry", kWindow));
  game.Step();
  EXPECT_TRUE(game.Sees(kWindow));
  EXPECT_FALSE(proceeded);
  EXPECT_EQ(Snapshot(folder), before);

  kill(first, SIGKILL);
  EXPECT_EQ(ExitStatus(first), -1);
  EXPECT_EQ(ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "2"}, said)), 0)
      << Files::Read(said);
  // Once the other copy has closed, Retry takes the folder and starts the game.
  game.Tap(fmt::format("{}/ButtonRetry", kWindow));
  game.WaitForGone(kWindow);
  EXPECT_TRUE(proceeded);
  Preferences::Close();
}

// The folder stands on a line of its own and wraps between its names, as a path reads, and shows each name as it is
// spelt: the line before the path ended with its first slash, and the path went on below without it; a name broke
// after a hyphen or at a space, and one that looked like a tag lost it. Only a name longer than a line is broken
// within, where the line is full.
TEST_F(SecondCopy, NamesAFolderTooLongForOneLineOnLinesOfItsOwn) {
  // Longer than a line of the smallest letters that the label shrinks to.
  constexpr std::string_view kTooLong =
      "a-folder-whose-name-is-longer-than-any-line-of-the-window-can-hold-however-small-its-letters-are-made-for-"
      "the-game-that-keeps-its-saves-there";
  const struct {
    fs::path folder;
    // Of its names, the one too long for a line, if any.
    std::string_view tooLong;
  } cases[] = {
      {"/home/players/saved/games/of/the/family/on/this/computer/velmora", ""},
      {"/home/players/saved-games/of-the-family/on-this-very-computer/velmora", ""},
      {"/home/players/Saved Games (family)/on this computer/of the whole house/velmora", ""},
      {"/home/<b>players</b>/saved/games/of/the/family/on/this/computer/velmora", ""},
      {"/home/players/" + std::string(kTooLong) + "/velmora", kTooLong},
  };
  Driver game({.offline = true});
  PrepareGame({});
  for (const auto& [folder, tooLong] : cases) {
    SCOPED_TRACE(folder.string());
    const Ref<StoreUnusableWindow> window = StoreUnusableWindow::ShowFolderInUse(folder, [] {});
    game.WaitFor(kWindow);
    const std::vector<std::string> lines = FolderLines(game);
    ASSERT_GE(lines.size(), 3u) << "the path should need two lines";
    EXPECT_EQ(lines.front().find('/'), std::string::npos) << lines.front();
    const std::string path = folder.string();
    std::string shown;
    int withinNames = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      shown += lines[i];
      if (i + 1 == lines.size() || lines[i].ends_with('/')) continue;
      ++withinNames;
      // A line that ends within a name ends within the one that no line holds.
      const size_t nameStart = path.rfind('/', shown.size() - 1) + 1;
      const size_t nameEnd = path.find('/', shown.size());
      EXPECT_FALSE(tooLong.empty()) << "a line ends within a name: " << lines[i];
      EXPECT_EQ(path.substr(nameStart, nameEnd - nameStart), tooLong) << lines[i];
    }
    EXPECT_EQ(shown, path);
    EXPECT_EQ(withinNames > 0, !tooLong.empty()) << "the name too long for a line is broken";
    window->OwnNode().Destroy();
    game.WaitForGone(kWindow);
  }
}

using UnwritableFolder = EngineTest;

// A data folder that its user may not write in, and so holds no lock's file from an earlier start: the folder cannot
// be held, nor the game saved there. The program keeps the game out with its window, rather than ending at once.
TEST_F(UnwritableFolder, KeepsTheGameOutWithTheWindowRatherThanEndingTheProgram) {
  constexpr uid_t kNobody = 65534;
  if (getuid() != 0) GTEST_SKIP() << "only root can become a user whom the folder keeps out";
  std::string shared = (fs::path("/tmp") / "velmora-unwritable-XXXXXX").string();
  ASSERT_NE(mkdtemp(shared.data()), nullptr);
  const fs::path place = shared;
  const fs::path folder = place / "saved";
  const fs::path said = place / "said.txt";
  fs::create_directories(folder);
  Files::Write(said, "");
  ASSERT_EQ(chown(said.c_str(), kNobody, kNobody), 0);
  fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const auto asAnotherUser = [&] {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "60"}, said)));
  };
  // It did not start the game.
  EXPECT_EXIT(asAnotherUser(), testing::ExitedWithCode(1), "");
  const std::string output = Files::Read(said);
  EXPECT_THAT(output, testing::HasSubstr(folder.string()));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("cannot start"))) << output;
  fs::remove_all(place);
}

// A first start on a disk with no room left: the device's ids, the first thing written in the folder, cannot be kept,
// nor the store made. The program keeps the game out with its window, as for a folder that it may not write in, rather
// than ending at once with a line on its error output. No engine here: the test forks.
TEST(FullDisk, KeepsTheGameOutWithTheWindowAtTheFirstStart) {
  if (getuid() != 0) GTEST_SKIP() << "only root can make a disk to fill";
  const fs::path disk = TestFolder() / "disk";
  const fs::path folder = disk / "saved";
  const fs::path said = TestFolder() / "said.txt";
  const auto status = StatusOnASmallDiskOfItsOwn(disk, [&] {
    FillTheDisk(disk / "filler");
    return ExitStatus(StartGame({"--offline", "--data", folder.string(), "--frames", "60"}, said));
  });
  if (!status) GTEST_SKIP() << "no disk of its own can be made here";
  // It did not start the game.
  EXPECT_EQ(*status, 1);
  const std::string output = Files::Read(said);
  EXPECT_THAT(output, testing::HasSubstr(folder.string()));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("cannot start"))) << output;
}

}  // namespace
}  // namespace velmora
