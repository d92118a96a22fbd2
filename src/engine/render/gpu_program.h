#pragma once

#include <cstddef>
#include <initializer_list>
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

// A program that copies a picture's pixels into the target's one for one, within the scissor's box, by one triangle
// over the whole target: its vertex source, and its fragment source, which reads the sampler uPicture. Where its
// uTopRow is not negative, the picture was drawn from its top, as the window is: uTopRow is its last row, and its rows
// are read upside down. `intoDepth` writes the picture's red as each pixel's depth, in place of its colours.
extern const char* const kWholeTargetVertexSource;
std::string PictureCopySource(bool intoDepth = false);

// What a vertex shader reads from an attribute of the device's vertex layout: its type and its name in the shader.
struct VertexInput {
  unsigned attribute;
  std::string_view type;
  std::string_view name;
};

// A vertex shader's declarations of its inputs, each bound to its attribute, so that the shader and the layout that
// fills it name their places from one list.
std::string DeclareVertexInputs(std::initializer_list<VertexInput> inputs);

// An attribute read for each vertex: `parts` values of `type` at that offset into vertices of that size, bytes read as
// fractions of one.
void LayVertexPart(unsigned attribute, int parts, unsigned type, int stride, size_t offset);

// A shader, compiled for the graphics device.
class GpuProgram {
 public:
  // Where the vertex shader reads each part of a vertex.
  enum Attribute { kPosition, kUv, kColor, kShape, kSlot };

  // A source that does not compile is an engine error, and draws nothing. With `scalesUv`, a plain program whose
  // pixels' picture coordinates are multiplied by its scale, one until it is set: each pixel's, as interpolated, so
  // that where the scale is the picture's rows over a power of two of them, the renderer's place on the smaller picture
  // is that on the whole one to the bit, whatever the scale. With `even`, one only for batches that are
  // (DrawList::Batch::even), which it shades as the other does, to the bit, for less work; it needs the device's
  // interpolation without the eye's distance.
  explicit GpuProgram(const Shader& shader, bool scalesUv = false, bool even = false);

  bool Valid() const { return _handle != 0; }
  bool Even() const { return _even; }
  void Use() const;
  // Of the program in use; nothing for one that does not scale its coordinates.
  void SetUvScale(Vec2 scale) const;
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
  bool _even = false;
  int _clipToCanvas = -1;
  int _targetSize = -1;
  int _time = -1;
  int _shapeValues = -1;
  int _uvScale = -1;
  std::vector<Uniform> _uniforms;
};

}  // namespace velmora
