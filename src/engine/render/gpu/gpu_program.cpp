#include "engine/render/gpu/gpu_program.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace velmora {
namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat3 uClipToCanvas;
out vec2 vUv, vCanvas, vScreen;
out vec4 vColor;
void main() {
  gl_Position = aPosition;
  vUv = aUv;
  vColor = aColor;
  vCanvas = (uClipToCanvas * aPosition.xyw).xy;
  vScreen = aPosition.xy / aPosition.w * 0.5 + 0.5;
})";

constexpr const char* kFragmentHead = R"(#version 300 es
precision highp float;
uniform highp sampler2D uTexture;
uniform vec2 uTargetSize;
in vec2 vUv, vCanvas, vScreen;
in vec4 vColor;
out vec4 pixel;
)";
constexpr const char* kFragmentTail = "\nvoid main() { pixel = Shade(); }";
// The bias takes the sharper of two mipmaps.
constexpr const char* kPlainSource = "vec4 Shade() { return texture(uTexture, vUv, -0.5) * vColor; }";

// Returns the compiler's remarks.
std::string Attach(GLuint program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  char remarks[1024] = "";
  glGetShaderInfoLog(shader, sizeof remarks, nullptr, remarks);
  glAttachShader(program, shader);
  glDeleteShader(shader);
  return remarks;
}

// From clip space's (x, y, w) back to the canvas's plane.
glm::mat3 ClipToPlane(const Mat4& canvasToClip) {
  const auto column = [&](int i) { return Vec3(canvasToClip[i].x, canvasToClip[i].y, canvasToClip[i].w); };
  return glm::inverse(glm::mat3(column(0), column(1), column(3)));
}

}  // namespace

GpuProgram::GpuProgram(std::string_view name, std::string_view source) : _handle(glCreateProgram()) {
  std::string remarks = Attach(_handle, GL_VERTEX_SHADER, kVertexShader);
  remarks += Attach(_handle, GL_FRAGMENT_SHADER,
                    fmt::format("{}{}{}", kFragmentHead, source.empty() ? kPlainSource : source, kFragmentTail));
  glLinkProgram(_handle);
  GLint linked = GL_FALSE;
  glGetProgramiv(_handle, GL_LINK_STATUS, &linked);
  if (!linked) {
    EngineErrors::Report("The shader \"{}\" does not compile: {}", name, remarks);
    glDeleteProgram(_handle);
    _handle = 0;
    return;
  }
  FindUniforms();
}

void GpuProgram::FindUniforms() {
  _clipToCanvas = glGetUniformLocation(_handle, "uClipToCanvas");
  _targetSize = glGetUniformLocation(_handle, "uTargetSize");
  GLint total = 0;
  glGetProgramiv(_handle, GL_ACTIVE_UNIFORMS, &total);
  for (GLint i = 0; i < total; ++i) {
    char name[128] = "";
    GLint count = 0;
    GLenum type = 0;
    glGetActiveUniform(_handle, i, sizeof name, nullptr, &count, &type, name);
    const GLint location = glGetUniformLocation(_handle, name);
    if (location == _clipToCanvas || location == _targetSize || type == GL_SAMPLER_2D) continue;
    const std::string_view indexed = name;
    _uniforms.push_back({std::string(indexed.substr(0, indexed.find('['))), location, type, count});
  }
}

void GpuProgram::Use() const { glUseProgram(_handle); }

void GpuProgram::SetValues(const MaterialProperties& values, const Mat4& canvasToClip, Vec2 targetSize) const {
  glUniformMatrix3fv(_clipToCanvas, 1, GL_FALSE, &ClipToPlane(canvasToClip)[0].x);
  glUniform2f(_targetSize, targetSize.x, targetSize.y);

  std::vector<float> packed;
  for (const Uniform& uniform : _uniforms) {
    const int width = uniform.type == GL_FLOAT_VEC4 ? 4 : uniform.type == GL_FLOAT_VEC2 ? 2 : 1;
    const std::span<const Vec4> given = values.GetVectorArray(uniform.name);
    packed.assign(static_cast<size_t>(uniform.count) * width, 0);
    for (size_t i = 0; i < std::min<size_t>(given.size(), uniform.count); ++i) {
      for (int part = 0; part < width; ++part) packed[i * width + part] = given[i][part];
    }
    const auto upload = width == 4 ? glUniform4fv : width == 2 ? glUniform2fv : glUniform1fv;
    upload(uniform.location, uniform.count, packed.data());
  }
}

}  // namespace velmora
