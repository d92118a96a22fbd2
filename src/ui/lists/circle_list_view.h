#pragma once

#include "ui/lists/optimize_scroll_view.h"

namespace velmora {

class CircleListCell : public ScrollCell {
 public:
  // The node that grows as the cell nears the marker.
  void SetScaleTransform(Node* node) { _scaleTrans = node; }
  void UpdateScaleTrans(float distance, float extent, float markerExtent, float selectScale,
                        float unselectScale) override;

 private:
  Ref<Node> _scaleTrans;
};

class CircleListDataSource : public ScrollDataSource {
 public:
  explicit CircleListDataSource(bool isNeedCircle) { IsNeedCircle = isNeedCircle; }
  Ref<ScrollCell> CreateCell() override { return Node::Create("CircleListCell")->Add<CircleListCell>(); }
};

// A carousel: after a drag, the cell nearest to a marker is selected and glides onto it.
class CircleListView : public OptimizeScrollView, public DragHandler {
 public:
  DERIVED_FIELDS(CircleListView, OptimizeScrollView, _centerSelectTransform, _enableScale, _moveToCenterSpeed,
                 _selectItemScale, _unselectItemScale);

  // Hears the selected cell's index and node when the glide starts.
  void SetSelectDelegate(Action<int, Ref<Node>> onSelect) { _selectDelegate = std::move(onSelect); }
  // -1 before anything is selected.
  int SelectedIndex() const { return _selected ? _selected->Idx : -1; }
  void ScrollToIndex(int itemIndex);
  void LeftScroll() { StepSelection(+1); }
  void RightScroll() { StepSelection(-1); }

  void OnBeginDrag(const PointerEvent& event) override { _isAdjusting = false; }
  void OnDrag(const PointerEvent& event) override { UpdateItemScale(); }
  void OnEndDrag(const PointerEvent& event) override;

 private:
  void Awake() override;
  void AdjustScrollContent() override;

  // The marker's distance from the start of the view.
  float MarkerPlace() const;
  float CentreOf(const ScrollCell& cell) const { return StartOf(cell) + ExtentOf(cell) / 2; }
  Ref<ScrollCell> NearestCell() const;
  void StepSelection(int step);
  void Select(const Ref<ScrollCell>& cell);
  void UpdateItemScale();

  Ref<RectTransform> _centerSelectTransform;
  bool _enableScale = true;
  float _moveToCenterSpeed = 10;
  float _selectItemScale = 1;
  float _unselectItemScale = 0.5f;

  Action<int, Ref<Node>> _selectDelegate;
  Ref<ScrollCell> _selected;
  float _targetScrolled = 0;
  float _speed = 0;
};

}  // namespace velmora
