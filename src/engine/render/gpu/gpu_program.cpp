/*
 * Wraps a shader's source between a shared head and tail, links it with one common vertex stage
 * into an OpenGL ES 3 program, and feeds that program its uniforms. The GpuProgram constructor
 * does the building and records where the uniforms live, so that SetValues can later match them by
 * name to a material's values. Use has to come before SetUvScale and SetValues, because glUniform
 * calls write to whichever program is current. The free functions serve linking, vertex layout,
 * passes over a whole target and picture copies.
 */
#include "engine/render/gpu_program.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// The text opens with a line break, which ends the #define UV line that VertexSource puts before
// it. The slot arrives as a float, so 0.5 is added before the cut to int: 2.9999 gives 3, not 2.
// vScreen runs from 0 to 1 across the target: x = 1 with w = 2 gives 0.75.
constexpr const char* kVertexShader = R"(
uniform mat3 uClipToCanvas;
ACROSS out vec2 vUv, vCanvas, vScreen, vShape;
TAKEN out vec4 vColor;
flat out int vSlot;
void main() {
  gl_Position = aPosition;
  vUv = UV;
  vColor = aColor;
  vShape = aShape;
  vSlot = int(aSlot + 0.5);
  vCanvas = (uClipToCanvas * aPosition.xyw).xy;
  vScreen = aPosition.xy / aPosition.w * 0.5 + 0.5;
})";

constexpr const char* kFragmentHead = R"(
precision highp float;
uniform highp sampler2D uTexture;
uniform vec2 uTargetSize;
uniform float uTime;
ACROSS in vec2 vUv, vCanvas, vScreen, vShape;
TAKEN in vec4 vColor;
flat in int vSlot;
out vec4 pixel;
)";
// Whatever source stands between head and tail must define vec4 Shade().
constexpr const char* kFragmentTail = "\nvoid main() { pixel = Shade(); }";
// The bias takes the sharper of two mipmaps.
constexpr const char* kPlainSource = "vec4 Shade() { return texture(uTexture, vUv, -0.5) * vColor; }";
// The same at the pixel's coordinates times a scale.
constexpr const char* kScaledSource =
    "uniform vec2 uUvScale;\nvec4 Shade() { return texture(uTexture, vUv * uUvScale, -0.5) * vColor; }";

// Returns the compiler's remarks.
std::string Attach(GLuint program, GLenum stage, const std::string& source) {
  // No compile status is read here: a stage that failed makes the link fail, and LinkProgram
  // catches it there.
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  char remarks[1024] = "";
  glGetShaderInfoLog(shader, sizeof remarks, nullptr, remarks);
  glAttachShader(program, shader);
  // This only marks the shader for deletion; while attached, it lives as long as the program.
  glDeleteShader(shader);
  return remarks;
}

// From clip space's (x, y, w) back to the canvas's plane.
glm::mat3 ClipToPlane(const Mat4& canvasToClip) {
  // Points on the canvas have z = 0, so column 2 drops out and the rest maps (x, y, 1) to clip (x,
  // y, w). The inverse returns (x, y, 1), so the vertex shader needs no division. It exists only
  // while the plane does not pass through the eye.
  const auto column = [&](int i) { return Vec3(canvasToClip[i].x, canvasToClip[i].y, canvasToClip[i].w); };
  return glm::inverse(glm::mat3(column(0), column(1), column(3)));
}

// How both stages interpolate what the vertices give. For shapes that lie flat before the eye, each triangle of one
// colour, the coordinates need no division by the eye's distance and the colour is taken from one corner: the same
// values, for less work at each pixel.
std::string Opening(bool even) {
  // #version must be the first line of a stage, so this text leads both. Where the extension is
  // missing, "require" makes compiling fail and the program's handle ends up 0.
  return even ? "#version 300 es\n#extension GL_NV_shader_noperspective_interpolation : require\n"
                "#define ACROSS noperspective\n#define TAKEN flat\n"
              : "#version 300 es\n#define ACROSS\n#define TAKEN\n";
}

std::string VertexSource(bool even) {
  using Attribute = GpuProgram::Attribute;
  return Opening(even) +
         DeclareVertexInputs({{Attribute::kPosition, "vec4", "aPosition"},
                              {Attribute::kUv, "vec2", "aUv"},
                              {Attribute::kColor, "vec4", "aColor"},
                              {Attribute::kShape, "vec2", "aShape"},
                              {Attribute::kSlot, "float", "aSlot"}}) +
         "#define UV aUv" + kVertexShader;
}

// Each shape value reads as a name of its own from the slot of the shape being drawn.
std::string ShapeValueNames(const Shader& shader) {
  if (shader.shapeValues.empty()) return {};
  const size_t count = shader.shapeValues.size();
  // The array holds one run of values per slot. With 2 values per shape, the second one in slot 3
  // reads uShapeValues[3 * 2 + 1], element 7.
  std::string names = fmt::format("uniform vec4 uShapeValues[{}];\n", count * shader.ShapeSlots());
  for (size_t i = 0; i < count; ++i)
    names += fmt::format("#define {} uShapeValues[vSlot * {} + {}]\n", shader.shapeValues[i], count, i);
  return names;
}

}  // namespace

// Three vertices without any buffer give the corners (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole target.
const char* const kWholeTargetVertexSource = R"(#version 300 es
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
})";

// With uTopRow at 0 or more the rows are flipped: at 99, row 0 reads row 99 and row 99 reads row
// 0. A negative value copies them as they lie.
std::string PictureCopySource(bool intoDepth) {
  constexpr const char* kCopy = R"(
precision highp float;
uniform highp sampler2D uPicture;
uniform int uTopRow;
#ifndef INTO_DEPTH
out vec4 pixel;
#endif
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  if (uTopRow >= 0) at.y = uTopRow - at.y;
#ifdef INTO_DEPTH
  gl_FragDepth = texelFetch(uPicture, at, 0).r;
#else
  pixel = texelFetch(uPicture, at, 0);
#endif
})";
  return std::string("#version 300 es\n") + (intoDepth ? "#define INTO_DEPTH\n" : "") + kCopy;
}

std::string DeclareVertexInputs(std::initializer_list<VertexInput> inputs) {
  std::string declared;
  for (const VertexInput& input : inputs)
    declared += fmt::format("layout(location = {}) in {} {};\n", input.attribute, input.type, input.name);
  return declared;
}

// The offset counts bytes into the buffer bound to GL_ARRAY_BUFFER at the time of the call.
// Unsigned bytes are normalized, so 255 reads as 1.0.
void LayVertexPart(unsigned attribute, int parts, unsigned type, int stride, size_t offset) {
  glEnableVertexAttribArray(attribute);
  glVertexAttribPointer(attribute, parts, type, type == GL_UNSIGNED_BYTE, stride,
                        reinterpret_cast<const void*>(offset));
  // Divisor 0 advances the attribute per vertex, even if an instanced draw had set another.
  glVertexAttribDivisor(attribute, 0);
}

// Returns 0 on failure. Remarks are appended, and may hold warnings even when linking succeeds.
unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& remarks) {
  const GLuint program = glCreateProgram();
  remarks += Attach(program, GL_VERTEX_SHADER, vertexSource);
  remarks += Attach(program, GL_FRAGMENT_SHADER, fragmentSource);
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  char text[1024] = "";
  glGetProgramInfoLog(program, sizeof text, nullptr, text);
  remarks += text;
  glDeleteProgram(program);
  return 0;
}

GpuProgram::GpuProgram(const Shader& shader, bool scalesUv, bool even) : _even(even) {
  std::string remarks;
  // A scale multiplied in the vertices' coordinates would be interpolated from the rounded products, which only a
  // power of two leaves exact.
  const std::string source = scalesUv ? kScaledSource : shader.source.empty() ? kPlainSource : shader.source;
  _handle = LinkProgram(
      VertexSource(even),
      fmt::format("{}{}{}{}{}", Opening(even), kFragmentHead, ShapeValueNames(shader), source, kFragmentTail), remarks);
  if (_handle == 0) {
    EngineErrors::Report("The shader \"{}\" does not compile: {}", shader.name, remarks);
    return;
  }
  FindUniforms();
  if (scalesUv) {
    _uvScale = glGetUniformLocation(_handle, "uUvScale");
    glUseProgram(_handle);
    // Uniforms start at zero after linking, which would make each pixel read the texture at (0, 0)
    // until a scale is set.
    glUniform2f(_uvScale, 1, 1);
  }
}

void GpuProgram::FindUniforms() {
  _clipToCanvas = glGetUniformLocation(_handle, "uClipToCanvas");
  _targetSize = glGetUniformLocation(_handle, "uTargetSize");
  _time = glGetUniformLocation(_handle, "uTime");
  _shapeValues = glGetUniformLocation(_handle, "uShapeValues");
  GLint total = 0;
  glGetProgramiv(_handle, GL_ACTIVE_UNIFORMS, &total);
  for (GLint i = 0; i < total; ++i) {
    char name[128] = "";
    GLint count = 0;
    GLenum type = 0;
    glGetActiveUniform(_handle, i, sizeof name, nullptr, &count, &type, name);
    const GLint location = glGetUniformLocation(_handle, name);
    // uUvScale is matched by name because the constructor looks up its location only after this
    // call.
    if (location == _clipToCanvas || location == _targetSize || location == _time || location == _shapeValues ||
        type == GL_SAMPLER_2D || std::string_view(name) == "uUvScale") {
      continue;
    }
    const std::string_view indexed = name;
    // GL names an array by its first element, so "uTint[0]" is stored as "uTint"; a name without a
    // bracket stays whole.
    _uniforms.push_back({std::string(indexed.substr(0, indexed.find('['))), location, type, count});
  }
}

void GpuProgram::Use() const { glUseProgram(_handle); }

void GpuProgram::SetUvScale(Vec2 scale) const {
  if (_uvScale >= 0) glUniform2f(_uvScale, scale.x, scale.y);
}

void GpuProgram::SetValues(const MaterialProperties& values, const Mat4& canvasToClip, Vec2 targetSize,
                           std::span<const Vec4> shapeValues) const {
  // Location -1, given for a uniform the shader does not use, is silently ignored by GL, so these
  // two calls need no check.
  glUniformMatrix3fv(_clipToCanvas, 1, GL_FALSE, &ClipToPlane(canvasToClip)[0].x);
  glUniform2f(_targetSize, targetSize.x, targetSize.y);
  if (_time >= 0) glUniform1f(_time, Time::Now());
  if (_shapeValues >= 0 && !shapeValues.empty())
    glUniform4fv(_shapeValues, static_cast<GLsizei>(shapeValues.size()), &shapeValues.front().x);

  std::vector<float> packed;
  for (const Uniform& uniform : _uniforms) {
    const int width = uniform.type == GL_FLOAT_VEC4 ? 4 : uniform.type == GL_FLOAT_VEC2 ? 2 : 1;
    const std::span<const Vec4> given = values.GetVectorArray(uniform.name);
    // Zeros come first, so elements the material leaves out do not keep an earlier draw's values.
    // For a vec2 array of 3 with 2 given, the second fills packed[2] and packed[3], and the last
    // two floats stay 0.
    packed.assign(static_cast<size_t>(uniform.count) * width, 0);
    for (size_t i = 0; i < std::min<size_t>(given.size(), uniform.count); ++i) {
      for (int part = 0; part < width; ++part) packed[i * width + part] = given[i][part];
    }
    const auto upload = width == 4 ? glUniform4fv : width == 2 ? glUniform2fv : glUniform1fv;
    upload(uniform.location, uniform.count, packed.data());
  }
}

}  // namespace velmora
