/*
 * Finds, creates and destroys cameras, and redraws those that render into a texture.
 */
#include "services/scene/camera_manager.h"

#include "framework/core/game_object_factory.h"
#include "ui/windows/ui_root.h"

namespace velmora::CameraManager {

Ref<Camera> MainCamera() {
  static Ref<Camera> main;
  // A destroyed camera leaves the reference empty, and that is what brings a new lookup.
  if (!main) main = Camera::Main();
  return main;
}

Ref<Camera> UICamera() { return UIRoot::Instance().mUICamera; }

Ref<Camera> CreateCamera(std::string name) {
  const Ref<Node> node = GameObjectFactory::Create(true);
  node->SetName(std::move(name));
  return node->Add<Camera>();
}

void DestroyCamera(Camera* camera) {
  // The whole node goes, with whatever else was put on it.
  if (camera) Destroy(camera->GetNode());
}

void ReRenderAll() {
  // The others are drawn afresh with every frame.
  for (Camera* camera : Camera::All()) {
    if (camera->TargetTexture()) camera->Render();
  }
}

}  // namespace velmora::CameraManager
