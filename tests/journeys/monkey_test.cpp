#include "drive/monkey.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class MonkeyWithSeed : public testing::TestWithParam<int> {};

// A failure repeats with: velmora-drive monkey --seed N
TEST_P(MonkeyWithSeed, BreaksNothing) {
  Driver game({.seed = GetParam()});
  EXPECT_EQ(Monkey(game, GetParam()).Play(10000).value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyWithSeed, testing::Values(1, 2, 3));

}  // namespace
}  // namespace velmora
