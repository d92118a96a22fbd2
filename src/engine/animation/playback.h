#pragma once

#include "engine/scene/component.h"

namespace velmora {

// A component that plays something in the animators' phase of the frame, while it is enabled.
class Playback : public Component {
 public:
  FIELDS(Playback, _speed, _unscaled);

  // The frame's systems: one moves every playback on; the other shows the first pose of those started after that.
  static void AdvanceAll();
  static void ShowLateStarters();

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // Whether it ignores the time scale.
  bool IsUnscaled() const { return _unscaled; }
  void SetUnscaled(bool unscaled) { _unscaled = unscaled; }

  // Moves on by that time multiplied by the speed, and shows the result at once. Zero only shows.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  virtual void Run(float seconds) = 0;
  // Asks to be shown before the frame is drawn.
  void MarkUnshown() { _unshown = true; }

 private:
  void AdvanceContained(float seconds);

  float _speed = 1;
  bool _unscaled = false;
  bool _listed = false;
  bool _unshown = false;
};

}  // namespace velmora
