#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class MaterialProperties;

// A shader, compiled for the graphics device.
class GpuProgram {
 public:
  // Where the vertex shader reads each part of a vertex.
  enum Attribute { kPosition, kUv, kColor };

  // A source that does not compile is an engine error, and draws nothing.
  GpuProgram(std::string_view name, std::string_view source);

  bool Valid() const { return _handle != 0; }
  void Use() const;
  void SetValues(const MaterialProperties& values, const Mat4& canvasToClip, Vec2 targetSize) const;

 private:
  struct Uniform {
    std::string name;
    int location;
    unsigned type;
    int count;
  };

  void FindUniforms();

  unsigned _handle = 0;
  int _clipToCanvas = -1;
  int _targetSize = -1;
  std::vector<Uniform> _uniforms;
};

}  // namespace velmora
