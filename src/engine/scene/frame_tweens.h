#pragma once

#include "engine/core/wiring.h"

namespace velmora {

// The tweens, which stand on the scene, as the frame loop drives them: advanced after the frame's routines, and ended
// with everything else when the engine is reset. The tweens fill it.
struct FrameTweensPort {
  virtual ~FrameTweensPort() = default;

  virtual void Advance(float scaledSeconds, float unscaledSeconds) {}
  virtual void Clear() {}
};
inline Port<FrameTweensPort> frameTweens{"FrameTweens"};

}  // namespace velmora
