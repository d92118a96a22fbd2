#include "home/rooms/room_camera.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tweens/tween.h"
#include "services/scene/camera_manager.h"

namespace velmora {
namespace {

constexpr float kPixelsPerUnit = 100;
constexpr Vec2 kDesignSize{RoomCamera::DESIGN_WIDTH, RoomCamera::DESIGN_HEIGHT};
constexpr Vec3 kHome{0, 0, RoomCamera::CAMERA_BASE_Z};

float ScreenAspect() { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

// A design area covers the screen, its excess cut off, down to a screen as wide as 3:4. A wider one would cut the room
// to a strip about its middle, hiding pieces, their bubbles and the floor: it shows as much of the area's height as 3:4
// does, and the room's walls and floor go on beside it (RoomGraphic).
float SizeThatCovers(Vec2 area) {
  constexpr float kWidestAspect = 3.f / 4;
  const float height = std::max(std::min(area.x / ScreenAspect(), area.y), std::min(area.x / kWidestAspect, area.y));
  return height / kPixelsPerUnit * 0.5f;
}

// Keeps the room covering a window whose shape the player changes.
class RoomCameraFitter : public Component {
 public:
  void TakeHomeSize() { OwnNode().Require<Camera>()->SetOrthographicSize(_homeSize = RoomCamera::HomeSize()); }

 private:
  void LateUpdate() override {
    const float size = RoomCamera::HomeSize();
    if (size == _homeSize) return;
    const Ref<Camera> camera = OwnNode().Require<Camera>();
    camera->SetOrthographicSize(camera->OrthographicSize() * size / std::exchange(_homeSize, size));
  }

  float _homeSize = 1;
};

}  // namespace

RoomCamera::RoomCamera() : _camera(CameraManager::MainCamera()) {
  ResetDesignArea();
  if (!_camera) return;
  Tweens::Kill(_camera);
  _camera->OwnNode().ResetLocalPose();
  _camera->OwnNode().SetLocalPosition(kHome);
  _camera->SetOrthographic(true);
  CalculateOrthographicSize(DESIGN_WIDTH, DESIGN_HEIGHT);
  _camera->OwnNode().GetOrAdd<RoomCameraFitter>()->TakeHomeSize();
}

Ref<Camera> RoomCamera::Get() const { return _camera ? _camera : CameraManager::MainCamera(); }

void RoomCamera::Set(Camera* camera) { _camera = camera; }

float RoomCamera::HomeSize() { return SizeThatCovers(kDesignSize); }

float RoomCamera::ScreenPixelsPerDesignPixel() {
  return static_cast<float>(Screen::Height()) / (SizeThatCovers(_dynamicDesignSize) * 2 * kPixelsPerUnit);
}

void RoomCamera::ResetDesignArea() {
  _dynamicCenterPosition = Vec2(0);
  _dynamicDesignSize = kDesignSize;
}

float RoomCamera::CalculateOrthographicSize(float width, float height) {
  constexpr float kTallScreen = 1.5f;
  const float size = SizeThatCovers({width, height});
  if (1 / ScreenAspect() > kTallScreen) {
    // The tester's overlay lies over every camera in screen space, so only the room's camera takes the size.
    if (const auto camera = CameraManager::MainCamera()) camera->SetOrthographicSize(size);
  }
  return size;
}

bool RoomCamera::TryFocusAt(Vec2 point, float size) {
  constexpr float kLeastSize = 0.1f;
  if (size <= kLeastSize) return false;
  const float reach = std::max(std::abs(point.x), std::abs(point.y));
  if (size > CalculateOrthographicSize(DESIGN_WIDTH, DESIGN_HEIGHT) - 2 * reach) return false;
  GlideTo({point, CAMERA_BASE_Z}, size);
  return true;
}

void RoomCamera::FocusTowards(Vec3 itemPosition, Vec2 offset) {
  constexpr float kShare = 1.0f / 3;
  _dynamicCenterPosition = offset * kShare;
  _dynamicDesignSize = kDesignSize - 2.0f * glm::abs(_dynamicCenterPosition);
  const float size = CalculateOrthographicSize(DesignWidth(), DesignHeight());
  GlideTo(glm::mix(kHome, Vec3(itemPosition.x, itemPosition.y, 0), kShare), size);
}

void RoomCamera::FocusOff() {
  GlideTo(kHome, HomeSize());
  ResetDesignArea();
}

void RoomCamera::GlideTo(Vec3 position, float size) {
  constexpr float kSeconds = 0.5f;
  const Ref<Camera> camera = Get();
  if (!camera) return;
  Tweens::Kill(camera);
  Tweens::Move(camera, position, kSeconds).SetTarget(camera);
  Tweens::Float(camera->OrthographicSize(), size, kSeconds, Bind(camera, &Camera::SetOrthographicSize))
      .SetTarget(camera);
}

}  // namespace velmora
