/*
 * Feeds made-up pointer and key events into the input queue and checks what polling, collider
 * listeners and shape queries make of them. Injected events wait until a step takes them, so a
 * test injects, steps and then looks. Listener tests gather what they hear in one string, whose
 * order is part of what they expect.
 */
#include "engine/input/input.h"

#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_listeners.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class InputTest : public EngineTest {
 protected:
  InputTest() {
    camera = Spawn<Camera>();
    camera->OwnNode().SetPosition({0, 0, -10});
    camera->OwnNode().Add<ColliderRaycaster>();
  }

  // A box of one unit that writes what happens to it into `heard`.
  void PutListeningBox(const std::string& name, Vec2 at) {
    const Ref<Node> node = Spawn<BoxCollider2D>(name)->GetNode();
    node->SetPosition(at);
    // Each handler keeps its own joined text, since it runs long after `name` and `what` are gone.
    const auto note = [this, name](const char* what) { return [this, text = name + what] { heard += text; }; };
    const auto listener = node->Add<PointerListener>();
    listener->onEnter += note(":enter ");
    listener->onDown += note(":down ");
    listener->onUp += note(":up ");
    listener->onClick += note(":click ");
    listener->onExit += note(":exit ");
  }

  Vec2 PixelOf(Vec2 world) const { return camera->WorldToScreenPoint(world); }

  std::string Drain() {
    // One step may leave events queued, so it steps until none are pending. Emptying `heard` then
    // lets the next check see only what is new.
    StepUntil([] { return !Input::HasPendingEvents(); });
    return std::exchange(heard, "");
  }

  Ref<Camera> camera;
  std::string heard;
};

// The press and the release are queued together but seen in separate steps, so a quick tap is not
// lost between two frames. The release moves the touch from x 10 to 30, a delta of 20.
TEST_F(InputTest, PollingSeesBothHalvesOfATapThatArrivedAtOnce) {
  Input::InjectPointerDown({10, 20});
  Input::InjectPointerUp({30, 20});
  Step();
  EXPECT_TRUE(Input::MouseWentDown() && Input::IsMouseHeld());
  EXPECT_EQ(Input::MousePosition(), Vec2(10, 20));
  Step();
  EXPECT_TRUE(Input::MouseWentUp() && !Input::IsMouseHeld());
  EXPECT_EQ(Input::Touches()[0].delta, Vec2(20, 0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

// Neither finger is lifted between the passes, so the second presses finger 0 again and must still
// count 2 touches. The mouse follows finger 0.
TEST_F(InputTest, ASecondFingerCountsOnlyWithMultiTouch) {
  for (const bool multiTouch : {false, true}) {
    Input::SetMultiTouchEnabled(multiTouch);
    Input::InjectPointerDown({10, 10}, 0);
    Input::InjectPointerDown({90, 90}, 1);
    Step();
    EXPECT_EQ(Input::TouchCount(), multiTouch ? 2 : 1);
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 10));
  }
}

TEST_F(InputTest, AHeldKeyGoesDownOnceButKeepsTyping) {
  for (const bool first : {true, false}) {
    Input::InjectKeyDown(Key::Escape);
    Step();
    EXPECT_EQ(Input::KeyWentDown(Key::Escape), first);
    EXPECT_EQ(Input::Keystrokes().size(), 1u);
  }
}

TEST_F(InputTest, SendsPointerEventsToColliders) {
  PutListeningBox("a", {0, 0});
  PutListeningBox("b", {2, 0});

  Input::InjectPointerMove(PixelOf({0, 0}));
  EXPECT_EQ(Drain(), "");
  Input::InjectPointerDown(PixelOf({0, 0}));
  // 0.4 is still within the box's half unit, so this is a click. The exit follows because a lifted
  // finger points at nothing.
  Input::InjectPointerUp(PixelOf({0.4f, 0}));
  EXPECT_EQ(Drain(), "a:enter a:down a:up a:click a:exit ");
  Input::InjectPointerDown(PixelOf({0, 0}));
  // The up goes to the box that was pressed, not to the one under the finger, and there is no
  // click.
  Input::InjectPointerUp(PixelOf({2, 0}));
  EXPECT_EQ(Drain(), "a:enter a:down a:exit b:enter a:up b:exit ");
}

TEST_F(InputTest, SwitchingTheEventSystemOffEndsAPressWithoutAClick) {
  PutListeningBox("a", {0, 0});
  const auto system = Spawn<EventSystem>();
  Input::InjectPointerDown(PixelOf({0, 0}));
  Drain();

  system->SetActive(false);
  Input::InjectPointerUp(PixelOf({0, 0}));
  Input::InjectPointerDown(PixelOf({0, 0}));
  // The press on `a` is closed with an up and an exit. The press made while the system was off is
  // dropped, so its later release is silent too.
  EXPECT_EQ(Drain(), "a:up a:exit ");
  system->SetActive(true);
  Input::InjectPointerUp(PixelOf({0, 0}));
  EXPECT_EQ(Drain(), "");
}

TEST_F(InputTest, QueriesFindShapesTopmostFirst) {
  const auto circle = Spawn<CircleCollider2D>("c");
  circle->OwnNode().SetLocalScale(4);
  circle->OwnNode().Add<SpriteRenderer>()->SetSortingOrder(5);
  const auto ring = Spawn<PolygonCollider2D>("r");
  ring->SetPath(0, {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}});
  // The second path is a hole, so the ring is not found at the origin, nor by the box, which lies
  // wholly within the hole.
  ring->SetPath(1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  const auto box = Spawn<BoxCollider2D>("b");
  box->OwnNode().SetLayer(4);
  const auto names = [](const std::vector<Ref<Collider2D>>& found) {
    std::string text;
    for (const auto& collider : found) text += collider->OwnNode().Name();
    return text;
  };

  EXPECT_EQ(names(Colliders2D::OverlapPointAll({0, 0})), "cb");
  EXPECT_EQ(names(Colliders2D::OverlapPointAll({1.5f, 0})), "cr");
  EXPECT_EQ(names(Colliders2D::OverlapPointAll({1.5f, 1.5f})), "r");
  EXPECT_EQ(names(Colliders2D::OverlapPointAll({0, 0}, 1 << 4)), "b");
  // The query reaches in to x = 2.9, past the ring's edge at 3 but short of the circle.
  EXPECT_EQ(names(Colliders2D::OverlapCircleAll({4, 0}, 1.1f)), "r");
  // The box asked about is left out of its own result.
  EXPECT_EQ(names(Colliders2D::OverlapColliderAll(*box)), "c");
}

}  // namespace
}  // namespace velmora
