#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/solid_mesh.h"

namespace velmora {

class Camera;
class SolidLighting;

// What one camera's 3D pass draws: its solid renderers, whatever their meshes, lit together; the outlined among them
// drawn again as swollen hulls, one mesh at a time; and the soft shadows on the floor. It needs no graphics device.
struct SolidPass {
  // Read by the device as they stand.
  struct Instance {
    Mat4 model{1};
    Vec4 tint{1};
    Vec4 look{1, 1, 0, 0};  // Saturation, contrast, the outline's size, 1 if it darkens where it meets the floor.
    Vec4 outline{0};
    // The renderer's enabled order: of lit things at one depth, the later shows, whichever is drawn first.
    uint32_t order = 0;
  };

  enum class Kind { Lit, Outline, Shadow };

  struct Batch {
    const SolidMesh* mesh;  // Null for the lit things, whose meshes are in `meshes`, and for the shadows.
    Kind kind;
    int first;
    int count;
  };

  void Collect(const Camera& camera);
  int TriangleCount(const Batch& batch) const;

  Mat4 worldToClip{1};
  std::vector<Instance> instances;
  // The mesh of each instance, grouped by mesh; null for a shadow.
  std::vector<const SolidMesh*> meshes;
  std::vector<Batch> batches;
  const SolidLighting* lighting = nullptr;
};

}  // namespace velmora
