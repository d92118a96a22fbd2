#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/wiring.h"
#include "main/wiring.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Wiring : public EngineTest {};

// An inert port or an empty slot is a caller whose feature never answers: the wired game leaves none.
TEST_F(Wiring, TheWiredGameLeavesNoPortInertAndNoSlotEmpty) {
  WireGame();
  EXPECT_THAT(Socket::Unwired(), testing::IsEmpty());
}

}  // namespace
}  // namespace velmora
