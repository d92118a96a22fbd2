#include "gallery/pages.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "drive/gallery/gallery.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "support/engine_test.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

const char* ResultsFolder() {
  const char* folder = std::getenv("VELMORA_PAGE_RESULTS");
  return folder && *folder ? folder : nullptr;
}

// A batch that names a start (VELMORA_PAGE_START, "LOCALE/SETTING") runs only the tests whose first page starts so,
// and all their pages: the batches of a list of one screen start the game once each, where one batch would start it
// anew at each change of language or setting.
const char* OwnStart() {
  const char* start = ResultsFolder() ? std::getenv("VELMORA_PAGE_START") : nullptr;
  return start && *start ? start : nullptr;
}

std::string StartOf(const DriveOptions& options, Exhibit::Setting setting) {
  constexpr const char* kSettings[] = {"Unstarted", "Interface", "Lobby"};
  return fmt::format("{}/{}", options.locale, kSettings[static_cast<int>(setting)]);
}

fs::path ResultOf(const testing::TestInfo& test) {
  return fs::path(ResultsFolder()) / fmt::format("{}.{}.txt", test.test_suite_name(), test.name());
}

// Whether the running test has checked a page in this process, or left its pages to the batch of another start.
struct TestInBatch {
  bool checked = false;
  bool leftToAnother = false;
};

TestInBatch& Running() {
  static TestInBatch running;
  return running;
}

// What tells a file that a page's process changed from one that it left alone.
struct Stamp {
  ino_t inode = 0;
  off_t size = 0;
  timespec changed{};

  static std::optional<Stamp> Of(const fs::path& file) {
    struct stat status{};
    if (lstat(file.c_str(), &status) != 0) return std::nullopt;
    return Stamp{status.st_ino, status.st_size, status.st_mtim};
  }

  bool operator==(const Stamp& other) const {
    return inode == other.inode && size == other.size && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

// A game brought to a setting and held, with a copy of its data folder as it was then.
struct Start {
  std::tuple<int, int, std::string, Exhibit::Setting> key;
  std::unique_ptr<Driver> game;
  fs::path folder, copy;
  std::map<fs::path, Stamp> files;
  std::vector<std::string> errors;

  ~Start() {
    if (!game) return;
    Files::SetDataFolder(folder);
    game.reset();
  }

  // Puts back what the last page's process changed in the data folder, and takes away what it added.
  void RestoreFolder() {
    std::vector<fs::path> added;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path relative = entry.path().lexically_relative(folder);
      if (!files.contains(relative) && !fs::is_directory(copy / relative)) added.push_back(entry.path());
    }
    for (const fs::path& path : added) fs::remove_all(path);
    for (auto& [relative, stamp] : files) {
      const fs::path live = folder / relative;
      if (Stamp::Of(live) == stamp) continue;
      fs::create_directories(live.parent_path());
      fs::remove(live);
      fs::copy_file(copy / relative, live);
      stamp = *Stamp::Of(live);
    }
  }
};

std::unique_ptr<Start>& Kept() {
  static std::unique_ptr<Start> kept;
  return kept;
}

Start& StartFor(const DriveOptions& options, Exhibit::Setting setting) {
  static int starts = 0;
  std::unique_ptr<Start>& kept = Kept();
  const auto key = std::tuple(options.width, options.height, options.locale, setting);
  if (kept && kept->key == key) return *kept;
  kept.reset();

  auto start = std::make_unique<Start>();
  start->key = key;
  start->folder = TestFolder() / fmt::format("start-{}", ++starts);
  start->copy = TestFolder() / fmt::format("start-{}-copy", starts);
  Preferences::Close();
  Files::SetDataFolder(start->folder);
  start->game = std::make_unique<Driver>(options);
  Exhibit::Reach(setting, *start->game);
  start->game->Hold();
  start->errors = EngineErrors::Take();

  fs::create_directories(start->folder);
  fs::copy(start->folder, start->copy, fs::copy_options::recursive);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(start->folder)) {
    if (!entry.is_directory()) start->files[entry.path().lexically_relative(start->folder)] = *Stamp::Of(entry.path());
  }
  kept = std::move(start);
  return *kept;
}

// The leak check at a page's exit asks the symbolizer where each block that it finds was made, if only to tell the
// font libraries' known blocks from the page's own, and starts the symbolizer the first time that it does. Started
// here before the first page, once, it is the pages' own as the rest of this process is: each would otherwise fork
// itself to start one and have it read the checker's line tables anew. The pages run one at a time, so none of them
// asks it while another waits for an answer.
void StartTheSymbolizer() {
#if __has_feature(address_sanitizer)
  [[maybe_unused]] static const bool started = [] {
    const auto block = std::make_unique<int>(0);
    void* made[1] = {};
    int thread = 0;
    char where[256];
    if (__asan_get_alloc_stack(block.get(), made, 1, &thread) == 1) {
      __sanitizer_symbolize_pc(made[0], "%f", where, sizeof where);
    }
    return true;
  }();
#endif
}

// The part results of a page, sent from its process to the one that forked it.
void Send(int pipe, const testing::TestPartResultArray& parts) {
  std::string message;
  for (int i = 0; i < parts.size(); ++i) {
    const testing::TestPartResult& part = parts.GetTestPartResult(i);
    const std::string file = part.file_name() ? part.file_name() : "";
    message += fmt::format("{} {} {} {}\n{}{}", static_cast<int>(part.type()), part.line_number(), file.size(),
                           std::string_view(part.message()).size(), file, part.message());
  }
  for (size_t sent = 0; sent < message.size();) {
    const ssize_t written = write(pipe, message.data() + sent, message.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    sent += static_cast<size_t>(written);
  }
}

struct Part {
  testing::TestPartResult::Type type;
  int line;
  std::string file, message;
};

std::vector<Part> Receive(int pipe) {
  std::string bytes;
  char buffer[1 << 14];
  for (ssize_t count = 0; (count = read(pipe, buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    bytes.append(buffer, static_cast<size_t>(count));
  }
  std::vector<Part> parts;
  for (size_t at = 0; at < bytes.size();) {
    int type = 0, line = 0;
    size_t fileSize = 0, messageSize = 0;
    int used = 0;
    if (std::sscanf(bytes.c_str() + at, "%d %d %zu %zu\n%n", &type, &line, &fileSize, &messageSize, &used) != 4 ||
        at + used + fileSize + messageSize > bytes.size()) {
      parts.push_back({testing::TestPartResult::kNonFatalFailure, 0, "", "the page's process sent a broken result"});
      break;
    }
    at += used;
    parts.push_back({static_cast<testing::TestPartResult::Type>(type), line, bytes.substr(at, fileSize),
                     bytes.substr(at + fileSize, messageSize)});
    at += fileSize + messageSize;
  }
  return parts;
}

[[noreturn]] void CheckInThisProcess(int pipe, const fs::path& output, const std::function<void(Driver&)>& complete,
                                     const std::function<void(Driver&)>& check) {
  const int written = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (written >= 0) {
    dup2(written, STDOUT_FILENO);
    dup2(written, STDERR_FILENO);
    close(written);
  }
  testing::TestPartResultArray parts;
  {
    // This thread's own, which a test may have set, comes before the one of every thread.
    const testing::ScopedFakeTestPartResultReporter everyThreads(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &parts);
    const testing::ScopedFakeTestPartResultReporter thisThreads(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
    Driver& game = *Kept()->game;
    try {
      game.Resume();
      complete(game);
      check(game);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "C++ exception with description \"" << error.what() << "\" thrown in the test body.";
    }
    Kept()->game.reset();
    for (const std::string& error : EngineErrors::Take()) ADD_FAILURE() << "engine error: " << error;
  }
  Send(pipe, parts);
  close(pipe);
  std::fflush(nullptr);
  // The leak check runs at the exit, as it would for a page alone.
  std::exit(0);
}

// Completes the page and checks it in a process forked from the held start of its setting.
void CheckForked(Exhibit::Setting setting, const std::function<void(Driver&)>& complete, const DriveOptions& options,
                 const std::function<void(Driver&)>& check) {
  Start& start = StartFor(options, setting);
  for (const std::string& error : start.errors) ADD_FAILURE() << "engine error: " << error;
  Files::SetDataFolder(start.folder);
  start.RestoreFolder();
  const fs::path output = TestFolder() / "page-output";
  StartTheSymbolizer();

  int pipe[2];
  ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0) << std::strerror(errno);
  std::fflush(nullptr);
  std::cout.flush();
  const pid_t page = fork();
  ASSERT_GE(page, 0) << std::strerror(errno);
  if (page == 0) {
    close(pipe[0]);
    CheckInThisProcess(pipe[1], output, complete, check);
  }
  close(pipe[1]);
  const std::vector<Part> parts = Receive(pipe[0]);
  close(pipe[0]);
  int status = 0;
  while (waitpid(page, &status, 0) < 0 && errno == EINTR) {
  }

  std::string skip;
  bool skipped = false;
  for (const Part& part : parts) {
    if (part.type == testing::TestPartResult::kSkip) {
      skipped = true;
      skip = part.message;
    } else if (part.type != testing::TestPartResult::kSuccess) {
      ADD_FAILURE_AT(part.file.c_str(), part.line) << part.message;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    constexpr size_t kMostShown = 1 << 15;
    const std::string said = Files::TryRead(output).value_or("");
    ADD_FAILURE() << "the page's process "
                  << (WIFSIGNALED(status) ? fmt::format("was ended by signal {}", WTERMSIG(status))
                                          : fmt::format("ended with status {}", WEXITSTATUS(status)))
                  << ":\n"
                  << (said.size() > kMostShown ? said.substr(said.size() - kMostShown) : said);
  }
  if (skipped && !testing::Test::HasFailure()) GTEST_SKIP() << skip;
}

// Whether this process checks the running test's page of this start, and if so clears the way for its result.
bool ChecksHere(const DriveOptions& options, Exhibit::Setting setting) {
  // A test's pages are all checked in the batch of its first page's start.
  TestInBatch& running = Running();
  if (running.leftToAnother || (!running.checked && OwnStart() && StartOf(options, setting) != OwnStart())) {
    running.leftToAnother = true;
    return false;
  }
  if (!running.checked && OwnStart()) {
    std::error_code ignored;
    fs::remove(ResultOf(*testing::UnitTest::GetInstance()->current_test_info()), ignored);
  }
  running.checked = true;
  return true;
}

// Writes each test's outcome to a file of its own below the results folder, for ctest to read as that test's. It
// listens in every run, since it also tells CheckPage when a test starts.
class PageResults : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    Running() = {};
    // Where batches of several starts run the same tests, a result is removed by the one that checks its pages.
    if (!ResultsFolder() || OwnStart()) return;
    std::error_code ignored;
    fs::remove(ResultOf(test), ignored);
  }

  void OnTestEnd(const testing::TestInfo& test) override {
    if (!ResultsFolder() || (Running().leftToAnother && !Running().checked)) return;
    const testing::TestResult& result = *test.result();
    std::string text = result.Failed() ? "failed\n" : result.Skipped() ? "skipped\n" : "passed\n";
    for (int i = 0; i < result.total_part_count(); ++i) {
      const testing::TestPartResult& part = result.GetTestPartResult(i);
      text += fmt::format("{}:{}: {}\n", part.file_name() ? part.file_name() : "", part.line_number(), part.message());
    }
    const fs::path file = ResultOf(test);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

// The last start is let go while the program still runs whole.
class LetGoOfTheLastStart : public testing::Environment {
  void TearDown() override { LetGoOfTheHeldGame(); }
};

[[maybe_unused]] const bool kListening = [] {
  // Added before the program's own listeners, it hears of a test's end after them, and so of their failures too.
  testing::UnitTest::GetInstance()->listeners().Append(new PageResults);
  if (!ResultsFolder()) return false;
  testing::AddGlobalTestEnvironment(new LetGoOfTheLastStart);
  return true;
}();

}  // namespace

void LetGoOfTheHeldGame() { Kept().reset(); }

void CheckPage(const std::string& exhibit, const DriveOptions& options, const std::function<void(Driver&)>& check) {
  const Exhibit& shown = Gallery::Whole().Named(exhibit);
  if (ResultsFolder()) {
    if (ChecksHere(options, shown.setting)) {
      CheckForked(shown.setting, [&](Driver& game) { shown.Complete(game); }, options, check);
    }
    return;
  }
  Driver game(options);
  shown.Stage(game);
  check(game);
}

void CheckFrom(Exhibit::Setting setting, const DriveOptions& options, const std::function<void(Driver&)>& check) {
  if (ResultsFolder()) {
    if (ChecksHere(options, setting)) CheckForked(setting, [](Driver&) {}, options, check);
    return;
  }
  Driver game(options);
  Exhibit::Reach(setting, game);
  check(game);
}

}  // namespace velmora
