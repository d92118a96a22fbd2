#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/scene/component.h"

namespace velmora {

NAMED_ENUM(ScrollType, Vertical, Horizontal);
NAMED_ENUM(VerticalType, TopToBottom, BottomToTop);
NAMED_ENUM(HorizontalType, LeftToRight, RigthToLeft);

// A list of items of one size, beside a ScrollView, shown by a fixed number of copies of one template.
class ReuseScrollView : public Component {
 public:
  FIELDS(ReuseScrollView, type, verticalType, horizontalType, itemSize, itemGenerate, totalNumberItem);

  void Setup(int numberItem, Node* itemTemplate);
  void Setup();
  // Of the item at the start of the view.
  int GetCurrentIndex() const;
  float GetContentSize() const;
  Vec2 GetLocationAppear(int index, Vec2 current) const;
  void InternalReload() { FixFastReload(GetCurrentIndex()); }
  // Makes the items show the indexes from this one on. True if any had to move.
  bool FixFastReload(int index);
  virtual void Reload(Node& item, int index);

  ScrollType type = ScrollType::Vertical;
  VerticalType verticalType = VerticalType::TopToBottom;
  HorizontalType horizontalType = HorizontalType::LeftToRight;
  float itemSize = 68;
  int itemGenerate = 10;
  int totalNumberItem = 100;

 private:
  struct Item {
    Ref<Node> node;
    int index = -1;
  };

  void Awake() override;
  int Axis() const { return type == ScrollType::Horizontal ? 0 : 1; }
  bool IsReversed() const;
  // Which way the indexes run along the axis.
  float Direction() const { return (Axis() == 0) != IsReversed() ? 1 : -1; }
  Ref<Node> CreateItem() const;

  Ref<Node> _template;
  // Index i is shown by item i modulo their number, so a step moves one item.
  std::vector<Item> _items;
};

// The base of an item's content.
class ReuseItemBase : public Component {
 public:
  virtual void Reload(ReuseScrollView& view, int index);
  virtual void SelfReload() {}
  int Index() const { return _index; }
  Ref<ReuseScrollView> GetInfinityScrollView() const { return _scrollView; }

  std::string fbId;

 private:
  Ref<ReuseScrollView> _scrollView;
  int _index = std::numeric_limits<int>::min();
};

}  // namespace velmora
