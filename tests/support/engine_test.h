#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"

namespace velmora {

// A folder of this process's own, removed when it ends. The game's data folder lies inside it.
const std::filesystem::path& TestFolder();

// Gives the running test a data folder of its own, read afresh: a game started in it knows nothing of the tests that
// ran before it in the same process.
void UseOwnDataFolder();

// Removes, at the test's end, the data folder that UseOwnDataFolder gave it, unless the test failed: what its output
// names there is kept until the process ends.
void LeaveOwnDataFolder(const testing::TestInfo& test);

// A test with a data folder of its own, taken before its members are made.
class OwnDataTest : public testing::Test {
 protected:
  OwnDataTest() { UseOwnDataFolder(); }
};

// Takes the engine errors so far, which would otherwise fail the test, and succeeds if there is at least one and all
// of them contain the text:  EXPECT_TRUE(TookEngineError("no node"));
testing::AssertionResult TookEngineError(std::string_view text);

// An empty scene on a hand-stepped clock, with the engine's components registered.
class EngineTest : public testing::Test {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60;

  EngineTest();
  ~EngineTest() override;

  static void Step(int frames = 1);
  static void StepSeconds(double seconds);
  // False if the condition still does not hold after that long.
  static bool StepUntil(const std::function<bool()>& condition, double limitSeconds = 10);

  // A component on a new root node.
  template <class T>
  static Ref<T> Spawn(std::string name = "Node") {
    return Node::Create(std::move(name))->Add<T>();
  }
};

}  // namespace velmora
