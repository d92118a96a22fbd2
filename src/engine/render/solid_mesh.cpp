/*
 * Turns a solid mesh into bytes and back, and works out the values that follow from its vertices.
 * Encode and Decode go through the same parts in the same order, so a change to one needs the same
 * change in the other. Complete fills the box and the rims, which Encode stores as they stand and
 * Decode takes as read, so it has to run after the vertices are set and before encoding.
 */
#include "engine/render/solid_mesh.h"

#include <atomic>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/assets.h"
#include "engine/assets/bytes.h"
#include "engine/core/log.h"
#include "engine/render/gpu_device.h"

namespace velmora {
namespace {

constexpr std::string_view kMagic = "solid mesh 1";

// The vertices and indices go as they lie in memory: both ends are little-endian machines.
template <class T>
std::string_view AsBytes(const std::vector<T>& items) {
  // A view into the vector's own storage: it holds only while the vector lives and is not resized.
  return {reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T)};
}

template <class T>
std::vector<T> FromBytes(std::string_view bytes) {
  if (bytes.size() % sizeof(T) != 0) throw EngineError("A solid mesh holds a broken list");
  // Copied out rather than read in place, since bytes inside a larger string need not be aligned
  // for T.
  std::vector<T> items(bytes.size() / sizeof(T));
  // An empty list has no storage to copy into: a hull or a picture may well be missing.
  if (!items.empty()) std::memcpy(items.data(), bytes.data(), bytes.size());
  return items;
}

}  // namespace

std::shared_ptr<SolidMesh> SolidMesh::Decode(AssetData data) {
  ByteReader reader(data.bytes);
  if (reader.Text() != kMagic) throw EngineError("\"{}\" is no solid mesh", data.name);
  auto mesh = std::make_shared<SolidMesh>();
  mesh->vertices = FromBytes<Vertex>(reader.Text());
  mesh->indices = FromBytes<uint16_t>(reader.Text());
  mesh->hull = FromBytes<Vec3>(reader.Text());
  mesh->bounds.center = reader.Vector<Vec3>();
  mesh->bounds.size = reader.Vector<Vec3>();
  // With 8 vertices an index of 7 passes and 8 throws, so later users of the indices need not
  // check them again.
  for (const uint16_t index : mesh->indices) {
    if (index >= mesh->vertices.size()) throw EngineError("\"{}\" has a corner past its vertices", data.name);
  }
  if (mesh->indices.size() % 3 != 0) throw EngineError("\"{}\" has a triangle short of a corner", data.name);
  if (const std::string_view picture = reader.Text(); !picture.empty()) {
    mesh->texture = Texture::FromBytes(data.name, picture);
    if (!mesh->texture) throw EngineError("The picture of \"{}\" cannot be read", data.name);
  }
  return mesh;
}

SolidMesh::SolidMesh() {
  // Atomic, so that meshes made on several threads at once still get different numbers; the first
  // is 1.
  static std::atomic<uint64_t> made{0};
  _serial = ++made;
}

SolidMesh::~SolidMesh() { GpuDevice::Release(*this); }

std::string SolidMesh::Encode() const {
  ByteWriter writer;
  writer.Text(kMagic);
  writer.Text(AsBytes(vertices));
  writer.Text(AsBytes(indices));
  writer.Text(AsBytes(hull));
  writer.Vector(bounds.center);
  writer.Vector(bounds.size);
  writer.Text(texture ? texture->ReadPixels().EncodePng() : std::string());
  return writer.Take();
}

void SolidMesh::Complete() {
  bounds = {};
  if (vertices.empty()) return;
  // The box grows from a point of the mesh itself, so it takes in no place where the mesh has
  // nothing.
  bounds.center = vertices.front().position;
  // Positions are matched exactly: corners that differ in the last bit of a coordinate keep
  // separate sums.
  std::map<std::tuple<float, float, float>, Vec3> sums;
  for (const Vertex& vertex : vertices) {
    bounds.Encapsulate(vertex.position);
    sums[{vertex.position.x, vertex.position.y, vertex.position.z}] += vertex.normal;
  }
  for (Vertex& vertex : vertices) {
    const Vec3 sum = sums[{vertex.position.x, vertex.position.y, vertex.position.z}];
    // Normals along x, y and z at a cube's corner give a rim of about (0.58, 0.58, 0.58). Opposite
    // normals, as on a thin sheet, sum to nothing and cannot be normalized, so such a vertex keeps
    // its own.
    vertex.rim = glm::length(sum) > 1e-6f ? glm::normalize(sum) : vertex.normal;
  }
}

void FieldTraits<SolidMeshPtr>::FromText(SolidMeshPtr& mesh, std::string_view reference, FieldContext&) {
  mesh = reference.empty() ? nullptr : Assets::Find<SolidMesh>(reference);
}

}  // namespace velmora
