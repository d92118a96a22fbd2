/*
 * Shows a camera's view in a RawImage, either live for a while or as one caught frame.
 * SceneRenderer draws straight into a pooled texture and later disables the camera. SceneRenderer2
 * raises a flag on the CameraTextureVisitor, whose OnRendered does the copying, and then puts the
 * visitor's `RT` in the image.
 */
#include "ui/render/scene_renderers.h"

#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "ui/render/texture_factories.h"

namespace velmora {

void CameraTextureVisitor::Awake() {
  OwnNode().Require<Camera>()->rendered += Bind(this, &CameraTextureVisitor::OnRendered);
}

void CameraTextureVisitor::OnRendered() {
  // The request is read first, so it is used up even when there is no `RT` to copy to.
  if (!CopyRTOnce() || !RT) return;
  Rendering::CopyTargetTo(*RT);
  DebugUtil::Log("Camera[{0}]:Blit a render texture", OwnNode().Name());
}

SceneRenderer::SceneRenderer(std::string name, Camera& camera, RawImage& image) : _camera(&camera), _image(&image) {
  constexpr int kDepthBits = 24;
  const Vec2Int size = image.GetRect()->Size();
  _texture = RenderTextureFactory::Instance().Create(std::move(name), size.x, size.y, kDepthBits);
  image.SetTexture(_texture);
  camera.SetTargetTexture(_texture);
}

void SceneRenderer::Render(float time) {
  if (!_camera || !_texture) return;
  _camera->SetEnabled(true);
  _camera->Render();
  // Without this, the timer of an earlier call would cut the new one short. Render(2) and another
  // Render(2) one second later keep the camera on until second three.
  _freeze.Stop();
  _freeze = CallLater(time, Bind(_camera, &Camera::SetEnabled, false));
}

void SceneRenderer::Dispose() {
  // A null `_texture` marks the object as disposed, so the destructor does nothing after an
  // explicit Dispose.
  if (!_texture) return;
  if (_camera) _camera->SetTargetTexture(nullptr);
  if (_image) _image->SetTexture(nullptr);
  RenderTextureFactory::Instance().Destroy(std::exchange(_texture, nullptr));
}

SceneRenderer2::SceneRenderer2(Camera& camera, RawImage& image)
    : _camera(&camera), _image(&image), _visitor(camera.Get<CameraTextureVisitor>()) {}

void SceneRenderer2::Render(float time) {
  if (!_camera || !_image) return;
  _camera->SetEnabled(true);
  _image->SetTexture(nullptr);
  _image->SetColor(Color::Clear());
  _capture.Stop();
  _capture = StartGlobalRoutine(Capture(time));
}

Routine SceneRenderer2::Capture(float time) {
  co_await Seconds(time);
  co_await EndOfFrame();
  // Asked for at the end of one frame, the copy is made during the next, hence the second wait
  // before `RT` is shown.
  if (_visitor) _visitor->SetCopyRTOnce(true);
  co_await EndOfFrame();
  if (_image && _visitor) {
    _image->SetTexture(_visitor->RT);
    _image->SetColor(Color::White());
  }
  if (_camera) _camera->SetEnabled(false);
}

void SceneRenderer2::Dispose() {
  if (_camera) _camera->SetEnabled(false);
  if (_visitor && _visitor->RT) std::exchange(_visitor->RT, nullptr)->Release();
  _visitor = nullptr;
  _capture.Stop();
}

}  // namespace velmora
