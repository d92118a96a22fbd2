/*
 * Shows a long list with few views by giving each entry a light slot and lending views only to
 * slots near the viewport. OnDatasChanged makes the slots and takes back their views; Update, run
 * once a frame, then compares the scroll offset with the slot indices and moves views between the
 * slots and a shared pool. Positions are computed from the cell size, spacing and padding measured
 * once in the constructor, so later changes to the layout group are not noticed.
 */
#include "framework/screens/ui_list.h"

#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/core/numbers.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/core/game_object_factory.h"
#include "framework/screens/rect_transform_extension.h"

namespace velmora {

void UIListItemBase::Init(Node* node, Arg context) {
  _go = std::make_unique<UIGameObjectWrapper>(node);
  _go->SetActive(true);
  _context = std::move(context);
  // Comes last so that InitUI can already use the context and an active node.
  InitUI(*_go);
}

void UIListItemBase::Release() {
  // Runs while the node still exists; the wrapper goes last because GetGameObject needs it.
  Dispose();
  GameObjectFactory::Destroy(GetGameObject());
  _go = nullptr;
}

void UIListSlot::AddItem(std::unique_ptr<UIListItemBase> item) {
  if (_item) return DebugUtil::LogError("{0}.AddContent, already has a content", NameOfType(typeid(*this)));
  _item = std::move(item);
  _item->SetParent(GameObject());
  _item->SetActive(true);
}

std::unique_ptr<UIListItemBase> UIListSlot::RemoveItem() {
  if (_item) {
    _item->SetParent(nullptr);
    _item->SetActive(false);
  }
  // The move leaves the slot empty, so HasItem is false afterwards. An empty slot returns null.
  return std::move(_item);
}

UIListBase::UIListBase(Node* scrollView, std::string_view itemUnderScrollView, UIListLayout layout, Arg context)
    : UIGameObjectWrapper(scrollView), _context(std::move(context)), _axis(layout == UIListLayout::Horizontal ? 0 : 1) {
  try {
    _scrollView = GetItem<ScrollView>();
    _itemTemplate = GetItem(itemUnderScrollView);
    MakeSlotTemplate();
    _content = _itemTemplate->Parent()->GetRect();
    _viewport = _content->OwnNode().Parent()->GetRect();
    _itemTemplate->SetActive(false);
    _scrollViewWidth = _scrollView->GetRect()->SizeDelta().x;
    Measure(layout);
  } catch (const MissingObject& error) {
    DebugUtil::ReportException("UIList: ", error);
  }
}

void UIListBase::MakeSlotTemplate() {
  _slotTemplate = Node::Create("Slot", _itemTemplate->Parent());
  _slotTemplate->SetActive(false);
  _slotTemplate->SetLayer(_itemTemplate->Layer());
  RectTransformExtension::CopyPositionFrom(_slotTemplate->GetRect(), _itemTemplate->GetRect());

  // From now on it is the slot that the content lays out.
  if (const Ref<LayoutElement> wishes = _itemTemplate->Get<LayoutElement>()) {
    FieldContext none;
    FieldsOf<LayoutElement>().Copy(_slotTemplate->Add<LayoutElement>()->WholeObject(), wishes->WholeObject(), none);
    wishes->DestroyComponentNow();
  }
}

void UIListBase::Measure(UIListLayout layout) {
  if (layout == UIListLayout::Grid) return MeasureGrid();
  const Ref<LineLayout> line = _content->OwnNode().Require<LineLayout>();
  _cellSize = _itemTemplate->GetRect()->Size()[_axis];
  _spacing = line->spacing;
  _padding = line->padding.Leading(_axis);
}

void UIListBase::MeasureGrid() {
  const Ref<GridLayout> grid = _content->OwnNode().Require<GridLayout>();
  // A grid scrolls vertically, so only the height of its rows counts here.
  _cellSize = grid->cell.y;
  _spacing = grid->spacing.y;
  _padding = grid->padding.top;
  if (grid->columns == 0 && grid->rows == 0) {
    // One spacing is added because n cells have only n - 1 gaps. With a width of 500, no padding,
    // cells of 90 and gaps of 10, 510 / 100 gives 5 columns.
    const float room = _viewport->Width() - grid->padding.Total(0) + grid->spacing.x;
    grid->columns = std::max(Numbers::FloorToInt(room / (grid->spacing.x + grid->cell.x)), 1);
  }
  _groupCount = grid->columns > 0 ? grid->columns : grid->rows;
}

void UIListBase::OnDatasChanged() {
  // Slots are only added here, never removed; those beyond the data are switched off below and
  // kept for a longer list.
  while (std::ssize(_slots) < DataCount()) {
    _slots.push_back(std::make_unique<UIListSlot>(GameObjectFactory::Clone(_slotTemplate)));
  }
  for (int index = 0; index < std::ssize(_slots); ++index) {
    // Even views that stay in range are taken back, so the next Update binds them to the new data.
    Recycle(*_slots[index]);
    _slots[index]->SetActive(index < DataCount());
  }
  // Up to the end of the last row, even if that is not full.
  _content->SetSizeAlong(_axis, GetItemPosition(static_cast<int>(_slots.size()) + _groupCount - 1));
}

void UIListBase::Update() {
  // The data is shared with the caller and can change size before OnDatasChanged has matched the
  // slots to it.
  const int count = std::min(DataCount(), static_cast<int>(_slots.size()));
  if (count == 0) return;

  // Horizontal content moves to negative offsets as it scrolls, vertical content to positive ones.
  const float start = _axis == 0 ? std::abs(ContentOffset()) : ContentOffset();
  const int first = FirstIndexOfRowAt(start);
  const int last = FirstIndexOfRowAt(start + GetViewportSize());
  for (int index = 0; index < count; ++index) {
    UIListSlot& slot = *_slots[index];
    // Zero or less within the visible range. With one entry per row and rows 10 to 15 in view,
    // entry 9 gets a view, entry 8 keeps one it has but gets none, and entry 7 loses its own. That
    // gap stops views from being swapped back and forth at small movements.
    const int beyondView = std::max(first - index, index - last);
    if (beyondView > 2 * _groupCount) Recycle(slot);
    if (beyondView <= _groupCount && !slot.HasItem()) Show(index);
    if (!slot.HasItem()) continue;
    const float distance = std::abs(slot.LocalPosition()[_axis] - start);
    // Gives 1 at the start of the view and less with distance: 200 away at a width of 400 gives
    // 0.75.
    slot.GetItem()->DistancePercentFromViewCenter(_scrollViewWidth == 0 ? 1 : 1 - distance / _scrollViewWidth / 2);
  }
}

void UIListBase::ApplyData() {
  for (int index = 0; index < DataCount(); ++index) {
    if (UIListItemBase* item = ItemAt(index)) BindItem(*item, index);
  }
}

void UIListBase::Dispose() {
  GameObjectFactory::Destroy(_slotTemplate);
  for (const auto& slot : _slots) {
    // The view must leave the slot before the slot's node is destroyed, or its own node would go
    // with it. The pool is released afterwards, when it holds these views too.
    Recycle(*slot);
    GameObjectFactory::Destroy(slot->GameObject());
  }
  _slots.clear();
  for (const auto& item : _itemPool) item->Release();
  _itemPool.clear();
}

void UIListBase::ScrollTo(int index, float duration) { MoveContent(GetItemPosition(index), duration); }

void UIListBase::ScrollTo(float position, float duration) { MoveContent(-position, duration); }

float UIListBase::GetItemPosition(int index) const {
  // Integer division gives entries of one row the same position: with 4 per row, index 9 is in row
  // 2.
  const int row = index / _groupCount;
  return _padding + (_cellSize + _spacing) * static_cast<float>(row);
}

void UIListBase::Select(int index) {
  if (_slots.empty()) return;
  // Either entry may have no view just now; Show passes on the selection when it gets one.
  if (UIListItemBase* item = ItemAt(_selected)) item->SetSelected(false);
  _selected = index;
  if (UIListItemBase* item = ItemAt(_selected)) item->SetSelected(true);
}

void UIListBase::Bind(const Action<Vec2>& onScrollPosChanged) { _scrollView->onValueChanged += onScrollPosChanged; }

UIListItemBase* UIListBase::ItemAt(int index) const {
  return index >= 0 && index < std::ssize(_slots) ? _slots[index]->GetItem() : nullptr;
}

void UIListBase::MoveContent(float offset, float duration) {
  Vec3 position = _content->OwnNode().LocalPosition();
  position[_axis] = offset;
  if (duration > 0) {
    Tweens::LocalMove(_content, position, duration);
  } else {
    _content->OwnNode().SetLocalPosition(position);
  }
}

int UIListBase::FirstIndexOfRowAt(float position) const {
  // Rounds down rather than towards zero, so a position within the leading padding gives the row
  // before the first, a negative index.
  return _groupCount * Numbers::FloorToInt((position - _padding) / (_cellSize + _spacing));
}

void UIListBase::Show(int index) {
  // Only a new view is initialised; a pooled one keeps its node and context.
  if (_itemPool.empty()) _itemPool.emplace_back(NewItem())->Init(GameObjectFactory::Clone(_itemTemplate), _context);
  // Taken before the pointer moves into the slot; the view itself stays where it is in memory.
  UIListItemBase& item = *_itemPool.back();
  _slots[index]->AddItem(std::move(_itemPool.back()));
  _itemPool.pop_back();
  // Index and selection are set before binding, so OnBindData can rely on Index().
  item.SetIndex(index);
  item.SetSelected(index == _selected);
  BindItem(item, index);
}

void UIListBase::Recycle(UIListSlot& slot) {
  if (!slot.HasItem()) return;
  slot.GetItem()->Dispose();
  // Parked outside the list's own nodes, inactive, until Show needs it.
  _itemPool.emplace_back(slot.RemoveItem())->SetParent(GameObjectFactory::GetDefaultRoot());
}

}  // namespace velmora
