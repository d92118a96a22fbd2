#include "drive/monkey.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora {
namespace {

class MonkeyWithSeed : public testing::TestWithParam<int> {};

// A failure repeats with: velmora-drive monkey --seed N
TEST_P(MonkeyWithSeed, BreaksNothing) {
  Driver game({.seed = GetParam()});
  EXPECT_EQ(Monkey(game, GetParam()).Play(10000).value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyWithSeed, testing::Values(1, 2, 3));

// Each run in a process of its own, on a data folder of its own, as two runs of the program would be.
std::string MovesOfARun(int seed, int frames, const std::filesystem::path& folder) {
  const std::filesystem::path moves = folder / "moves";
  const auto run = [&] {
    Driver game({.data = folder / "data", .seed = seed, .serverRemembers = false});
    Monkey monkey(game, seed);
    std::ofstream out(moves);
    monkey.WriteMovesTo(&out);
    monkey.Play(frames);
    out << fmt::format("path {:016x}\n", monkey.PathDigest());
    out.close();
    _exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
  std::ostringstream text;
  text << std::ifstream(moves).rdbuf();
  return text.str();
}

TEST(Monkey, ASeedPlaysTheSameMovesInTheSameFramesEveryTime) {
  constexpr int kFrames = 6000;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / fmt::format("monkey-twice-{}", getpid());
  const std::string first = MovesOfARun(4, kFrames, folder / "first");
  // The machine's clock has moved on by the second run, and its threads run to another pace.
  sleep(2);
  const std::string second = MovesOfARun(4, kFrames, folder / "second");
  std::filesystem::remove_all(folder);
  ASSERT_GT(std::ranges::count(first, '\n'), 50) << first;
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace velmora
