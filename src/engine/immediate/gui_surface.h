#pragma once

#include <functional>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/immediate/immediate_gui.h"
#include "engine/input/pointer_event.h"

namespace velmora {

// A canvas rectangle that an immediate-mode GUI draws on.
// Every late update it runs one pass for each pointer and key event that reached it, then a repaint pass, whose shapes
// it draws; it catches every touch on its rectangle.
class GuiSurface : public Graphic,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public DragHandler,
                   public WheelHandler {
 public:
  // Called in every pass. What it throws goes to the frame loop.
  std::function<void(ImmediateGui&)> onGui;
  // Filled behind the controls.
  Color backdrop{0, 0, 0, 0};

  ImmediateGui& Gui() { return _gui; }
  // The pending passes and a repaint pass; the late update runs them.
  void RunPasses();
  // GUI units from the top left corner of the rectangle.
  Vec2 ToGuiPoint(Vec2 local) const;

  void Draw(const GraphicDraw& draw) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnWheel(const PointerEvent& event) override;

 protected:
  void LateUpdate() override;

 private:
  Vec2 GuiPointOf(const PointerEvent& event, Vec2 screenPoint) const;
  void Pass(const GuiEvent& event);

  ImmediateGui _gui;
  std::vector<GuiEvent> _pending;
};

}  // namespace velmora
