#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/modes.h"
#include "engine/core/wiring.h"
#include "main/wiring.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

class Wiring : public EngineTest {};

// An inert port or an empty slot is a caller whose feature never answers: the wired game leaves none.
TEST_F(Wiring, TheWiredGameLeavesNoPortInertAndNoSlotEmpty) {
  WireGame();
  EXPECT_THAT(Socket::Unwired(), testing::IsEmpty());
}

// A game built without one of the modes lists its slot as it lists an unwired port, and asking it meets the inert face.
TEST_F(Wiring, AModeLeftUnregisteredIsListedAsUnwiredAndAnswersInertly) {
  WireGame();
  const KeptSlots keptModes(modes);
  modes.Empty("Screw");
  EXPECT_THAT(Socket::Unwired(), testing::ElementsAre("Modes/Screw"));
  EXPECT_FALSE(IsRegistered(GameMode::Screw));
  EXPECT_EQ(ModeOf(GameMode::Screw).OwnLives(), nullptr);
}

}  // namespace
}  // namespace velmora
