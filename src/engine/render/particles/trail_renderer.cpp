/*
 * Keeps a list of the node's recent places and draws it as a ribbon that faces the camera.
 * LateUpdate ages the points, drops the expired from the back and adds the node's place at the
 * front once it has moved far enough; DrawShapes lays two vertices at each point and two triangles
 * between neighbours.
 */
#include "engine/render/particles/trail_renderer.h"

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/particles/soft_dot.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// Two vertices a point make 2048 at most, which 16-bit indices can number.
constexpr size_t kMaxPoints = 1024;

}  // namespace

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  Clear();
}

void TrailRenderer::LateUpdate() {
  for (TrailPoint& point : _points) point.age += Time::DeltaTime();
  while (!_points.empty() && (_points.back().age >= time || _points.size() >= kMaxPoints)) _points.pop_back();

  const Vec3 head = OwnNode().Position();
  const float step = minVertexDistance * std::abs(OwnNode().WorldScale().x);
  if (emitting && (_points.empty() || Distance(head, _points.front().position) > step)) _points.push_front({head, 0});
}

void TrailRenderer::DrawShapes(DrawList& list, const Camera& camera) {
  if (_points.size() < 2) return;
  const float unit = std::abs(OwnNode().WorldScale().x);
  const Vec3 viewAxis = camera.OwnNode().Forward();
  const Rect uv = sprite ? sprite->uv : Rect{0.5f, 0, 0, 1};

  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  for (size_t i = 0; i < _points.size(); ++i) {
    const float along = Clamp01(_points[i].age / time);
    // Taken across both neighbours, so the ribbon bends evenly at a point; at either end the point
    // itself replaces the neighbour it lacks.
    const Vec3 way = _points[std::min(i + 1, _points.size() - 1)].position - _points[i > 0 ? i - 1 : 0].position;
    const Vec3 side = Normalized(glm::cross(viewAxis, way)) * width.Evaluate(along) * unit * 0.5f;
    const float u = uv.x + uv.width * along;
    vertices.push_back({_points[i].position - side, {u, uv.y}, color.Evaluate(along)});
    vertices.push_back({_points[i].position + side, {u, uv.YMax()}, color.Evaluate(along)});
    if (i == 0) continue;
    for (const int corner : {0, 1, 3, 3, 2, 0}) indices.push_back(static_cast<uint16_t>(2 * (i - 1) + corner));
  }
  list.SetTransform(Mat4(1));
  list.AddTriangles((sprite ? *sprite : SoftDot()).texture.get(), vertices, indices);
}

}  // namespace velmora
