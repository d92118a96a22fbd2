/*
 * Gathers what raycasters find under a screen point, puts it in drawing order, and converts points
 * between screen, world and a node's plane. Raycasters enter a shared list when enabled and leave
 * it when disabled; a cast over all of them pools their hits before sorting, so hits of different
 * raycasters are ranked against one another.
 */
#include "engine/input/raycaster.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace velmora {
namespace {

std::vector<Ref<Raycaster>> enabledRaycasters;

// A later key decides only where the ones before it are equal, and the greater value lies on top.
bool LiesAbove(const RaycastHit& a, const RaycastHit& b) {
  if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
  if (const int order = Compare(a.sortKey, b.sortKey)) return order > 0;
  if (a.drawSerial != b.drawSerial) return a.drawSerial > b.drawSerial;
  return a.drawIndex > b.drawIndex;
}

}  // namespace

std::vector<RaycastHit> Raycaster::Raycast(Vec2 screenPoint) {
  std::vector<RaycastHit> hits;
  CollectHits(screenPoint, hits);
  SortTopmostFirst(hits);
  return hits;
}

std::vector<RaycastHit> Raycaster::RaycastWithAll(Vec2 screenPoint) {
  std::vector<RaycastHit> hits;
  // Walks a copy, so that a raycaster enabled or disabled during the casts cannot upset the loop.
  // Empty references are passed over.
  for (const Ref<Raycaster>& raycaster : std::vector(enabledRaycasters)) {
    if (raycaster) raycaster->CollectHits(screenPoint, hits);
  }
  SortTopmostFirst(hits);
  return hits;
}

void Raycaster::OnEnable() { enabledRaycasters.emplace_back(this); }
void Raycaster::OnDisable() { std::erase(enabledRaycasters, Ref(this)); }

// Stable, so hits that tie in all four keys keep the order in which they were collected.
void SortTopmostFirst(std::vector<RaycastHit>& hits) { std::ranges::stable_sort(hits, LiesAbove); }

Vec3 ScreenToWorldPointOn(const Node& node, Vec2 screenPoint, const Camera* camera) {
  const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{.origin = ToVec3(screenPoint)};
  const Vec3 normal = node.Forward();
  const float approach = glm::dot(ray.direction, normal);
  // Divides the distance to the plane along its normal by how much of it one step of the ray
  // covers. From z = 0 towards a plane at z = 10 with direction (0,0,1), that is 10/1. A ray
  // parallel to the plane would divide by zero, so its origin is returned instead.
  return approach == 0 ? ray.origin : ray.PointAt(glm::dot(node.Position() - ray.origin, normal) / approach);
}

Vec2 ScreenToLocalPoint(const Node& node, Vec2 screenPoint, const Camera* camera) {
  return node.InverseTransformPoint(ScreenToWorldPointOn(node, screenPoint, camera));
}

Vec2 WorldToScreenPoint(Vec3 worldPoint, const Camera* camera) {
  return camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint;
}

}  // namespace velmora
