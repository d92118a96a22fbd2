#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class MaterialProperties;
struct Shader;

// Compiles and links a program of the two sources for the graphics device: zero if it does not build, the compiler's
// remarks added to `remarks`.
unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& remarks);

// A shader, compiled for the graphics device.
class GpuProgram {
 public:
  // Where the vertex shader reads each part of a vertex.
  enum Attribute { kPosition, kUv, kColor, kShape, kSlot };

  // A source that does not compile is an engine error, and draws nothing.
  explicit GpuProgram(const Shader& shader);

  bool Valid() const { return _handle != 0; }
  void Use() const;
  // `shapeValues` fill the slots of a shader with shape values.
  void SetValues(const MaterialProperties& values, const Mat4& canvasToClip, Vec2 targetSize,
                 std::span<const Vec4> shapeValues = {}) const;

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
  int _time = -1;
  int _shapeValues = -1;
  std::vector<Uniform> _uniforms;
};

}  // namespace velmora
