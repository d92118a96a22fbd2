#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

enum Attribute : GLuint {
  kPosition,
  kNormal,
  kRim,
  kUv,
  kColor,
  kModel,  // Four columns.
  kTint = kModel + 4,
  kLook,
  kOutline,
};

// Each mode is a pass of its own through the same program: the lit surface, the swollen hull behind an outlined
// thing, and the soft shadow of a thing on the floor, a disc in the floor's plane.
constexpr int kLitMode = 0, kOutlineMode = 1, kShadowMode = 2;

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aRim;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in mat4 iModel;
layout(location = 9) in vec4 iTint;
layout(location = 10) in vec4 iLook;
layout(location = 11) in vec4 iOutline;
uniform mat4 uWorldToClip;
uniform int uMode;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vTint;
out vec4 vLook;
void main() {
  vUv = aUv;
  vLook = iLook;
  if (uMode == 2) {
    // iModel's first column holds the disc's centre and radius.
    vec3 centre = iModel[0].xyz;
    vWorld = centre + vec3(aPosition.x, 0.0, aPosition.z) * iModel[0].w;
    vColor = iTint;
    vTint = iTint;
    vNormal = vec3(0.0, 1.0, 0.0);
    gl_Position = uWorldToClip * vec4(vWorld + vec3(0.0, 0.004, 0.0), 1.0);
    return;
  }
  vec3 local = aPosition;
  if (uMode == 1) {
    // The swelling is measured in the world, whatever the thing's scale.
    vec3 scale = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    local += aRim * iLook.z / max(scale, vec3(1e-4));
    vColor = iOutline;
  } else {
    vColor = aColor;
  }
  vTint = iTint;
  vec4 world = iModel * vec4(local, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  gl_Position = uWorldToClip * world;
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
uniform highp sampler2D uTexture;
uniform int uMode;
uniform int uTextured;
uniform vec3 uKeyDirection, uKeyColor, uFillDirection, uFillColor, uSkyColor, uGroundColor;
uniform vec4 uContact;  // Floor height, contact height, contact darkness, shadow darkness.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vTint;
in vec4 vLook;
out vec4 pixel;
void main() {
  if (uMode == 1) {
    pixel = vec4(vColor.rgb, 1.0);
    return;
  }
  if (uMode == 2) {
    float fade = 1.0 - smoothstep(0.15, 1.0, length(vUv * 2.0 - 1.0));
    float alpha = fade * vColor.a * uContact.w;
    pixel = vec4(0.0, 0.0, 0.0, alpha);
    return;
  }
  vec3 base = vColor.rgb;
  if (uTextured == 1) {
    vec4 printed = texture(uTexture, vUv);
    base = mix(base, printed.rgb / max(printed.a, 1e-4), printed.a);
  }
  base *= vTint.rgb;
  vec3 n = normalize(vNormal);
  float key = max(dot(n, -uKeyDirection), 0.0);
  float fill = max(dot(n, -uFillDirection), 0.0);
  vec3 around = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 light = around + uKeyColor * key + uFillColor * fill;
  // A soft sheen where the key light glances off towards the viewer above.
  vec3 halfway = normalize(-uKeyDirection + vec3(0.0, 1.0, -0.35));
  vec3 sheen = uKeyColor * (pow(max(dot(n, halfway), 0.0), 24.0) * 0.3);
  float height = vWorld.y - uContact.x;
  float contact = vLook.w > 0.5 ? mix(1.0 - uContact.z, 1.0, smoothstep(0.0, uContact.y, height)) : 1.0;
  vec3 colour = (base * light + sheen) * contact;
  float grey = dot(colour, vec3(0.299, 0.587, 0.114));
  colour = mix(vec3(grey), colour, vLook.x);
  colour = (colour - 0.5) * vLook.y + 0.5;
  pixel = vec4(clamp(colour, 0.0, 1.0), 1.0);
})";

GLuint Compile(GLenum stage, const char* source, std::string& remarks) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  char text[1024] = "";
  glGetShaderInfoLog(shader, sizeof text, nullptr, text);
  remarks += text;
  return shader;
}

void SetVector(GLuint program, const char* name, Vec3 value) {
  glUniform3f(glGetUniformLocation(program, name), value.x, value.y, value.z);
}

void SetColor(GLuint program, const char* name, Color value) { SetVector(program, name, {value.r, value.g, value.b}); }

Vec3 Direction(Vec3 v) { return glm::length(v) > 1e-6f ? glm::normalize(v) : Vec3(0, -1, 0); }

}  // namespace

struct GpuDevice::SolidState {
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint instances = 0;
  GLuint discVertices = 0;
  GLuint discIndices = 0;
  GLint worldToClip = -1, mode = -1, textured = -1;
};

void GpuDevice::MakeSolidState() {
  _solid = new SolidState;
  SolidState& state = *_solid;
  std::string remarks;
  state.program = glCreateProgram();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, remarks);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, remarks);
  glAttachShader(state.program, vertex);
  glAttachShader(state.program, fragment);
  glLinkProgram(state.program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(state.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char text[1024] = "";
    glGetProgramInfoLog(state.program, sizeof text, nullptr, text);
    remarks += text;
    EngineErrors::Report("The lit shader does not compile: {}", remarks);
    glDeleteProgram(state.program);
    state.program = 0;
    return;
  }
  state.worldToClip = glGetUniformLocation(state.program, "uWorldToClip");
  state.mode = glGetUniformLocation(state.program, "uMode");
  state.textured = glGetUniformLocation(state.program, "uTextured");

  glGenVertexArrays(1, &state.vertexArray);
  glGenBuffers(1, &state.instances);

  // A square of the floor's plane, which the shadows' discs are cut from.
  const SolidMesh::Vertex disc[] = {
      {.position = {-1, 0, -1}, .uv = {0, 0}},
      {.position = {-1, 0, 1}, .uv = {0, 1}},
      {.position = {1, 0, 1}, .uv = {1, 1}},
      {.position = {1, 0, -1}, .uv = {1, 0}},
  };
  const uint16_t corners[] = {0, 1, 2, 0, 2, 3};
  glGenBuffers(1, &state.discVertices);
  glGenBuffers(1, &state.discIndices);
  glBindBuffer(GL_ARRAY_BUFFER, state.discVertices);
  glBufferData(GL_ARRAY_BUFFER, sizeof disc, disc, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
  glBindVertexArray(state.vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.discIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void GpuDevice::Release(SolidMesh& mesh) {
  const GLuint buffers[] = {mesh._vertexBuffer, mesh._indexBuffer};
  if (mesh._vertexBuffer) glDeleteBuffers(2, buffers);
  mesh._vertexBuffer = mesh._indexBuffer = 0;
}

void GpuDevice::Upload(SolidMesh& mesh) {
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  mesh._vertexBuffer = buffers[0];
  mesh._indexBuffer = buffers[1];
  glBindBuffer(GL_ARRAY_BUFFER, mesh._vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(SolidMesh::Vertex), mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh._indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint16_t), mesh.indices.data(), GL_STATIC_DRAW);
}

void GpuDevice::Draw(const SolidPass& pass) {
  if (pass.batches.empty()) return;
  if (!_solid) MakeSolidState();
  SolidState& state = *_solid;
  if (!state.program) return;

  // Textures are made ready before the first call, as the flat pass does.
  for (const SolidPass::Batch& batch : pass.batches) {
    if (batch.mesh && batch.mesh->texture) Bind(*batch.mesh->texture, true);
  }

  glUseProgram(state.program);
  glUniformMatrix4fv(state.worldToClip, 1, GL_FALSE, &pass.worldToClip[0].x);
  static const SolidLighting plain;
  const SolidLighting& light = pass.lighting ? *pass.lighting : plain;
  SetVector(state.program, "uKeyDirection", Direction(light.keyDirection));
  SetColor(state.program, "uKeyColor", light.keyColor);
  SetVector(state.program, "uFillDirection", Direction(light.fillDirection));
  SetColor(state.program, "uFillColor", light.fillColor);
  SetColor(state.program, "uSkyColor", light.skyColor);
  SetColor(state.program, "uGroundColor", light.groundColor);
  glUniform4f(glGetUniformLocation(state.program, "uContact"), light.floorHeight, std::max(light.contactHeight, 1e-3f),
              light.contactDarkness, light.shadowDarkness);

  glBindVertexArray(state.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, state.instances);
  glBufferData(GL_ARRAY_BUFFER, pass.instances.size() * sizeof(SolidPass::Instance), pass.instances.data(),
               GL_STREAM_DRAW);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);

  for (const SolidPass::Batch& batch : pass.batches) {
    const bool shadow = batch.kind == SolidPass::Kind::Shadow;
    if (batch.mesh && batch.mesh->indices.empty()) continue;
    if (batch.mesh && !batch.mesh->_vertexBuffer) Upload(const_cast<SolidMesh&>(*batch.mesh));

    glBindBuffer(GL_ARRAY_BUFFER, shadow ? state.discVertices : batch.mesh->_vertexBuffer);
    if (!shadow) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.mesh->_indexBuffer);
    if (shadow) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.discIndices);
    const auto vertexPart = [](Attribute attribute, int parts, GLenum type, size_t offset) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, parts, type, type == GL_UNSIGNED_BYTE, sizeof(SolidMesh::Vertex),
                            reinterpret_cast<const void*>(offset));
      glVertexAttribDivisor(attribute, 0);
    };
    vertexPart(kPosition, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, position));
    vertexPart(kNormal, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, normal));
    vertexPart(kRim, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, rim));
    vertexPart(kUv, 2, GL_FLOAT, offsetof(SolidMesh::Vertex, uv));
    vertexPart(kColor, 4, GL_UNSIGNED_BYTE, offsetof(SolidMesh::Vertex, color));

    glBindBuffer(GL_ARRAY_BUFFER, state.instances);
    const size_t base = static_cast<size_t>(batch.first) * sizeof(SolidPass::Instance);
    const auto instancePart = [&](GLuint attribute, size_t offset) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(SolidPass::Instance),
                            reinterpret_cast<const void*>(base + offset));
      glVertexAttribDivisor(attribute, 1);
    };
    for (int column = 0; column < 4; ++column) {
      instancePart(kModel + column, offsetof(SolidPass::Instance, model) + column * sizeof(Vec4));
    }
    instancePart(kTint, offsetof(SolidPass::Instance, tint));
    instancePart(kLook, offsetof(SolidPass::Instance, look));
    instancePart(kOutline, offsetof(SolidPass::Instance, outline));

    const Texture* texture = batch.mesh && batch.mesh->texture ? batch.mesh->texture.get() : nullptr;
    glUniform1i(state.textured, texture ? 1 : 0);
    if (texture) {
      glBindTexture(GL_TEXTURE_2D, texture->_handle);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      texture->_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    }

    switch (batch.kind) {
      case SolidPass::Kind::Lit:
        glUniform1i(state.mode, kLitMode);
        glCullFace(GL_BACK);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        break;
      case SolidPass::Kind::Outline:
        // The hull's inner side shows only around the thing's edge.
        glUniform1i(state.mode, kOutlineMode);
        glCullFace(GL_FRONT);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        break;
      case SolidPass::Kind::Shadow:
        glUniform1i(state.mode, kShadowMode);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    const GLsizei corners = shadow ? 6 : static_cast<GLsizei>(batch.mesh->indices.size());
    glDrawElementsInstanced(GL_TRIANGLES, corners, GL_UNSIGNED_SHORT, nullptr, batch.count);
    if (shadow) glEnable(GL_CULL_FACE);
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
}

}  // namespace velmora
