#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/fields.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"

namespace velmora {

struct AssetData;

// A solid model for the 3D pass: triangles with a normal, a colour and, for a printed picture, texture coordinates at
// each corner. Its convex hull gives its collider and its box the space it takes. The graphics device takes it at its
// first drawing and keeps it until the mesh is destroyed.
//
// Triangles run clockwise seen from outside, and only their outer sides are drawn.
class SolidMesh {
 public:
  // The vertex as the device reads it.
  struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    // The mean of the normals at this position, along which the outline swells without tearing at sharp edges.
    Vec3 rim{0, 1, 0};
    Vec2 uv{0};
    Color32 color{255, 255, 255, 255};
  };

  // Throws for bytes that Encode did not write.
  static std::shared_ptr<SolidMesh> Decode(AssetData data);

  SolidMesh();
  SolidMesh(const SolidMesh&) = delete;
  SolidMesh& operator=(const SolidMesh&) = delete;
  ~SolidMesh();

  std::string Encode() const;
  // Works out `bounds` from the vertices and each vertex's rim from the normals that share its position.
  void Complete();
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<Vec3> hull;
  Bounds bounds;
  // Printed where the vertices' texture coordinates say, over their colour. Null for none.
  TexturePtr texture;

 private:
  friend class GpuDevice;

  // No other mesh of the process has it, wherever in memory each lies: a mesh made where another lay is told apart.
  uint64_t _serial;
  unsigned _vertexBuffer = 0;
  unsigned _indexBuffer = 0;
  // Among the meshes whose things the device draws together.
  bool _drawnTogether = false;
};

using SolidMeshPtr = std::shared_ptr<SolidMesh>;

// In a layout: an asset's reference, or nothing.
template <>
struct FieldTraits<SolidMeshPtr> {
  static void FromText(SolidMeshPtr& mesh, std::string_view reference, FieldContext& context);
};

}  // namespace velmora
