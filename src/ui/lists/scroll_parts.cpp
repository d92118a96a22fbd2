/*
 * Holds the small helpers that sit on or around scrolling lists: page turning after a drag, pooled
 * children for slots, hiding of what the camera can't see, and arrows for a carousel. They work
 * apart from each other, driven by drag events, updates or a routine. The only state shared
 * between instances is the cell pool, which every reusable slot draws from and returns to.
 */
#include "ui/lists/scroll_parts.h"

#include <algorithm>

#include "engine/input/collider_2d.h"
#include "engine/timing/time.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/table_view_tm.h"
#include "ui/lists/ui_grid_list.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

std::vector<Ref<Node>> cellPool;

}  // namespace

void UIPageable::Init(ScrollView* scroll, int cellCount, int initIndex) {
  constexpr float kAtOnce = 100;
  _scroll = scroll;
  _pageCount = cellCount;
  // A speed of 100 gives PageGlide a share of 100 / 20 = 5 in its first frame, so it finishes
  // there. A starting page other than the current one is still reported through
  // DelegatePageChanged.
  GotoPage(initIndex, kAtOnce);
}

void UIPageable::GotoPage(int index, float smooting) {
  // The outer max makes the page 0 when there are no pages at all.
  index = std::max(0, std::min(index, _pageCount - 1));
  _pageChanged = std::exchange(_currentPageIndex, index) != index;
  _isDrag = false;
  _glide.Start(index, _pageCount, smooting > 0 ? smooting : PageGlide::kUsualSpeed);
}

void UIPageable::Update() {
  // The order of the tests matters: a drag holds the glide back, and Step runs even when the page
  // is unchanged, since a short drag must still glide back into place.
  if (_scroll && !_isDrag && _glide.Step(*_scroll) && _pageChanged) DelegatePageChanged(_currentPageIndex);
}

void UIPageable::OnBeginDrag(const PointerEvent&) {
  if (!_scroll) return;
  _isDrag = true;
  _startDragHorizontal = _scroll->HorizontalNormalizedPosition();
  OnBeginDragDelegate();
}

void UIPageable::OnEndDrag(const PointerEvent&) {
  if (!_scroll) return;
  // Called before GotoPage clears _isDrag, so a listener still finds Moving() true.
  OnEndDragDelegate();
  // With 5 pages, a drag of 0.1 counts as half a page and turns one; 0.05 counts as a quarter,
  // under the 0.3 needed, and returns to the same page.
  GotoPage(_currentPageIndex +
           PageGlide::StepOfDrag(_scroll->HorizontalNormalizedPosition() - _startDragHorizontal, _pageCount));
}

void UIReuseable::Init(Node* childTemplate, Rect availableRect, Action<Ref<Node>> initChild) {
  _template = childTemplate;
  _availableRect = availableRect;
  _initChild = std::move(initChild);
  _child = nullptr;
}

void UIReuseable::FixedUpdate() {
  // Nothing sets the delay again, so it holds back only the first check; from then on the slot is
  // tested at every fixed step.
  _delayCheckDelta -= Time::FixedDeltaTime();
  if (_delayCheckDelta > 0 || !_template) return;
  const bool inside = _availableRect.Contains(Vec2(OwnNode().Position()));
  if (inside && !_child) {
    _child = GetReusedCell(*_template, OwnNode());
    // Runs for reused cells as well as new ones, so it must overwrite whatever an earlier slot
    // left in the cell.
    _initChild(_child);
  } else if (!inside && _child) {
    cellPool.push_back(std::exchange(_child, nullptr));
  }
}

Ref<Node> UIReuseable::GetReusedCell(Node& childTemplate, Node& parent) {
  std::erase_if(cellPool, [](const Ref<Node>& cell) { return !cell; });
  if (cellPool.empty()) cellPool.push_back(childTemplate.Clone(&parent));
  const Ref<Node> cell = cellPool.back();
  cellPool.pop_back();
  cell->SetParent(&parent, false);
  cell->SetActive(true);
  cell->GetRect()->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  cell->GetRect()->SetSizeDelta(parent.GetRect()->Size());
  cell->SetLocalPosition(Vec3(0));
  return cell;
}

void UIReuseable::ClearPool() { cellPool.clear(); }

void UIRenderVisible::Start() {
  if (!_firstChild) _firstChild = Find("RenderNode");
  // ForceActive may already have started the routine, and a second one would hide the child during
  // its forced time.
  if (!_checking) _checking = StartRoutine(Check(0));
}

void UIRenderVisible::ForceActive() {
  constexpr float kForcedSeconds = 5;
  StopRoutine(_checking);
  if (_firstChild) _firstChild->SetActive(true);
  _checking = StartRoutine(Check(kForcedSeconds));
}

Routine UIRenderVisible::Check(float afterSeconds) {
  if (afterSeconds > 0) co_await Seconds(afterSeconds);
  co_await EndOfFrame();
  co_await EndOfFrame();
  while (_firstChild) {
    // The collider is on this node and not on the child, so hiding the child doesn't end the test
    // that can show it again.
    const Bounds box = OwnNode().Require<Collider2D>()->WorldBounds();
    const auto reachesInside = [&](Vec4 plane) {
      // Picks, axis by axis, the corner farthest along the plane's normal; if even that is behind
      // the plane, the whole box is. For the plane (1, 0, 0, 5), a box from x = -8 to -4 gives -4
      // + 5 = 1 and passes.
      const Vec3 farthestIn = glm::mix(box.Min(), box.Max(), glm::greaterThan(Vec3(plane), Vec3(0)));
      return glm::dot(Vec3(plane), farthestIn) + plane.w >= 0;
    };
    _firstChild->SetActive(std::ranges::all_of(UIRoot::Instance().CameraPlanes(), reachesInside));
    co_await NextFrame();
  }
}

void ScrollRectListener::AddEvent(Action<> onBeginDrag, Action<> onEndDrag) {
  _onBeginDrag = std::move(onBeginDrag);
  _onEndDrag = std::move(onEndDrag);
}

void LRGameObjectLogic::UpdateUI() {
  constexpr int kLastPage = 5;
  if (_leftObj) _leftObj->SetActive(_index != 0);
  if (_rightObj) _rightObj->SetActive(_index != kLastPage);
}

void LRGameObjectLogic::ReadPage() {
  // Before anything is selected the carousel reports -1, which counts as the first page here.
  _index = std::max(0, _carousel->SelectedIndex());
  UpdateUI();
}

void RegisterLists() {
  RegisterComponents<TableView_TM, TableViewCell_TM, ListViews::UIGridList, ListViews::UIGridListCell>();
  RegisterComponents<OptimizeScrollView, ListView, CircleListView, ReuseScrollView>();
  RegisterComponents<UIPageable, UIReuseable, UIRenderVisible, ScrollRectListener, LRGameObjectLogic>();
}

}  // namespace velmora
