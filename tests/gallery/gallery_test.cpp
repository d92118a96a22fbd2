#include "drive/gallery/gallery.h"

#include <gtest/gtest.h>

#include "drive/blemishes.h"

namespace velmora {
namespace {

std::vector<std::string> ExhibitNames() {
  std::vector<std::string> names;
  for (const Exhibit& exhibit : Gallery::Whole().Exhibits()) names.push_back(exhibit.name);
  return names;
}

class Window : public testing::TestWithParam<std::string> {};

std::vector<std::string> BlemishesOf(const std::string& exhibit, DriveOptions options) {
  Driver game(options);
  Gallery::Whole().Named(exhibit).Stage(game);
  return FindBlemishes();
}

// In German, whose words are the longest.
TEST_P(Window, OpensWithoutBlemish) {
  EXPECT_EQ(BlemishesOf(GetParam(), {.locale = "de"}), std::vector<std::string>{});
}

// At 3:4 the screen is shortest for its width, and a tablet has windows of its own.
TEST_P(Window, OpensWithoutBlemishOnATablet) {
  EXPECT_EQ(BlemishesOf(GetParam(), {.width = 1024, .height = 1366, .locale = "de"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Gallery, Window, testing::ValuesIn(ExhibitNames()));

}  // namespace
}  // namespace velmora
