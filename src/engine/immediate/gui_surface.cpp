/*
 * Pointer handlers turn canvas input into GUI events and only queue them. The late update adds the
 * keystrokes, runs the handler for each queued event in order, and ends with a repaint pass. Draw
 * then replays the shapes of the last repaint without calling the handler.
 */
#include "engine/immediate/gui_surface.h"

#include "engine/input/input.h"
#include "engine/input/raycaster.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace velmora {

Vec2 GuiSurface::ToGuiPoint(Vec2 local) const {
  // The rectangle's y runs up and the GUI's runs down, so y is measured from the top edge: with y
  // = -50 and height 100, local y 50 gives 0 and local y -50 gives 100.
  const Rect rect = GetRect()->LocalRect();
  return {local.x - rect.x, rect.YMax() - local.y};
}

Vec2 GuiSurface::GuiPointOf(const PointerEvent& event, Vec2 screenPoint) const {
  return ToGuiPoint(ScreenToLocalPoint(OwnNode(), screenPoint, event.EventCamera()));
}

void GuiSurface::OnPointerDown(const PointerEvent& event) {
  _pending.push_back({.type = GuiEventType::PointerDown, .position = GuiPointOf(event, event.position)});
}

void GuiSurface::OnPointerUp(const PointerEvent& event) {
  _pending.push_back({.type = GuiEventType::PointerUp, .position = GuiPointOf(event, event.position)});
}

void GuiSurface::OnDrag(const PointerEvent& event) {
  // Both ends are converted, so the movement comes out in GUI units with y down, like the
  // position.
  const Vec2 now = GuiPointOf(event, event.position);
  const Vec2 before = GuiPointOf(event, event.position - event.delta);
  _pending.push_back({.type = GuiEventType::Drag, .position = now, .delta = now - before});
}

void GuiSurface::OnWheel(const PointerEvent& event) {
  _pending.push_back(
      {.type = GuiEventType::Wheel, .position = GuiPointOf(event, event.position), .delta = event.wheel});
}

void GuiSurface::LateUpdate() { RunPasses(); }

void GuiSurface::Pass(const GuiEvent& event) {
  if (!onGui) return;
  _gui.Run(onGui, event, GetRect()->LocalRect().Size());
}

void GuiSurface::RunPasses() {
  // Focus is read before the queued presses run, so a tap that focuses a field does not also feed
  // it this update's keys.
  if (_gui.HasKeyboardFocus()) {
    for (const Keystroke& stroke : Input::Keystrokes()) {
      if (stroke.kind == Keystroke::Kind::Text) {
        _pending.push_back({.type = GuiEventType::KeyDown, .text = stroke.text});
      } else if (stroke.kind == Keystroke::Kind::Key) {
        _pending.push_back({.type = GuiEventType::KeyDown, .key = stroke.key});
      }
    }
  }
  // Taken out first: a pass may end up closing the surface.
  std::vector<GuiEvent> events = std::move(_pending);
  _pending.clear();
  for (const GuiEvent& event : events) Pass(event);
  Pass({.type = GuiEventType::Repaint});
}

void GuiSurface::Draw(const GraphicDraw& draw) {
  if (backdrop.a > 0) draw.list.AddQuad(nullptr, draw.rect, Rect{0, 0, 1, 1}, backdrop * draw.color);
  _gui.Paint(draw.list, draw.transform, draw.rect);
}

}  // namespace velmora
