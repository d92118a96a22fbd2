/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen.
 * Cameras enter and leave the list as they are enabled and disabled, and the lookups split it by
 * whether a camera is held ahead. Screen conversions go through viewport space, where the view
 * spans 0 to 1, and z stays the distance along the camera's forward axis throughout.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

#include "engine/render/render_texture.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"

namespace velmora {
namespace {

// Not owned, and in the order of enabling, which settles ties in the lookups below.
std::vector<Camera*> enabledCameras;

}  // namespace

std::vector<Camera*> Camera::All() {
  // Works on a copy, so the caller may enable or disable cameras while walking the result.
  std::vector<Camera*> cameras = enabledCameras;
  std::erase_if(cameras, &Camera::HeldAhead);
  std::ranges::stable_sort(cameras, {}, &Camera::Depth);
  return cameras;
}

std::vector<Camera*> Camera::Ahead() {
  std::vector<Camera*> cameras;
  std::ranges::copy_if(enabledCameras, std::back_inserter(cameras), &Camera::HeldAhead);
  std::ranges::stable_sort(cameras, {}, &Camera::Depth);
  return cameras;
}

Camera* Camera::Main() {
  const auto found = std::ranges::find_if(
      enabledCameras, [](const Camera* camera) { return camera->IsMain() && !camera->HeldAhead(); });
  return found == enabledCameras.end() ? nullptr : *found;
}

void Camera::OnEnable() { enabledCameras.push_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

int Camera::PixelWidth() const { return _target ? _target->Width() : Screen::Width(); }

int Camera::PixelHeight() const { return _target ? _target->Height() : Screen::Height(); }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / PixelHeight(); }

float Camera::ViewHeightAt(float distance) const {
  // An orthographic size is half the height, so 5 gives 10 at any distance. In perspective, 60
  // degrees at distance 10 gives 2 * 10 * tan(30°), about 11.5.
  return 2 * (_orthographic ? _orthographicSize : distance * std::tan(_fieldOfView * kDegToRad / 2));
}

float Camera::DistanceTo(Vec3 world) const { return glm::dot(world - OwnNode().Position(), OwnNode().Forward()); }

Mat4 Camera::WorldToClip() const {
  const float halfWidth = _orthographicSize * Aspect();
  const Mat4 projection =
      _orthographic ? glm::orthoLH_NO(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize, _nearClip, _farClip)
                    : glm::perspectiveLH_NO(_fieldOfView * kDegToRad, Aspect(), _nearClip, _farClip);
  // The rightmost step applies first: move the camera to the origin, undo its turn, then project.
  // The node's scale plays no part.
  return glm::translate(projection * glm::mat4_cast(glm::inverse(OwnNode().Rotation())), -OwnNode().Position());
}

Vec3 Camera::WorldToViewportPoint(Point world) const {
  const Vec3 seen = glm::inverse(OwnNode().Rotation()) * (Vec3(world) - OwnNode().Position());
  const float height = ViewHeightAt(seen.z);
  // In perspective, a point level with the camera has a view of no height; the centre is returned
  // in place of a division by zero.
  if (height == 0) return Vec3(0.5f, 0.5f, seen.z);
  return Vec3(seen.x / (height * Aspect()) + 0.5f, seen.y / height + 0.5f, seen.z);
}

Vec3 Camera::ViewportToWorldPoint(Point viewport) const {
  const float height = ViewHeightAt(viewport.z);
  // Undoes WorldToViewportPoint, with z telling how far ahead the point lies.
  const Vec3 seen((viewport.x - 0.5f) * height * Aspect(), (viewport.y - 0.5f) * height, viewport.z);
  return OwnNode().Position() + OwnNode().Rotation() * seen;
}

Vec3 Camera::WorldToScreenPoint(Point world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Point screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::ScreenToViewportPoint(Point screen) const { return Vec3(screen) / Vec3(PixelWidth(), PixelHeight(), 1); }

Vec3 Camera::ViewportToScreenPoint(Point viewport) const {
  return Vec3(viewport) * Vec3(PixelWidth(), PixelHeight(), 1);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // Rays start on the near plane, not at the camera itself. Orthographic rays all run forward;
  // perspective ones aim at the same screen point on the far plane.
  const Vec3 origin = ScreenToWorldPoint(ToVec3(screen, _nearClip));
  if (_orthographic) return {origin, OwnNode().Forward()};
  return {origin, Normalized(ScreenToWorldPoint(ToVec3(screen, _farClip)) - origin)};
}

void Camera::Render() { Rendering::DrawCamera(*this); }

}  // namespace velmora
