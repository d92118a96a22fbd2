#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace velmora {

// Triangles, three indices each.
struct Mesh {
  Bounds GetBounds() const;

  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Draws a mesh with its material's texture. Solid bodies take a shader with a depth test, such as "Solid".
class MeshRenderer : public Renderer {
 public:
  DERIVED_FIELDS(MeshRenderer, Renderer, _mesh);

  const MeshPtr& GetMesh() const { return _mesh; }
  void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }

  Bounds LocalBounds() const override { return _mesh ? _mesh->GetBounds() : Bounds{}; }

 protected:
  void DrawShapes(DrawList& list, const Camera& camera) override;

 private:
  MeshPtr _mesh;
};

}  // namespace velmora
