#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {
class Camera;
class Collider2D;
class Node;
}  // namespace velmora

namespace velmora::ASMR {

// An object that a tap or a dropped tool answers, with the timeline that replies.
class ClickTarget {
 public:
  ClickTarget(Node& clickTargetTr, int timelineId);

  void Show();
  void Hide();
  int TimelineId() const { return _timeLineId; }
  Ref<Node> ClickTargetTr() const { return _root_Tr; }
  Ref<Collider2D> Collision2D() const { return _collision2D; }

 private:
  Ref<Node> _root_Tr;
  int _timeLineId;
  Ref<Collider2D> _collision2D;
};

// A tool that the finger carries by its hold point: its child "Anchor", else its child "collision", else itself.
class DragTarget {
 public:
  // Throws ActionDataError for a tool without a "collision" child that has a 2D collider.
  explicit DragTarget(Node& root);

  void Show();
  void Hide();
  Vec3 GetPosition() const;
  void MoveTo(Vec3 pos);
  Ref<Collider2D> Collision2D() const { return _collision2D; }
  Ref<Node> CollisionTr() const { return _collision; }
  Ref<Node> Root() const { return _root; }

  bool CanMove = true;

 private:
  Ref<Node> _root;
  Ref<Node> _anchor;
  Ref<Node> _collision;
  Ref<Collider2D> _collision2D;
  Vec3 _offset{0};
};

// The marker of an area.
class ShowTarget {
 public:
  explicit ShowTarget(Node& targetTr) : _root_Tr(&targetTr) {}

  void Show();
  void Hide();
  Ref<Node> TargetTr() const { return _root_Tr; }

 private:
  Ref<Node> _root_Tr;
};

// Where a screen point lands on the level's plane.
Vec3 ToWorld(const Camera* camera, Vec2 screen);

// A tap, as a world point.
class InputClickHandle {
 public:
  InputClickHandle(Ref<Camera> camera, std::function<void(Vec2)> onClick);
  void Update();

  bool CanUpdate = true;

 private:
  Ref<Camera> _camera;
  std::function<void(Vec2)> _onClick;
};

// A press that carries the tool along, and its lift.
class InputDragOrClickHandle {
 public:
  InputDragOrClickHandle(Ref<Camera> camera, DragTarget* dragTarget, std::function<void(Vec2)> onBeginMove,
                         std::function<void()> onMove, std::function<void()> onEndMove);
  // A press begins only after the finger has been up while the handle listened: one held from an earlier step, or
  // from before a reset, takes nothing.
  void Update();
  // Ends a press without telling of its end.
  void Reset() { _mouseDown = _liftedSince = false; }

  bool CanUpdate = true;

 private:
  DragTarget* _dragTarget;
  Ref<Camera> _camera;
  bool _mouseDown = false;
  bool _liftedSince = false;
  Vec3 _lastPos{0};
  std::function<void(Vec2)> _onBeginMove;
  std::function<void()> _onMove;
  std::function<void()> _onEndMove;
};

// The distance one finger travels, in pixels, summed over every touch.
class InputSwipeSingleHandle {
 public:
  InputSwipeSingleHandle(std::function<void()> onBeginSwipe, std::function<void()> onSwipe,
                         std::function<void()> onEndSwipe);
  void Update();
  // No finger on the screen and the mouse button up.
  static bool EndTouch();

  float totalDistance = 0;
  float swipeDistance = 0;

 private:
  void MoveStep(Vec2 point);

  Vec2 touchStartPos{0};
  std::function<void()> _onBeginSwipe;
  std::function<void()> _onSwipe;
  std::function<void()> _onEndSwipe;
  bool _isMouseDown = false;
};

// How much two fingers pinch in and out, in pixels: every change of their distance counts. With a mouse the wheel
// pinches too, each notch as far as the fingers' distance changing by a fixed share of the screen's height.
class InputSwipeDoubleHandle {
 public:
  InputSwipeDoubleHandle(std::function<void()> onBeginSwipe, std::function<void()> onSwipe,
                         std::function<void()> onEndSwipe);
  void Update();
  static bool EndTouch() { return InputSwipeSingleHandle::EndTouch(); }
  float TotalDistance() const { return _totalDistance; }
  void SetTotalDistance(float distance) { _totalDistance = distance; }

 private:
  Vec2 initialTouch1Pos{0};
  Vec2 initialTouch2Pos{0};
  float initialDistance = 0;
  float _totalDistance = 0;
  std::function<void()> _onBeginSwipe;
  std::function<void()> _onSwipe;
  std::function<void()> _onEndSwipe;
  bool _isBegin = false;
  // A pinch of the wheel is under way until the wheel has rested a moment; the real time of its last notch.
  bool _isWheeling = false;
  double _lastNotchSeconds = 0;

  // Whether the wheel made or ended a pinch in this frame.
  bool WheelPinch();
};

}  // namespace velmora::ASMR
