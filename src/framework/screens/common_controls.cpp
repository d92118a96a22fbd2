/*
 * Helpers for canvas controls: they hook up buttons, test whether the pointer is over the
 * interface, animate a slider and scroll views to a chosen item. The horizontal scroll works out a
 * normalized position from the target's rectangle, while the vertical one moves the content node
 * itself to a row computed from the grid.
 */
#include "framework/screens/common_controls.h"

#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/core/numbers.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/scene/node_extensions.h"

namespace velmora::CommonUtils {

void BindButtonListener(Node* parent, const Action<>& listener, std::string_view findKey) {
  if (!parent) return;
  // An empty key means the button on the parent itself; a key goes through Find, which warns when
  // it leads nowhere.
  const Ref<Button> button = findKey.empty() ? parent->Get<Button>() : Find<Button>(parent, findKey);
  if (button) button->onClick += listener;
}

bool IsTouchUGUI() {
  // Asks about the first touch only, and about pointer 0 when there is none.
  return EventSystem::IsPointerOverObject(Input::Touches().empty() ? 0 : Input::Touches()[0].fingerId);
}

Routine DoProgressJump(Ref<Slider> slider, float from, float to, float time, Action<> finshCallBack) {
  for (float elapsed = 0; elapsed < time;) {
    elapsed = MoveTowards(elapsed, time, Time::DeltaTime());
    slider->SetValue(from + (to - from) * elapsed / time);
    co_await NextFrame();
  }
  // Sets the end value even when a time of 0 or less has skipped the loop.
  slider->SetValue(to);
  finshCallBack();
}

float CalculateHorizontalNormalizedPosition(ScrollView* scrollView, RectTransform* target, float alignment) {
  const Ref<RectTransform> content = scrollView->Content();
  const float viewWidth = scrollView->GetRect()->Width();
  const float travel = content->Width() - viewWidth;
  // Content as wide as the view has nowhere to scroll, and would divide by zero below.
  if (travel == 0) return 0;

  const Rect area = target->LocalRect();
  const Vec3 aim = target->OwnNode().TransformPoint({area.x + alignment * area.width, area.Center().y});
  // Passing through world space lets the target sit at any depth below the content. With content
  // 1000 wide, a view of 400 and the aim at x = 500, (500 - 200) / 600 gives 0.5.
  return Clamp01((content->OwnNode().InverseTransformPoint(aim).x - viewWidth / 2) / travel);
}

void HorizontallyAlign(ScrollView* scrollView, RectTransform* target, float alignment) {
  scrollView->SetHorizontalNormalizedPosition(CalculateHorizontalNormalizedPosition(scrollView, target, alignment));
}

void ScrollVertically2Index(int index, int cellCount, ScrollView* scrollView, Node* content, float viewportHeight,
                            int colsPerRow, int scrollFrames) {
  constexpr float kFramesPerSecond = 60;

  const Ref<GridLayout> grid = content->Require<GridLayout>();
  const float pitch = grid->cell.y + grid->spacing.y;
  const int columns = std::max(colsPerRow, 1);
  // Rounds up, so that 10 cells in 3 columns make 4 rows.
  const int rows = (cellCount + columns - 1) / columns;
  // Stops at the row that still fills the view: with 4 rows and room for 3, index 9 lies in row 3
  // but scrolls to row 1. The outer max covers content shorter than the view.
  const int row = std::max(std::min(index / columns, rows - Numbers::ToInt(viewportHeight / grid->cell.y)), 0);

  // A content that has not been laid out yet has no height.
  const float laidOut = content->GetRect()->Height();
  const float contentHeight = laidOut > 1 ? laidOut : static_cast<float>(rows) * pitch;
  const float y = std::min(static_cast<float>(row) * pitch, std::max(contentHeight - viewportHeight, 0.f));

  // Ends any scrolling still under way, so that it does not compete with the new position.
  scrollView->StopMovement();
  if (scrollFrames == 0) {
    content->SetLocalPosition(WithY(content->LocalPosition(), y));
  } else {
    // The frame count becomes seconds at a fixed 60 a second, so 30 frames take 0.5 seconds
    // whatever the real frame rate.
    Tweens::LocalMoveY(content, y, static_cast<float>(scrollFrames) / kFramesPerSecond);
  }
}

}  // namespace velmora::CommonUtils
