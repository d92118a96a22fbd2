#include "drive/stall_watch.h"

#include <gtest/gtest.h>

#include "drive/driver.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "support/engine_test.h"
#include "ui/windows/ui_root.h"

// Every frame of a driven game is watched for a stall that a player could not end: it fails the test as an engine
// error.
namespace velmora {
namespace {

// Off for nine frames in ten passes the limit a while after it.
constexpr double kPastTheLimit = 1.5 * StallWatch::kLongestInputOffSeconds;

class Stalls : public EngineTest {
 protected:
  Stalls() { game.EnterLobby(); }

  static void SetInput(bool on) { UIRoot::Instance().SetEnableEventSystem(on); }

  Driver game;
};

TEST_F(Stalls, InputSwitchedOffWithNothingOnTheScreenFailsEvenWhenItBlinksBackOn) {
  for (const int framesOn : {0, 2}) {
    int frame = 0;
    game.AfterEachFrame([&] { SetInput(++frame % 20 < framesOn); });
    game.Wait(kPastTheLimit);
    game.AfterEachFrame({});
    SetInput(true);
    EXPECT_TRUE(TookEngineError("input has been switched off")) << framesOn << " frames on in every twenty";
    // A second back on ends the stall, and a short one is none.
    game.Wait(StallWatch::kInputBackSeconds);
    SetInput(false);
    game.Wait(StallWatch::kLongestInputOffSeconds / 2);
    SetInput(true);
    game.Wait(StallWatch::kInputBackSeconds);
    EXPECT_TRUE(EngineErrors::Take().empty());
  }
}

TEST_F(Stalls, AFrameWhoseWorkGrowsWithoutEndFails) {
  const Ref<Node> heap = Node::Create("Heap");
  game.AfterEachFrame([&] { Node::Create("Left", heap.Get()); });
  game.Wait(StallWatch::kRisingCounts * StallWatch::kSecondsBetweenCounts + 1);
  game.AfterEachFrame({});
  EXPECT_TRUE(TookEngineError("nodes from"));
  // Play that settles is not growth.
  game.Wait(StallWatch::kRisingCounts * StallWatch::kSecondsBetweenCounts);
  EXPECT_TRUE(EngineErrors::Take().empty());
}

}  // namespace
}  // namespace velmora
