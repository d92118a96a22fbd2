#pragma once

#include "engine/input/pointer_event.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

class Button;
class ScrollView;

// Drives the scroll view of a side bar: pages it with two arrows, snaps it to an entry after a drag, and fades the
// entries that its edges cut. It rests while the lobby is away.
class MainAux_ScrollController : public Component, public DragHandler {
 public:
  void SetPreviousButton(Button* button);
  void SetNextButton(Button* button);

  // Brings the content's child at `index` to the leading edge, less `offset`.
  void ScrollTo(int index, float time, int offset);
  void OnPreviousButtonClick();
  void OnNextButtonClick();

  void OnBeginDrag(const PointerEvent& /*event*/) override { _dragging = true; }
  void OnEndDrag(const PointerEvent& event) override;

  Ref<ScrollView> ScrollRect() const;
  Ref<RectTransform> Content() const;
  int ShowCount() const;
  // Of the active children, if there are any.
  Ref<RectTransform> GetFirstChild() const;
  Ref<RectTransform> GetLastChild() const;
  float GetMaxContentPosition() const;
  float GetMinContentPosition() const;

  // The margin kept between an entry and the view's edge.
  int ScrollOffset = 0;

 private:
  // The positions of the content, along the axis, that put an entry flush with the view's leading and trailing edge.
  struct Flush {
    float leading;
    float trailing;
  };

  void Awake() override;
  void Update() override;

  int Axis() const;
  float Position() const { return Content()->AnchoredPosition()[Axis()]; }
  float Overflow() const;
  Flush FlushPositions(const RectTransform& entry) const;
  float TargetOf(const RectTransform& entry) const;

  void RefreshTarget();
  void RefreshButtonState(int shownCount);
  void RefreshScrollState();
  void RefreshBounder();
  void RefreshScrollTarget();
  void CheckSnap();

  Ref<Button> _previousButton;
  Ref<Button> _nextButton;
  bool _dragging = false;
  bool _trySnap = false;
  // The entry being scrolled to. An entry that arrives meanwhile moves its index, not the scroll's end.
  Ref<Node> _target;
  float _scrollTime = 0.1f;
  float _smoothTime = 0.1f;
  float _velocity = 0;
};

}  // namespace velmora
