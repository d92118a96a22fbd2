/*
 * Shows a long list of equal items through a fixed window of cloned nodes. Setup sizes the content
 * for all the items and makes the clones; after that, each change of the scroll position is turned
 * into a first index, and only the nodes whose index has changed are moved and refilled. Axis and
 * Direction together decide the sign of every position, so one set of formulas serves all four
 * layouts.
 */
#include "ui/lists/reuse_scroll_view.h"

#include <algorithm>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

Ref<RectTransform> ContentOf(const Component& view) { return view.OwnNode().Require<ScrollView>()->Content(); }

}  // namespace

void ReuseScrollView::Awake() {
  OwnNode().Require<ScrollView>()->onValueChanged += Bind(this, &ReuseScrollView::InternalReload);
}

bool ReuseScrollView::IsReversed() const {
  return Axis() == 0 ? horizontalType == HorizontalType::RigthToLeft : verticalType == VerticalType::BottomToTop;
}

void ReuseScrollView::Setup(int numberItem, Node* itemTemplate) {
  totalNumberItem = std::max(0, numberItem);
  _template = itemTemplate;
  Setup();
}

void ReuseScrollView::Setup() {
  if (!_template) return DebugUtil::LogError("No prefab/Gameobject Item linking");
  ContentOf(*this)->SetSizeAlong(Axis(), std::trunc(itemSize * totalNumberItem));

  // The window starts at the current index, so itemGenerate must cover the view plus one item, as
  // the first may be partly scrolled off. Surplus nodes from an earlier, longer list are hidden
  // and kept.
  const int needed = std::min(itemGenerate, totalNumberItem);
  while (std::ssize(_items) < needed) _items.push_back({CreateItem()});
  for (int i = 0; i < std::ssize(_items); ++i) {
    _items[i].node->SetActive(i < needed);
    // Forgetting the index forces a refill even where a node would show the same index again, as
    // the data behind it may have changed.
    _items[i].index = -1;
  }
  InternalReload();
}

Ref<Node> ReuseScrollView::CreateItem() const {
  const Ref<Node> item = _template->Clone(ContentOf(*this)->GetNode());
  item->SetLocalScale(1);
  const auto rect = item->GetRect();
  Vec2 pivot = rect->Pivot(), anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax();
  // Pinned to the edge where index 0 lies, so that a position is simply index times itemSize. The
  // other axis keeps the template's own layout.
  pivot[Axis()] = anchorMin[Axis()] = anchorMax[Axis()] = Direction() > 0 ? 0 : 1;
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  return item;
}

float ReuseScrollView::GetContentSize() const { return ContentOf(*this)->Height(); }

int ReuseScrollView::GetCurrentIndex() const {
  const float scrolled = -Direction() * ContentOf(*this)->AnchoredPosition()[Axis()];
  // With items of 68, a scroll of 150 gives index 2. The outer max comes last so that an empty
  // list, whose upper limit is -1, still gives 0.
  return std::max(0, std::min(static_cast<int>(scrolled / itemSize), totalNumberItem - 1));
}

Vec2 ReuseScrollView::GetLocationAppear(int index, Vec2 current) const {
  current[Axis()] = Direction() * std::max(0, index) * itemSize;
  return current;
}

bool ReuseScrollView::FixFastReload(int index) {
  const int window = std::min({itemGenerate, totalNumberItem, static_cast<int>(_items.size())});
  // Of 100 items in a window of 10, index 95 starts at 90, so the window stays full at the end.
  // The window never exceeds the total, which keeps the clamp's limits in order.
  const int first = std::clamp(index, 0, totalNumberItem - window);
  bool moved = false;
  for (int shown = first; shown < first + window; ++shown) {
    // Consecutive indexes meet each node once. Moving from 0 to 1 in a window of 10 changes only
    // node 0, from index 0 to 10.
    Item& item = _items[shown % window];
    if (std::exchange(item.index, shown) == shown) continue;
    Reload(*item.node, shown);
    moved = true;
  }
  return moved;
}

void ReuseScrollView::Reload(Node& item, int index) {
  item.SetName("item_" + std::to_string(index));
  item.GetRect()->SetAnchoredPosition(GetLocationAppear(index, item.GetRect()->AnchoredPosition()));
  if (const auto content = item.Get<ReuseItemBase>()) content->Reload(*this, index);
}

// This alone sets what Index() and GetInfinityScrollView() return, so an override must call it
// before using them.
void ReuseItemBase::Reload(ReuseScrollView& view, int index) {
  fbId.clear();
  _scrollView = &view;
  _index = index;
}

}  // namespace velmora
