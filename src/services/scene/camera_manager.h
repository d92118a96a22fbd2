#pragma once

#include <string>

#include "engine/render/camera.h"

namespace velmora::CameraManager {

// It stays the same until it is destroyed, also while it is switched off.
Ref<Camera> MainCamera();
Ref<Camera> UICamera();
// On a node that survives scene changes.
Ref<Camera> CreateCamera(std::string name);
void DestroyCamera(Camera* camera);
void ReRenderAll();

}  // namespace velmora::CameraManager
