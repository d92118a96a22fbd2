/*
 * Checks buttons, toggles, sliders, scroll views and text fields by touching and typing as a
 * player would. Events go in through the fixture's pointer helpers or straight into the input
 * system, and each test reads the control's value, its callbacks or what is drawn. Scroll tests
 * rely on a drag that stays held until the test lifts it. Fields that are normally named in data
 * are set from text, which lets the tests bind methods and nodes by name.
 */
#include "canvas_fixture.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/text.h"

namespace velmora {
namespace {

// Must return void, since a fatal assertion returns from the function it stands in; it ends this
// helper and not the test.
template <class T>
void SetField(const Ref<T>& component, std::string_view name, std::string_view value) {
  NodeContext context(component->GetNode());
  ASSERT_TRUE(component->Class().fields->SetFromText(component->WholeObject(), name, value, context));
}

class ControlsTest : public CanvasFixture {
 protected:
  // A view of 200 by 200 at the centre, showing the top left of its content.
  Ref<ScrollView> PutScrollView(Node* parent, Vec2 contentSize) {
    const auto view = Put<ScrollView>(parent, "View", {0, 0}, {200, 200});
    const auto viewport = Put<RectTransform>(view->GetNode(), "Viewport", {0, 0}, {200, 200});
    const auto content = Put<RectTransform>(viewport->GetNode(), "Content", {0, 0}, contentSize);
    // Anchored and pivoted at the top left, so the content's y is 0 at the top and grows as the
    // list scrolls down.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    return view;
  }

  // The first move only begins the drag; the content follows the second, by `by`.
  static void Drag(Vec2 by) {
    // The first move covers 20 units in the drag's direction. The pointer stays down, so the
    // caller has to lift it.
    const Vec2 start = Normalized(by) * 20.f;
    Press({0, 0});
    MoveTo(start);
    MoveTo(start + by);
  }

  Ref<TextField> PutFocusedField() {
    const auto field = Put<TextField>(root, "Field", {0, 0}, {300, 60});
    Put<Text>(field->GetNode(), "Text", {0, 0}, {300, 60})->SetAlignment(TextAlignment::Left);
    Put<Text>(field->GetNode(), "Placeholder");
    // The texts were added after the field, so it is switched off and on to be enabled with both
    // in place.
    field->SetEnabled(false);
    field->SetEnabled(true);
    Tap({0, 0});
    return field;
  }

  int clicks = 0;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedOnItAndInteractable) {
  const auto button = Put<Button>(root, "Button");
  Put(button->GetNode(), "Face");
  button->onClick += [&] { ++clicks; };

  Press({0, 0});
  StepSeconds(0.2);
  // A held button shrinks to 0.92 of its size, so 100 becomes 92 around the same middle.
  EXPECT_EQ(DrawnArea(), (Rect{-46, -46, 92, 92}));
  // Still inside the edge at 50, so it clicks; 60 below is outside and doesn't.
  Lift({49, 0});
  StepSeconds(0.2);
  EXPECT_EQ(DrawnArea(), (Rect{-50, -50, 100, 100}));
  EXPECT_EQ(clicks, 1);

  Press({0, 0});
  Lift({60, 0});
  root->Add<CanvasGroup>()->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

struct Window : Component {
  // Destroys the window at once, with the button whose click is still being handled.
  void Close() { OwnNode().DestroyNow(); }
  METHODS(Window, Close);
};

TEST_F(ControlsTest, ButtonCallsAMethodByNameAndSoundsEvenIfThatDestroysIt) {
  const auto window = Put<Window>(root, "Window");
  const auto button = Put<Button>(window->GetNode(), "Button");
  // A name that isn't a method reports an error when the button is tapped.
  SetField(button, "onClick", "Missing");
  Tap({0, 0});
  EXPECT_TRUE(TookEngineError("Missing"));

  Button::SetClickSoundHook([&] { ++clicks; });
  SetField(button, "onClick", "Close");
  Tap({0, 0});
  // The hook is shared by all buttons and captures this test, so it must not outlive it.
  Button::SetClickSoundHook(nullptr);
  EXPECT_FALSE(window);
  // The hook was set after the first tap, so only the closing tap sounds.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  root->Add<ToggleGroup>();
  std::string heard;
  for (const char* name : {"a", "b"}) {
    const auto toggle = Put<Toggle>(root, name, {*name == 'a' ? -100 : 100, 0});
    toggle->onValueChanged += [&heard, name](bool on) { heard += std::string(name) + (on ? "+" : "-"); };
  }
  // The third tap is on the toggle that is already on; it stays on and reports nothing.
  for (const float x : {-100, 100, 100}) Tap({x, 0});
  EXPECT_EQ(heard, "a+a-b+");
}

TEST_F(ControlsTest, SliderFollowsTheFingerInWholeSteps) {
  const auto slider = Put<Slider>(root, "Slider", {0, 0}, {400, 40});
  slider->SetFillRect(Put<RectTransform>(slider->GetNode(), "Fill", {0, 0}, {0, 40}));
  slider->SetMaxValue(4);
  slider->SetWholeNumbers(true);

  // 110 of 400 units along a range of 4 is 1.1, which rounds to 1 and fills a quarter, 100.
  Press({-90, 0});
  EXPECT_EQ(slider->Value(), 1);
  EXPECT_FLOAT_EQ(slider->FillRect()->Width(), 100);
  // Past the end and off the slider, the held finger still sets the value, kept to the maximum.
  MoveTo({300, 200});
  EXPECT_EQ(slider->Value(), 4);
}

TEST_F(ControlsTest, DraggingAListCoastsAndCancelsTheClickOfItsButton) {
  const auto view = PutScrollView(root, {200, 5000});
  Put<Button>(view->Content()->GetNode(), "Button", {0, 0}, {200, 5000})->onClick += [&] { ++clicks; };
  Vec2 reported(0);
  view->onValueChanged += [&](Vec2 position) { reported = position; };

  Drag({0, 48});
  // The list can scroll 5000 - 200 = 4800, so 48 is a hundredth, counted down from 1 at the top.
  EXPECT_NEAR(reported.y, 0.99f, 1e-4f);
  Lift({0, 68});
  ASSERT_TRUE(StepUntil([&] { return view->Velocity() == Vec2(0); }));
  EXPECT_GT(view->Content()->AnchoredPosition().y, 200);
  EXPECT_EQ(clicks, 0);

  // A move of 5 is too short to begin a drag, so this one still clicks.
  Press({0, 0});
  Lift({0, 5});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ListSpringsBackOrStopsAtItsEnd) {
  const auto view = PutScrollView(root, {200, 600});
  const auto offset = [&] { return view->Content()->AnchoredPosition().y; };
  Drag({0, -100});
  // Pulled past its top the list gives way, but by less than the finger moved.
  EXPECT_LT(offset(), -10);
  EXPECT_GT(offset(), -100);
  Lift({0, -120});
  StepSeconds(1.5);
  EXPECT_NEAR(offset(), 0, 0.1f);

  view->SetMovement(ScrollMovement::Clamped);
  view->SetVelocity({0, 5000});
  StepSeconds(0.5);
  // The list stops at its end, 600 - 200 = 400, whatever speed is left.
  EXPECT_NEAR(offset(), 400, 0.1f);

  // The wheel goes to what lies under the pointer, so the pointer is moved over the list first.
  Input::InjectPointerMove(Vec2(kHalfScreen));
  Input::InjectWheel({0, 100});
  Step();
  EXPECT_NEAR(offset(), 0, 0.1f);
}

TEST_F(ControlsTest, SidewaysListLeavesAnUpwardDragToTheListAroundIt) {
  const auto outer = PutScrollView(root, {200, 400});
  const auto inner = PutScrollView(outer->Content()->GetNode(), {600, 200});
  // Puts the inner list in the upper half of the outer content, the half in view.
  inner->GetRect()->SetAnchoredY(100);
  inner->SetHorizontal(true);
  inner->SetVertical(false);

  Drag({0, 50});
  // The outer list can scroll 200, so 50 leaves 0.75; the inner one can scroll 400 sideways, so
  // 100 gives 0.25.
  EXPECT_NEAR(outer->VerticalNormalizedPosition(), 0.75f, 1e-3f);
  Lift({0, 70});
  Drag({-100, 0});
  EXPECT_NEAR(inner->HorizontalNormalizedPosition(), 0.25f, 1e-3f);
}

TEST_F(ControlsTest, ScrollbarAndListFollowEachOther) {
  const auto view = PutScrollView(root, {200, 800});
  const auto bar = Put<Scrollbar>(root, "Bar", {200, 0}, {20, 200});
  bar->SetDirection(TrackDirection::BottomToTop);
  // The bar is named while the view is off, so that the view finds it when enabled again.
  view->SetEnabled(false);
  SetField(view, "verticalBar", "../Bar");
  view->SetEnabled(true);
  Step();
  EXPECT_FLOAT_EQ(bar->Value(), 1);
  EXPECT_FLOAT_EQ(bar->HandleSize(), 0.25f);

  // The bar's middle means half of the 600 that the list can scroll.
  Tap({200, 0});
  EXPECT_NEAR(view->Content()->AnchoredPosition().y, 300, 0.1f);
}

TEST_F(ControlsTest, TextFieldEditsWithinItsLimitAndFilter) {
  const auto field = PutFocusedField();
  field->SetCharacterLimit(6);
  field->SetCharacterFilter([](char32_t character) { return character <= 0xFFFF; });
  const auto press = [](Key key, KeyModifiers modifiers = {}) {
    Input::InjectKeyPress(key, modifiers);
    Step();
  };

  // The filter refuses the emoji, which lies above 0xFFFF, and the line break is dropped too.
  // Three characters are left.
  Input::InjectText("añ😀\nя");
  press(Key::Left);
  EXPECT_EQ(field->GetText(), "añя");
  EXPECT_FALSE(field->Placeholder()->ActiveSelf());

  press(Key::Home, {.shift = true});
  press(Key::X, {.control = true});
  EXPECT_EQ(field->GetText(), "я");
  // Each paste adds two characters to the one left. After two there are five, so the third has
  // room only for its first.
  for (int i = 0; i < 3; ++i) press(Key::V, {.control = true});
  EXPECT_EQ(field->GetText(), "añañaя");

  press(Key::A, {.control = true});
  press(Key::Backspace);
  EXPECT_TRUE(field->Placeholder()->ActiveSelf());
}

TEST_F(ControlsTest, TextFieldShowsComposedTextAndEndsOnATapElsewhere) {
  const auto field = PutFocusedField();
  std::string ended;
  field->onEndEdit += [&](const std::string& text) { ended = text; };

  Input::InjectComposition("にほ");
  Step();
  // Text being composed is shown in the label but isn't part of the field's text until it is
  // entered.
  EXPECT_EQ(field->Label()->GetText(), "にほ");
  EXPECT_EQ(field->GetText(), "");
  Input::InjectText("日本");
  Step();

  // One unit inside the left edge, which puts the caret before the first character.
  Tap({-149, 0});
  EXPECT_EQ(field->Editor().Caret(), 0u);
  Tap({0, 300});
  EXPECT_EQ(ended, "日本");
  EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace velmora
