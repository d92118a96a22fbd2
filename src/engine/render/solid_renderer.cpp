/*
 * Keeps the lists of enabled solid renderers and lightings that the 3D pass reads, and measures a
 * renderer on the screen. Enabling appends to a list and disabling erases, so the plain pointers
 * in it stand for enabled components in the order they were enabled.
 */
#include "engine/render/solid_renderer.h"

#include <algorithm>
#include <limits>

#include "engine/render/camera.h"

namespace velmora {
namespace {

std::vector<SolidRenderer*> enabledRenderers;
uint32_t enabledCount = 0;
std::vector<SolidLighting*> enabledLightings;

}  // namespace

const std::vector<SolidRenderer*>& SolidRenderer::All() { return enabledRenderers; }

// The 2D pass never sees it: it draws in the 3D pass.
bool SolidRenderer::IsSeenBy(const Camera*) const { return false; }

Rect SolidRenderer::ScreenArea(const Camera& camera) const {
  if (!_mesh || (_mesh->hull.empty() && _mesh->vertices.empty())) return {};
  // The box starts inside out, so the first point sets both corners; with no points it would stay
  // so, hence the early return.
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  const auto take = [&](Vec3 local) {
    const Vec2 seen(camera.WorldToScreenPoint(OwnNode().TransformPoint(local)));
    low = glm::min(low, seen);
    high = glm::max(high, seen);
  };
  if (!_mesh->hull.empty()) {
    for (const Vec3& point : _mesh->hull) take(point);
  } else {
    for (const SolidMesh::Vertex& vertex : _mesh->vertices) take(vertex.position);
  }
  return Rect::FromMinMax(low, high);
}

void SolidRenderer::OnEnable() {
  // Numbers are not handed back on disabling: a renderer enabled again gets a new, later one,
  // matching its new place at the list's end.
  _enabledOrder = ++enabledCount;
  enabledRenderers.push_back(this);
}

void SolidRenderer::OnDisable() { std::erase(enabledRenderers, this); }

// When the first is disabled, the next in line takes over.
const SolidLighting* SolidLighting::Current() { return enabledLightings.empty() ? nullptr : enabledLightings.front(); }

void SolidLighting::OnEnable() { enabledLightings.push_back(this); }

void SolidLighting::OnDisable() { std::erase(enabledLightings, this); }

}  // namespace velmora
