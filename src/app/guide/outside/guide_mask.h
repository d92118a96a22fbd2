#pragma once

#include <span>
#include <vector>

#include "app/guide/outside/guide_widgets.h"

namespace velmora::OutsideGuide {

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct MaskTouch {
  GuideTouchMaskEnum result;
  PointerEventKind kind;
  const PointerEvent& event;
  // Whose hole was touched.
  Ref<Node> target;
};

// Dims the screen but for holes at a step's targets. It takes every touch and only reports it.
class GuideMask : public GuideGraphicBase,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler,
                  public DragHandler {
 public:
  // The step gives each point's shape, size, offset and whether its hole follows it.
  void ChangeTarget(const std::vector<Ref<Node>>& points, const GuideStep& step);
  void SetIsTransparent(bool transparent);
  void Hide() override;

  void OnPointerDown(const PointerEvent& event) override { Report(PointerEventKind::Down, event); }
  void OnPointerUp(const PointerEvent& event) override { Report(PointerEventKind::Up, event); }
  void OnPointerClick(const PointerEvent& event) override { Report(PointerEventKind::Click, event); }
  void OnBeginDrag(const PointerEvent& event) override { Report(PointerEventKind::BeginDrag, event); }
  void OnDrag(const PointerEvent& event) override { Report(PointerEventKind::Drag, event); }
  void OnEndDrag(const PointerEvent& event) override { Report(PointerEventKind::EndDrag, event); }

  Action<const MaskTouch&> OnTouchMaskEvent;

 private:
  struct Hole {
    Ref<Node> target;
    // Where touches count as within.
    Ref<Node> node;
    Vec2 offset{0};
    bool follows = true;
    bool isCut = true;
    // A circle has a radius, a rectangle a half size.
    float radius = 0;
    Vec2 halfSize{0};
  };

  void Update() override;
  Hole CreateHole(const Ref<Node>& target, GuideMaskType shape, float factor);
  Ref<Node> FindCanUseItem(GuideMaskType shape);
  void ReleaseHoles();
  void SetShowCircles(float scale);
  void Report(PointerEventKind kind, const PointerEvent& event);

  std::vector<Hole> _holes;
  // They stay lifted from step to step, until the mask hides.
  std::vector<Ref<Node>> _lifted;
  Tween _fade;
  Tween _appearing;
  float _changeTime = 0;
};

}  // namespace velmora::OutsideGuide
