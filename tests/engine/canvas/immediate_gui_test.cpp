/*
 * Exercises the immediate-mode GUI at two levels: an ImmediateGui run directly on one hand-made
 * event, then a GuiSurface on a canvas driven by taps, text and keys. In the direct tests a
 * handler draws the controls and copies rectangles out through LastRect, and the checks read what
 * its last call left behind. In the surface tests the fixture holds the values that the controls
 * show and change, so input must be followed by Step before a check can see its effect.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas_fixture.h"
#include "engine/immediate/gui_surface.h"

namespace velmora {
namespace {

constexpr Vec2 kArea{600, 400};

TEST(ImmediateGui, RowsShareOutTheirWidthAndAScrollViewReachesTheBottom) {
  ImmediateGui gui;
  Rect label, button, field, below, scroll;
  const auto handler = [&](ImmediateGui& g) {
    g.BeginHorizontal();
    g.Label("Name", nullptr, 100);
    label = g.LastRect();
    g.FlexibleSpace();
    g.Button("OK", nullptr, 80);
    button = g.LastRect();
    g.EndHorizontal();
    g.BeginHorizontal();
    g.Label("Value", nullptr, 100);
    g.TextField("x");
    field = g.LastRect();
    g.EndHorizontal();
    g.Space(10);
    g.Label("Below");
    below = g.LastRect();
    // Starts from zero on each call of the handler, so nothing here is ever scrolled.
    Vec2 position{0};
    g.BeginScrollView(position);
    g.Label("inside");
    scroll = g.LastRect();
    g.EndScrollView();
  };
  gui.Run(handler, {.type = GuiEventType::Repaint}, kArea);
  const float line = gui.skin.label.LineHeight();
  EXPECT_EQ(label, (Rect{0, 0, 100, line}));
  // With an area 600 wide, the button starts at 520 and the flexible space takes the 420 between
  // it and the label.
  EXPECT_EQ(button, (Rect{kArea.x - 80, 0, 80, line})) << "pushed to the end by the flexible space";
  EXPECT_EQ(field, (Rect{100, line, kArea.x - 100, line})) << "a field takes what the row has left";
  EXPECT_EQ(below.y, 2 * line + 10);
  EXPECT_EQ(scroll.y, 3 * line + 10);
  // Four labels were drawn as well, so labels do not count as controls.
  EXPECT_EQ(gui.LastControlCount(), 2);
}

TEST(ImmediateGui, AControlThatTheLayoutDidNotForeseeIsPlacedNowhereAndTheRestStillFindTheirPlaces) {
  ImmediateGui gui;
  bool extra = false;
  Rect after;
  const auto handler = [&](ImmediateGui& g) {
    g.BeginVertical();
    // The layout pass skips this label, so the repaint meets a control for which no place was
    // reserved.
    if (extra && g.EventType() != GuiEventType::Layout) g.Label("surprise");
    g.EndVertical();
    g.Label("after");
    after = g.LastRect();
  };
  gui.Run(handler, {.type = GuiEventType::Repaint}, kArea);
  // The place found without the extra label, which the second run must find again.
  const Rect expected = after;
  extra = true;
  gui.Run(handler, {.type = GuiEventType::Repaint}, kArea);
  EXPECT_EQ(after, expected);
}

TEST(ImmediateGui, AScrollViewFollowsTheWheelWithinItsContent) {
  ImmediateGui gui;
  Vec2 position{0};
  const auto handler = [&](ImmediateGui& g) {
    g.BeginScrollView(position);
    for (int row = 0; row < 100; ++row) g.Label("row");
    g.EndScrollView();
  };
  const float content = 100 * gui.skin.label.LineHeight();
  // A negative wheel step moves the content on, so the position grows.
  gui.Run(handler, {.type = GuiEventType::Wheel, .position = {10, 10}, .delta = {0, -2}}, kArea);
  EXPECT_GT(position.y, 0);
  gui.Run(handler, {.type = GuiEventType::Wheel, .position = {10, 10}, .delta = {0, -1000}}, kArea);
  EXPECT_NEAR(position.y, content - kArea.y, 0.01f) << "no further than the last row";
  gui.Run(handler, {.type = GuiEventType::Wheel, .position = {10, 10}, .delta = {0, 1000}}, kArea);
  EXPECT_EQ(position.y, 0);
}

class GuiSurfaceTest : public CanvasFixture {
 protected:
  GuiSurfaceTest() {
    surface = Put<GuiSurface>(root.Get(), "Gui", Vec2(0), Vec2(600, 400));
    // Each control takes one line, stacked from the top: the button, the field, the toggle. The
    // tests therefore tap at 0.5, 1.5 and 2.5 lines.
    surface->onGui = [this](ImmediateGui& gui) {
      if (gui.Button("Press", nullptr, 200)) ++clicks;
      text = gui.TextField(text, nullptr, 300);
      on = gui.Toggle(on, "On");
    };
    Step();
  }

  // From the surface's top left corner.
  static Vec2 At(float x, float y) { return {x - 300, 200 - y}; }

  Ref<GuiSurface> surface;
  int clicks = 0;
  std::string text;
  bool on = false;
};

TEST_F(GuiSurfaceTest, ButtonsFieldsAndTogglesAnswerRealTaps) {
  const float line = surface->Gui().skin.button.LineHeight();
  Tap(At(100, line / 2));
  Step(3);
  EXPECT_EQ(clicks, 1);
  Press(At(100, line / 2));
  Step();
  // The button is 200 wide, so 500 lies well outside it on the same line.
  Lift(At(500, line / 2));
  Step(2);
  EXPECT_EQ(clicks, 1) << "released away from the button";

  Tap(At(100, line * 1.5f));
  Step(2);
  Input::InjectText("Ui");  // Replaces the chosen text.
  Step();
  Input::InjectText("Mé");
  Step();
  // Takes away the whole é, though it is two bytes in UTF-8.
  Input::InjectKeyPress(Key::Backspace);
  Step(2);
  EXPECT_EQ(text, "UiM");
  Input::InjectKeyPress(Key::Enter);
  Step(2);
  Input::InjectText("x");
  Step(2);
  EXPECT_EQ(text, "UiM") << "Enter let go of the keyboard";

  Tap(At(20, line * 2.5f));
  Step(3);
  EXPECT_TRUE(on);
  EXPECT_FALSE(DrawnArea().Empty());
}

}  // namespace
}  // namespace velmora
