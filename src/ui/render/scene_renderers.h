#pragma once

#include <string>
#include <utility>

#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace velmora {

class Camera;
class RawImage;

// Beside a camera: on request, copies the next frame that it draws into `RT`.
class CameraTextureVisitor : public Component {
 public:
  void SetCopyRTOnce(bool copy) { _copyOnce = copy; }
  // Reading takes the request back.
  bool CopyRTOnce() { return std::exchange(_copyOnce, false); }

  RenderTexturePtr RT;

 protected:
  void Awake() override;

 private:
  void OnRendered();

  bool _copyOnce = false;
};

// Shows what a camera sees in an image, through a texture on loan from the RenderTextureFactory.
class SceneRenderer {
 public:
  SceneRenderer(std::string name, Camera& camera, RawImage& image);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer() { Dispose(); }

  // Keeps the picture live for that many seconds.
  void Render(float time);
  void Dispose();

 private:
  Ref<Camera> _camera;
  Ref<RawImage> _image;
  RenderTexturePtr _texture;
  RoutineHandle _freeze;
};

// Shows one frame of a camera, caught by its CameraTextureVisitor, in an image.
class SceneRenderer2 : public Object {
 public:
  SceneRenderer2(Camera& camera, RawImage& image);

  // The image is clear until the frame is caught, that many seconds from now.
  void Render(float time);
  void Dispose();

 private:
  Routine Capture(float time);

  Ref<Camera> _camera;
  Ref<RawImage> _image;
  Ref<CameraTextureVisitor> _visitor;
  RoutineHandle _capture;
};

}  // namespace velmora
