/*
 * Checks animation clips written as text and the two players that run them, Animator and Figure.
 * The fixture builds a Root with a child Arm and a Lamp component, adds a player while Root is
 * inactive, gives it the parsed clips and then activates Root. The tests step engine time and read
 * back the arm's transform, the lamp's fields and recorded calls, or the figure's events. Arm
 * rests at x 100, the base that dx tracks add to.
 */
#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/timing/time.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Lamp : public Component {
 public:
  // Clip text reaches these fields as tracks and these methods as events. The notes string is left
  // out because the tests read it directly.
  FIELDS(Lamp, color, label, lit);
  METHODS(Lamp, Note, Vanish);

  void Note(const std::string& word, int number) { notes += word + std::to_string(number); }
  void Vanish() { GetNode()->DestroyNow(); }

  Color color;
  std::string label;
  bool lit = false;
  std::string notes;
};

class AnimationTest : public EngineTest {
 protected:
  static constexpr float kNear = 1e-2f;

  AnimationTest() {
    arm->SetLocalPosition({100, 0});
    root->SetActive(false);
  }

  template <class Player>
  Ref<Player> Make(std::string_view clips) {
    const auto player = root->Add<Player>();
    player->SetClips(ClipSet::Parse(clips));
    root->SetActive(true);
    return player;
  }
  float ArmX() const { return arm->LocalPosition().x; }

  // The order matters: arm and lamp are initialised from root, and the constructor body then uses
  // the nodes.
  Ref<Node> root = Node::Create("Root");
  Ref<Node> arm = Node::Create("Arm", root);
  Ref<Lamp> lamp = root->Add<Lamp>();
};

// One animator plays the tracks in turn, so later cases start on an arm that earlier ones moved.
// InQuad at half time gives 0.5 * 0.5 * 40 = 10, added to the rest position 100 and not to where
// the last track left the arm. Keys without a time spread evenly after a timed one, so 0.25=0 10
// 20 30 puts 10 at 0.5. Scale 1,1 3,5 leaves z at 1, and y 3 plus z 1 makes 4. Values that can't
// blend, such as lit and label, hold the last key passed.
TEST_F(AnimationTest, TracksDriveNodesAndFields) {
  const struct {
    std::string_view track;
    std::function<float()> read;
    float halfWay;
  } cases[] = {
      {"Arm:x 0 10", [&] { return ArmX(); }, 5},
      {"Arm:dx InQuad 0 40", [&] { return ArmX(); }, 110},
      {"Arm:x 0.25=0 10 20 30", [&] { return ArmX(); }, 10},
      {"Arm:x Step 1 2", [&] { return ArmX(); }, 1},
      {"Arm:scale 1,1 3,5", [&] { return arm->LocalScale().y + arm->LocalScale().z; }, 4},
      {"Arm:rotation 0 540", [&] { return arm->LocalEulerAngles().z; }, 270},
      {"Arm:active 0=true 0.4=false 1=true", [&] { return arm->ActiveSelf(); }, 0},
      {"alpha 1 0", [&] { return lamp->color.a; }, 0.5f},
      {"Lamp.color #000000 #FF0000", [&] { return lamp->color.r; }, 0.5f},
      {"lit false true", [&] { return lamp->lit; }, 0},
      {"label a 0.3=bbb cc", [&] { return lamp->label.size(); }, 3},
  };
  const auto animator = Make<Animator>("");
  for (const auto& [track, read, halfWay] : cases) {
    animator->SetClips(ClipSet::Parse(fmt::format("[go 1] {}", track)));
    animator->Play("go");
    StepSeconds(0.5);
    EXPECT_NEAR(read(), halfWay, kNear) << track;
  }
}

TEST_F(AnimationTest, TriggersAndEndsMoveBetweenStates) {
  const auto animator = Make<Animator>(
      "[idle default] [push 0.5 on=Tap from=idle then=held] Arm:dx 0 10 [held keep] [back like=push reverse "
      "when=Tired]");
  EXPECT_EQ(animator->CurrentState(), "idle");
  animator->SetTrigger("Tap");
  // Push ends at 0.5 s and hands over to held, whose keep leaves the arm at its last offset.
  StepSeconds(1);
  EXPECT_EQ(animator->CurrentState(), "held");
  EXPECT_EQ(ArmX(), 110);

  // Push takes Tap from idle, so in held it is ignored. It must not linger either, or it would
  // start push once the animator is back in idle below.
  animator->SetTrigger("Tap");
  Step();
  EXPECT_EQ(animator->CurrentState(), "held");
  animator->SetBool("Tired", true);
  // The reversed push has run 0.1 of its 0.5 s, a fifth of the way from 10 down to 0, so the
  // offset is 8.
  StepSeconds(0.1);
  EXPECT_NEAR(ArmX(), 108, kNear);

  animator->SetBool("Tired", false);
  root->SetActive(false);
  root->SetActive(true);
  Step();
  EXPECT_EQ(animator->CurrentState(), "idle");
  EXPECT_EQ(ArmX(), 100);
}

TEST_F(AnimationTest, AFinishedClipLeavesItsNodesToTheCode) {
  const auto animator = Make<Animator>("[slide 0.1 default] Arm:dx -50 0 [rest]");
  StepSeconds(0.2);
  // Slide has ended and no longer writes x, and entering rest does not restore 100, so this value
  // outlives both.
  arm->SetLocalPosition({7, 0});
  Step();
  animator->Play("rest");
  Step();
  EXPECT_EQ(ArmX(), 7);
}

TEST_F(AnimationTest, StartsAtAPhaseWithItsOwnSpeedAndClock) {
  const auto animator = Make<Animator>("[go 2 clip=Going] Arm:x 0 200; @0.5 Note early 1");
  Time::SetTimeScale(0);
  animator->SetUnscaled(true);
  animator->SetSpeed(2);
  // Phase 0.5 of a 2 s clip starts at 1 s, and 0.25 s of real time at speed 2 adds 0.5 s: 1.5 / 2
  // * 200 = 150. The event at 0.5 s lies before the start, so it does not fire.
  animator->Play("go", 0.5f);
  StepSeconds(0.25);
  EXPECT_NEAR(ArmX(), 150, kNear);
  EXPECT_EQ(lamp->notes, "");
  EXPECT_EQ(animator->ClipLength("Going"), 2);
}

TEST_F(AnimationTest, EventsFireOnceALoopAndMayDestroyTheAnimator) {
  const auto animator =
      Make<Animator>("[tick 0.2 loop default] @0 Note a 1; @0.1 Note b 2 [end] @0.1 Vanish; @0.1 Gone");
  // By 0.35 s the 0.2 s loop has passed 0, 0.1, 0.2 and 0.3, which fires both events twice.
  StepSeconds(0.35);
  EXPECT_EQ(lamp->notes, "a1b2a1b2");
  // Vanish destroys the animator's own node while Gone is still due at the same moment, so
  // dispatch has to cope with losing its owner midway.
  animator->Play("end");
  StepSeconds(0.2);
  EXPECT_FALSE(root);
}

TEST_F(AnimationTest, WhatIsMissingOrMalformedIsReported) {
  const auto animator = Make<Animator>("[go 1] Leg:x 0 1; ?Tail:x 0 1");
  animator->Play("run");
  EXPECT_TRUE(TookEngineError("no state \"run\""));
  animator->Play("go");
  Step();
  EXPECT_TRUE(TookEngineError("Leg:x"));

  // Unlike a missing state or node, bad text throws. The cases include a track before its clip, an
  // open bracket, key times running backwards, a repeated clip name and a like= that names no
  // clip.
  for (const char* text : {"x 0 1", "[a", "[a] x 0 1", "[a] x 2=0 1=1", "[a] x", "[a lop]", "[a][a]", "[a like=b]"}) {
    EXPECT_THROW(ClipSet::Parse(text), std::invalid_argument) << text;
  }
}

TEST_F(AnimationTest, AFigureQueuesAnimationsAndChangesSkins) {
  const auto figure =
      Make<Figure>("[wave 0.2] Arm:dx 0 10 [idle 0.2] [bare skin] Arm:active false [lit skin] lit true");
  std::string completed;
  figure->completed += [&](const std::string& name) { completed += name + ' '; };
  figure->Play("wave");
  figure->Queue("idle", true);
  // Wave completes at 0.2 s and the looping idle at 0.4 and 0.6 s. Idle has no track for the arm,
  // so the arm returns to 100 instead of staying at wave's last 110.
  StepSeconds(0.65);
  EXPECT_EQ(completed, "wave idle idle ");
  EXPECT_EQ(ArmX(), 100);

  figure->SetSkin("bare");
  EXPECT_FALSE(arm->ActiveSelf());
  figure->SetSkin("lit");
  EXPECT_TRUE(arm->ActiveSelf() && lamp->lit);
}

TEST_F(AnimationTest, AFigureWearsSeveralSkinsAtOnceUnderANameOfItsOwn) {
  const auto figure = Make<Figure>("[bare skin] Arm:active false [lit skin] lit true [moved skin] Arm:x 30");
  const std::vector<std::string> both = {"lit", "moved"};
  figure->CombineSkins("party", both);
  EXPECT_EQ(figure->Skin(), "party");
  EXPECT_TRUE(lamp->lit);
  EXPECT_EQ(ArmX(), 30);
  // Another skin puts back what the combined one had changed.
  figure->SetSkin("bare");
  EXPECT_FALSE(lamp->lit);
  EXPECT_FALSE(arm->ActiveSelf());
  // The missing skin is reported, but the ones that exist are still worn.
  figure->CombineSkins("broken", std::vector<std::string>{"lit", "missing"});
  EXPECT_TRUE(TookEngineError("no skin \"missing\""));
  EXPECT_TRUE(lamp->lit);
}

TEST_F(AnimationTest, AFigureCanBeDrivenByHand) {
  const auto figure = Make<Figure>("[rub 2] Arm:x 0 20; @0.5 start; @1.5 end");
  std::string events;
  figure->eventFired += [&](const ClipEvent& event) { events += event.name; };
  figure->SetSpeed(0);
  figure->Play("rub");
  // At speed 0 the jump to 1 s is the sole movement. It still fires the event it passes at 0.5 s,
  // once, and not the one at 1.5 s.
  figure->SetTrackTime(1);
  StepSeconds(1);
  EXPECT_EQ(ArmX(), 10);
  EXPECT_EQ(events, "start");
}

}  // namespace
}  // namespace velmora
