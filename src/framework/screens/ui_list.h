#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/args.h"
#include "engine/scene/rect_transform.h"
#include "framework/screens/ui_game_object_wrapper.h"

namespace velmora {

class ScrollView;

enum class UIListLayout { Vertical, Horizontal, Grid };

// What a list needs of a view, whatever its data.
class UIListItemBase {
 public:
  virtual ~UIListItemBase() = default;

  void Init(Node* node, Arg context);
  // Disposes of the view and destroys its node.
  void Release();
  void Dispose() { OnDispose(); }
  void SetSelected(bool selected) { OnSelected(selected); }
  void DistancePercentFromViewCenter(float percent) { OnDistancePercentFromViewCenter(percent); }

  int Index() const { return _index; }
  void SetIndex(int index) { _index = index; }
  Ref<Node> GetGameObject() const { return _go ? _go->GameObject() : nullptr; }
  void SetScale(float scale) { _go->SetScale(scale); }
  void SetParent(Node* parent) { _go->SetParent(parent, false); }
  void SetActive(bool active) { _go->SetActive(active); }

 protected:
  const Arg& Context() const { return _context; }

  virtual void InitUI(UIGameObjectWrapper& go) = 0;
  // Each time it leaves its slot, and once more at the end.
  virtual void OnDispose() = 0;
  virtual void OnSelected(bool selected) = 0;
  virtual void OnDistancePercentFromViewCenter(float /*percent*/) {}

 private:
  std::unique_ptr<UIGameObjectWrapper> _go;
  Arg _context;
  int _index = 0;
};

// The view of one entry. It is used again for others as the list scrolls.
template <class D>
class UIListItem : public UIListItemBase {
 public:
  void ReUse(const D& data) { OnBindData(data); }

 protected:
  virtual void OnBindData(const D& data) = 0;
};

// An empty node of an entry's size, which holds a view only while it is near the viewport.
class UIListSlot : public UIGameObjectWrapper {
 public:
  using UIGameObjectWrapper::UIGameObjectWrapper;

  // Refused when it holds one already.
  void AddItem(std::unique_ptr<UIListItemBase> item);
  std::unique_ptr<UIListItemBase> RemoveItem();
  bool HasItem() const { return _item != nullptr; }
  UIListItemBase* GetItem() const { return _item.get(); }
  Vec3 LocalPosition() const { return GetPosition(Space::Self); }

 private:
  std::unique_ptr<UIListItemBase> _item;
};

// The part of UIList that does not depend on the types of its views and entries.
class UIListBase : public UIGameObjectWrapper {
 public:
  // The item template lies in the scroll view's content, which has the layout group that matches `layout`.
  UIListBase(Node* scrollView, std::string_view itemUnderScrollView, UIListLayout layout, Arg context = {});

  // The owner calls it once a frame.
  void Update();
  // Binds the views that are showing to their entries again.
  void ApplyData();
  // Destroys all slots and views; the list is of no use afterwards.
  virtual void Dispose();

  // The first sets the content's position to the entry's, the second to the negative of the one given.
  void ScrollTo(int index, float duration);
  void ScrollTo(float position, float duration);
  float GetScrollPos() const { return -ContentOffset(); }
  float GetItemPosition(int index) const;
  float GetViewportSize() const { return _viewport->Size()[_axis]; }
  float GetContentSize() const { return _content->Size()[_axis]; }
  void Select(int index);
  void Bind(const Action<Vec2>& onScrollPosChanged);

  Ref<ScrollView> ScrollRect() const { return _scrollView; }
  const std::vector<std::unique_ptr<UIListSlot>>& Slots() const { return _slots; }
  float CellSize() const { return _cellSize; }
  float Spacing() const { return _spacing; }

 protected:
  virtual int DataCount() const = 0;
  virtual std::unique_ptr<UIListItemBase> NewItem() const = 0;
  virtual void BindItem(UIListItemBase& item, int index) const = 0;

  void OnDatasChanged();
  UIListItemBase* ItemAt(int index) const;
  int SelectedIndex() const { return _selected; }

 private:
  void MakeSlotTemplate();
  void Measure(UIListLayout layout);
  void MeasureGrid();
  float ContentOffset() const { return _content->OwnNode().LocalPosition()[_axis]; }
  void MoveContent(float offset, float duration);
  int FirstIndexOfRowAt(float position) const;
  void Show(int index);
  void Recycle(UIListSlot& slot);

  Arg _context;
  Ref<ScrollView> _scrollView;
  Ref<Node> _itemTemplate;
  Ref<Node> _slotTemplate;
  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  int _axis;
  float _cellSize = 0;
  float _spacing = 0;
  float _padding = 0;
  int _groupCount = 1;
  float _scrollViewWidth = 0;
  int _selected = -1;
  std::vector<std::unique_ptr<UIListSlot>> _slots;
  std::vector<std::unique_ptr<UIListItemBase>> _itemPool;
};

// A scrolling list of any length that keeps only as many views of type T as its viewport can show, and two rows more
// on either side.
template <class T, class D>
class UIList : public UIListBase {
 public:
  using UIListBase::UIListBase;

  // The list is shared with the caller, not copied.
  void SetDatas(std::shared_ptr<std::vector<D>> datas) {
    _datas = std::move(datas);
    OnDatasChanged();
  }
  void AddDataRange(const std::vector<D>& datas) {
    if (!_datas) return;
    _datas->insert(_datas->end(), datas.begin(), datas.end());
    OnDatasChanged();
  }
  void ClearDatas() { SetDatas(nullptr); }
  void Dispose() override {
    UIListBase::Dispose();
    _datas = nullptr;
  }

  std::optional<D> GetSelectedData() const {
    if (SelectedIndex() < 0 || SelectedIndex() >= DataCount()) return std::nullopt;
    return (*_datas)[SelectedIndex()];
  }
  // Null unless the entry has a view of that type just now.
  template <class View = T>
  View* TryGetItem(int index) const {
    return dynamic_cast<View*>(ItemAt(index));
  }

 private:
  int DataCount() const override { return _datas ? static_cast<int>(_datas->size()) : 0; }
  std::unique_ptr<UIListItemBase> NewItem() const override { return std::make_unique<T>(); }
  void BindItem(UIListItemBase& item, int index) const override { static_cast<T&>(item).ReUse((*_datas)[index]); }

  std::shared_ptr<std::vector<D>> _datas;
};

}  // namespace velmora
