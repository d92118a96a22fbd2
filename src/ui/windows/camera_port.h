#pragma once

#include "engine/core/wiring.h"

namespace velmora {

class Camera;

// Whoever must know the interface's camera as soon as the root is made.
struct UICameraPort {
  virtual ~UICameraPort() = default;
  virtual void BindUICamera(Camera* camera) {}
};
inline Port<UICameraPort> uiCameraUser{"UICameraUser"};

}  // namespace velmora
