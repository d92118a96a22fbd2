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

// In German, whose words are the longest.
TEST_P(Window, OpensWithoutBlemish) {
  Driver game({.locale = "de"});
  Gallery::Whole().Named(GetParam()).Stage(game);
  EXPECT_EQ(FindBlemishes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Gallery, Window, testing::ValuesIn(ExhibitNames()));

}  // namespace
}  // namespace velmora
