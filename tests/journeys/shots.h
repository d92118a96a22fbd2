#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "drive/driver.h"

namespace velmora {

// A picture of the moment, named after the test, when VELMORA_JOURNEY_SHOTS names a folder for them; nothing otherwise.
inline void JourneyShot(Driver& game, std::string_view moment) {
  const char* folder = std::getenv("VELMORA_JOURNEY_SHOTS");
  if (!folder) return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::create_directories(folder);
  game.Shot(std::filesystem::path(folder) / fmt::format("{}-{}.png", test ? test->name() : "journey", moment));
}

}  // namespace velmora
