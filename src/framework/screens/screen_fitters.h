#pragma once

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace velmora {

// On a narrow screen, widens a camera's view until it shows as much across as the standard screen does.
class AdaptiveScreen : public Component {
 public:
  Ref<Camera> sceneCameras;
  FIELDS(AdaptiveScreen, sceneCameras);

 protected:
  void Start() override;
};

// Stretches its node sideways by as much as the screen is wider than the standard one.
class MultiResolution : public Component {
 public:
  void AdjustScale();

 protected:
  void Start() override { AdjustScale(); }
};

}  // namespace velmora
