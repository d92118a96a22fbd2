#pragma once

#include "engine/input/pointer_event.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// A window that any touch on it destroys.
class CloseWithTouch : public UIWindow, public PointerDownHandler {
 public:
  FIELDS(CloseWithTouch, IsPassEvent);

  void OnPointerDown(const PointerEvent& event) override;

  // The touch also presses the first thing beneath that takes presses.
  bool IsPassEvent = false;

 private:
  void PassOn(const PointerEvent& event);

  bool _passing = false;
};

// A window that is destroyed by a touch on it that misses a rectangle.
class CloseWithTouchOutside : public UIWindow, public PointerDownHandler {
 public:
  void OnPointerDown(const PointerEvent& event) override;

 protected:
  // With none it never closes.
  virtual Ref<RectTransform> GetTouchCheckRect() = 0;
};

// A window that the next touch anywhere destroys. The touch still reaches whatever it lands on.
class CloseWithTouchPass : public UIWindow {
 public:
  // The back key closes it as a touch would, and goes no further.
  bool OnBack() override;

 protected:
  void Update() override;
};

// Deactivates its node on a touch that misses a rectangle.
class HideWithTouchOutside : public Component, public PointerDownHandler {
 public:
  void OnPointerDown(const PointerEvent& event) override;
  void CloseWindow() { SetActive(false); }

 protected:
  virtual Ref<RectTransform> GetTouchCheckRect() = 0;
};

}  // namespace velmora
