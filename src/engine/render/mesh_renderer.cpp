/*
 * Measures a mesh by its vertices and hands its triangles to the draw list; without a mesh,
 * nothing is added.
 */
#include "engine/render/mesh_renderer.h"

namespace velmora {

Bounds Mesh::GetBounds() const {
  if (vertices.empty()) return {};
  // Starts at a real vertex, so the box spans nothing but the mesh.
  Bounds bounds{vertices.front().position};
  for (const Vertex& vertex : vertices) bounds.Encapsulate(vertex.position);
  return bounds;
}

void MeshRenderer::DrawShapes(DrawList& list, const Camera&) {
  if (_mesh) list.AddTriangles(MaterialTexture(), _mesh->vertices, _mesh->indices);
}

}  // namespace velmora
