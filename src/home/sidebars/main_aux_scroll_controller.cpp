/*
 * Scrolls a bar of entries along one axis, to a given entry on request or to the nearest one after
 * a drag. ScrollTo and the arrows only choose a target; Update moves the content towards it frame
 * by frame, then refreshes the arrows, the movement mode and the entries' opacity from the new
 * position. Once a drag has ended and the content has nearly come to rest, CheckSnap picks a
 * target in the same way. Positions are those of the content: going forward lowers them
 * horizontally and raises them vertically.
 */
#include "home/sidebars/main_aux_scroll_controller.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "app/scenes/scene_fsm.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/input/pointer_listeners.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

constexpr int kHorizontal = 0;
constexpr int kVertical = 1;
constexpr float kPageSeconds = 0.1f;

bool IsLobbyOnScreen() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  return scene == StatusType::Home || scene == StatusType::BackHome || scene == StatusType::BackHomeFromSM;
}

// The share of an entry that is inside the view if an edge cuts it; otherwise 1.
float OpacityOf(float low, float high, float viewLow, float viewHigh) {
  // An entry from 80 to 180 in a view that starts at 100 gets (180 - 100) / 100 = 0.8. The strict
  // comparisons also keep the divisor above 0.
  if (low < viewLow && viewLow < high) return (high - viewLow) / (high - low);
  if (low < viewHigh && viewHigh < high) return (viewHigh - low) / (high - low);
  return 1;
}

}  // namespace

// The entries may lie beside the view rather than below it. Their drags are then handed over.
void MainAux_ScrollController::Awake() {
  const Ref<Node> viewport = ScrollRect()->Viewport()->GetNode();
  if (viewport->IsChildOf(GetNode())) return;
  const auto drags = viewport->GetOrAdd<DragListener>();
  drags->onBeginDrag += Bind(ScrollRect(), &ScrollView::OnBeginDrag);
  drags->onDrag += Bind(ScrollRect(), &ScrollView::OnDrag);
  drags->onEndDrag += Bind(ScrollRect(), &ScrollView::OnEndDrag);
  drags->onBeginDrag += Bind(this, &MainAux_ScrollController::OnBeginDrag);
  drags->onEndDrag += Bind(this, &MainAux_ScrollController::OnEndDrag);
}

void MainAux_ScrollController::SetPreviousButton(Button* button) {
  _previousButton = button;
  if (button) button->onClick += Bind(this, &MainAux_ScrollController::OnPreviousButtonClick);
}

void MainAux_ScrollController::SetNextButton(Button* button) {
  _nextButton = button;
  if (button) button->onClick += Bind(this, &MainAux_ScrollController::OnNextButtonClick);
}

Ref<ScrollView> MainAux_ScrollController::ScrollRect() const { return OwnNode().Require<ScrollView>(); }

Ref<RectTransform> MainAux_ScrollController::Content() const { return ScrollRect()->Content(); }

int MainAux_ScrollController::Axis() const { return ScrollRect()->Horizontal() ? kHorizontal : kVertical; }

int MainAux_ScrollController::ShowCount() const {
  return static_cast<int>(std::ranges::count_if(Content()->OwnNode().ChildSpan(), &Node::ActiveSelf));
}

Ref<RectTransform> MainAux_ScrollController::GetFirstChild() const {
  const auto children = Content()->OwnNode().ChildSpan();
  if (children.empty()) return nullptr;
  const auto shown = std::ranges::find_if(children, &Node::ActiveSelf);
  // With none shown, the first child stands in, so the result is null only when there are no
  // children.
  return (shown != children.end() ? *shown : children.front())->GetRect();
}

Ref<RectTransform> MainAux_ScrollController::GetLastChild() const {
  const auto children = Content()->OwnNode().ChildSpan();
  if (children.empty()) return nullptr;
  const auto shown = std::find_if(children.rbegin(), children.rend(), [](Node* child) { return child->ActiveSelf(); });
  return (shown != children.rend() ? *shown : children.back())->GetRect();
}

// A column shrinks its content to fit, so lengths are taken as they show.
float MainAux_ScrollController::Overflow() const {
  const int axis = Axis();
  // Content of 1000 at scale 0.8 in a view of 600 overflows by 200; content shorter than the view
  // gives a negative number.
  return Content()->Size()[axis] * Content()->OwnNode().LocalScale()[axis] - GetRect()->Size()[axis];
}

// Bounds the targets together with GetMinContentPosition. With an overflow of 200 and a
// ScrollOffset of 10, the range is -210 to 10 horizontally and 0 to 210 vertically.
float MainAux_ScrollController::GetMaxContentPosition() const {
  const auto margin = static_cast<float>(ScrollOffset);
  return Axis() == kHorizontal ? margin : std::max(Overflow() + margin, 0.f);
}

float MainAux_ScrollController::GetMinContentPosition() const {
  return Axis() == kHorizontal ? std::min(-Overflow() - static_cast<float>(ScrollOffset), 0.f) : 0;
}

// Finds where the content must stand for the entry to touch the view's leading or trailing edge.
// Horizontally, an entry of length 100 that begins 300 after the content's position gives a low of
// -300 and a high of -400; with a view of 250, leading is -300 and trailing -150. Vertically the
// signs turn round, and the same entry gives 300 and 150.
MainAux_ScrollController::Flush MainAux_ScrollController::FlushPositions(const RectTransform& entry) const {
  const int axis = Axis();
  const Node& content = Content()->OwnNode();
  const float delta = OwnNode().InverseTransformVector(content.Position() - entry.OwnNode().Position())[axis];
  const float length = entry.Size()[axis] * content.LocalScale()[axis];
  const float low = delta + length * entry.Pivot()[axis];
  const float high = low - length;
  const float view = GetRect()->Size()[axis];
  return axis == kHorizontal ? Flush{low, high + view} : Flush{high, low - view};
}

float MainAux_ScrollController::TargetOf(const RectTransform& entry) const {
  // Leaves a gap of ScrollOffset before the entry. With an offset of 10, a leading position of
  // -300 becomes -290 horizontally, and 300 becomes 290 vertically, before the limits apply.
  const auto margin = static_cast<float>(Axis() == kHorizontal ? ScrollOffset : -ScrollOffset);
  return std::max(std::min(FlushPositions(entry).leading + margin, GetMaxContentPosition()), GetMinContentPosition());
}

void MainAux_ScrollController::ScrollTo(int index, float time, int offset) {
  constexpr float kShortestSeconds = 0.01f;
  constexpr float kSettleSeconds = 0.1f;
  // Also catches the -1 that CheckSnap passes when no entry shows.
  if (index < 0 || index >= Content()->OwnNode().ChildCount()) return;
  _target = Content()->OwnNode().ChildAt(index);
  ScrollOffset = offset;
  _smoothTime = std::max(time, kShortestSeconds);
  // The extra tenth lets the damped motion settle: a time of 0.1 runs for about 0.2 seconds before
  // RefreshTarget sets the final position.
  _scrollTime = _smoothTime + kSettleSeconds;
  _velocity = 0;
  Canvas::UpdateAll();
}

// A hidden entry is not laid out, so the arrows go to the outermost ones that show.
void MainAux_ScrollController::OnPreviousButtonClick() {
  if (const auto first = GetFirstChild()) ScrollTo(first->OwnNode().SiblingIndex(), kPageSeconds, ScrollOffset);
}

void MainAux_ScrollController::OnNextButtonClick() {
  if (const auto last = GetLastChild()) ScrollTo(last->OwnNode().SiblingIndex(), kPageSeconds, ScrollOffset);
}

void MainAux_ScrollController::OnEndDrag(const PointerEvent& /*event*/) {
  _dragging = false;
  _trySnap = true;
}

void MainAux_ScrollController::Update() {
  if (!IsLobbyOnScreen()) return;
  RefreshTarget();
  const int shownCount = ShowCount();
  RefreshButtonState(shownCount);
  if (shownCount > 0) {
    RefreshScrollState();
    RefreshBounder();
  }
  RefreshScrollTarget();
}

void MainAux_ScrollController::RefreshTarget() {
  if (_target && _target->ParentPointer() != &Content()->OwnNode()) _target = nullptr;
  if (!_target) return;
  // Measured anew each frame, so the motion follows an entry whose place changes on the way.
  const float target = TargetOf(*_target->GetRect());
  Vec2 position = Content()->AnchoredPosition();
  float& moving = position[Axis()];
  if (_scrollTime < 0) {
    _target = nullptr;
    // The end position is rounded to hundredths, 12.346 to 12.35.
    moving = std::nearbyint(target * 100) / 100;
  } else {
    moving = SmoothDamp(moving, target, _velocity, _smoothTime, Time::DeltaTime());
    _scrollTime -= Time::DeltaTime();
  }
  Content()->SetAnchoredPosition(position);
}

void MainAux_ScrollController::RefreshButtonState(int shownCount) {
  bool hasPrevious = false;
  bool hasNext = false;
  if (shownCount > 0) {
    // Makes both differences below positive in the scrolling direction. Horizontally, at position
    // -50 with the first entry's leading at 0 and an offset of 10, -1 * (-50 - 0) = 50 exceeds 10,
    // so the previous arrow shows.
    const float forward = Axis() == kHorizontal ? -1 : 1;
    const auto margin = static_cast<float>(ScrollOffset);
    hasPrevious = forward * (Position() - FlushPositions(*GetFirstChild()).leading) > margin;
    hasNext = forward * (FlushPositions(*GetLastChild()).trailing - Position()) > margin;
  }
  if (_previousButton) _previousButton->SetActive(hasPrevious);
  if (_nextButton) _nextButton->SetActive(hasNext);
}

void MainAux_ScrollController::RefreshScrollState() {
  const bool isMovable = Overflow() >= 0;
  ScrollRect()->SetMovement(isMovable ? ScrollMovement::Elastic : ScrollMovement::Clamped);
  if (const auto backing = ScrollRect()->Viewport()->Get<Graphic>()) backing->SetEnabled(isMovable);
}

void MainAux_ScrollController::RefreshBounder() {
  constexpr int kBottomLeft = 0;
  constexpr int kTopRight = 2;
  const int axis = Axis();
  const auto view = GetRect()->WorldCorners();
  for (Node* entry : Content()->OwnNode().ChildSpan()) {
    if (!entry->ActiveSelf()) continue;
    const auto cell = entry->GetRect()->WorldCorners();
    entry->GetOrAdd<CanvasGroup>()->SetAlpha(
        OpacityOf(cell[kBottomLeft][axis], cell[kTopRight][axis], view[kBottomLeft][axis], view[kTopRight][axis]));
  }
}

void MainAux_ScrollController::RefreshScrollTarget() {
  // Waits until a drag or a running scroll is over, so that snapping does not compete with it.
  if (!_trySnap || _target || _dragging) return;
  const Vec2 speed = glm::abs(ScrollRect()->Velocity());
  if (speed.x >= 1 || speed.y >= 1) return;
  CheckSnap();
  _trySnap = false;
  ScrollRect()->StopMovement();
}

void MainAux_ScrollController::CheckSnap() {
  constexpr float kSnapSeconds = 0.05f;
  float best = kInfinity;
  int nearest = -1;
  for (Node* entry : Content()->OwnNode().ChildSpan()) {
    if (!entry->ActiveSelf()) continue;
    const float distance = std::abs(Position() - TargetOf(*entry->GetRect()));
    // On a tie the earlier entry stays: distances of 40, 15 and 15 pick the second.
    if (distance >= best) continue;
    best = distance;
    nearest = entry->SiblingIndex();
  }
  ScrollTo(nearest, kSnapSeconds, ScrollOffset);
}

}  // namespace velmora
