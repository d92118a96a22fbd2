/*
 * Turns the screen's size and points on it into shares of the room's viewport, which is the whole
 * screen.
 */
#include "home/decoration/room_view.h"

#include "engine/render/screen.h"

namespace velmora {

RoomView::ScreenAspect RoomView::GetScreenAspect() const {
  constexpr float kWide = 16.f / 9;
  const float aspect = Screen::Size().x / Screen::Size().y;
  // A 4:3 landscape screen, at 1.33, is a Pad; exactly 16:9, anything wider, a square and portrait
  // are Normal.
  return aspect > 1 && aspect < kWide ? ScreenAspect::Pad : ScreenAspect::Normal;
}

Vec2 RoomView::GetViewportRectSize() const { return Screen::Size(); }

Rect RoomView::GetNormalizedViewportRect() const {
  const Vec2 share = GetViewportRectSize() / Screen::Size();
  return {1 - share.x, 1 - share.y, share.x, share.y};
}

Vec2 RoomView::GetNormalizedPosition(Vec2 screenPos) const {
  const Vec2 size = GetViewportRectSize();
  return (screenPos - Vec2(0, Screen::Size().y - size.y)) / size;
}

}  // namespace velmora
