#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/gpu/gl_context.h"
#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_program.h"
#include "engine/render/solid_pass.h"

namespace velmora {
namespace {

// The instanced vertex shader places the swollen hull behind an outlined thing (its mode 1) or the soft shadow of a
// thing on the floor, a disc in the floor's plane (mode 2); each has a program of its own.
constexpr int kOutlineMode = 1, kShadowMode = 2;

// What both vertex shaders hand to the fragment shader.
constexpr const char* kVertexOutputs = R"(
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
flat out vec4 vLook;
)";

constexpr const char* kVertexShader = R"(
uniform mat4 uWorldToClip;
uniform int uMode;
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
  // The hull, swollen by a measure taken in the world, whatever the thing's scale.
  vec3 scale = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
  vec3 local = aPosition + aRim * iLook.z / max(scale, vec3(1e-4));
  vColor = iOutline;
  vTint = iTint;
  vec4 world = iModel * vec4(local, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  gl_Position = uWorldToClip * world;
})";

// The lit things of many meshes in one call: their vertices side by side in one buffer, each naming its thing's slot,
// whose placing, tint and look come from a block of uniforms, and their printed pictures layers of one texture.
constexpr const char* kSlotsVertexShader = R"(
uniform mat4 uWorldToClip;
uniform int uSlotBase;
uniform vec4 uContact;  // Floor height, contact height, contact darkness, shadow darkness.
layout(std140) uniform Slots {
  vec4 uSlots[SLOTS * 6];
};
flat out vec4 vPrint;
// The height above the floor in contact heights, which is linear across a triangle, and how much the floor darkens it.
out float vRise;
flat out float vContactDark;
// The thing's greyness and contrast as one step: its colour's share, its grey's share, and what is added.
flat out vec3 vLookStep;
void main() {
  int s = (int(aSlot + 0.5) - uSlotBase) * 6;
  vec4 p = vec4(aPosition, 1.0);
  // The first three rows of the thing's placing.
  vec4 x = uSlots[s], y = uSlots[s + 1], z = uSlots[s + 2];
  vWorld = vec3(dot(x, p), dot(y, p), dot(z, p));
  vNormal = vec3(dot(x.xyz, aNormal), dot(y.xyz, aNormal), dot(z.xyz, aNormal));
  vTint = uSlots[s + 3];
  vLook = uSlots[s + 4];
  vPrint = uSlots[s + 5];
  vRise = (vWorld.y - uContact.x) / uContact.y;
  vContactDark = vLook.w > 0.5 ? uContact.z : 0.0;
  vLookStep = vec3(vLook.y * vLook.x, vLook.y * (1.0 - vLook.x), 0.5 - 0.5 * vLook.y);
  vUv = aUv * vPrint.yz;
  vColor = aColor;
  gl_Position = uWorldToClip * vec4(vWorld, 1.0);
  // The look's third part, an outline's size elsewhere, is how much nearer ties are broken by.
  gl_Position.z -= vLook.z * gl_Position.w;
})";

// One fragment shader for each kind of batch, chosen by its name defined first: the software renderer carries out every
// branch of a shader for every pixel, so a shader for all three would light each pixel of a shadow too.
constexpr const char* kFragmentShader = R"(
precision highp float;
precision highp int;
uniform vec4 uContact;  // Floor height, contact height, contact darkness, shadow darkness.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in vec4 vLook;
out vec4 pixel;
#if defined(OUTLINE)
void main() {
  pixel = vec4(vColor.rgb, 1.0);
}
#elif defined(SHADOW)
void main() {
  float fade = 1.0 - smoothstep(0.15, 1.0, length(vUv * 2.0 - 1.0));
  float alpha = fade * vColor.a * uContact.w;
  pixel = vec4(0.0, 0.0, 0.0, alpha);
}
#else
uniform highp sampler2DArray uPrints;
flat in vec4 vPrint;
in float vRise;
flat in float vContactDark;
flat in vec3 vLookStep;
// The light from around is the ground's below, the sky's above, and their mean sideways: the mean and half the
// difference.
uniform vec3 uKeyDirection, uKeyColor, uFillDirection, uFillColor, uAroundMean, uAroundHalf, uHalfway;
void main() {
  vec3 base = vColor.rgb;
#if !defined(UNPRINTED)
  // Over the vertex colour, by its alpha, which is multiplied in.
  vec4 printed = texture(uPrints, vec3(vUv, vPrint.x));
  base = base * (1.0 - printed.a) + printed.rgb;
#endif
  base *= vTint.rgb;
  vec3 n = normalize(vNormal);
  float key = max(dot(n, -uKeyDirection), 0.0);
  float fill = max(dot(n, -uFillDirection), 0.0);
  vec3 around = uAroundMean + uAroundHalf * n.y;
  vec3 light = around + uKeyColor * key + uFillColor * fill;
  // A soft sheen where the key light glances off towards the viewer above: its 24th power, made of products.
  float s1 = max(dot(n, uHalfway), 0.0);
  float s2 = s1 * s1;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  vec3 sheen = uKeyColor * (s8 * s8 * s8 * 0.3);
  // Darker where it comes down to the floor, easing in over the contact height.
  float rise = clamp(vRise, 0.0, 1.0);
  float contact = 1.0 - vContactDark * (1.0 - rise * rise * (3.0 - 2.0 * rise));
  vec3 colour = (base * light + sheen) * contact;
  float grey = dot(colour, vec3(0.299, 0.587, 0.114));
  colour = vLookStep.x * colour + vLookStep.y * grey + vLookStep.z;
  pixel = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
#endif
)";

// Null, reported, if it does not build.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource) {
  std::string remarks;
  const GLuint program = LinkProgram(vertexSource, fragmentSource, remarks);
  if (program == 0) EngineErrors::Report("The lit shader does not compile: {}", remarks);
  return program;
}

// Each slot's share of the uniform block: three rows of its placing, its tint, its look and its print.
constexpr int kVectorsPerSlot = 6;
// Enough for a level's things in one or two calls.
constexpr int kMostSlotsPerCall = 256;

}  // namespace

void GpuDevice::MakeSolidState() {
  _solid = new SolidState;
  SolidState& state = *_solid;
  const std::string version = "#version 300 es\n";
  const std::string instanced = version +
                                DeclareVertexInputs({{kPosition, "vec3", "aPosition"},
                                                     {kNormal, "vec3", "aNormal"},
                                                     {kRim, "vec3", "aRim"},
                                                     {kUv, "vec2", "aUv"},
                                                     {kColor, "vec4", "aColor"},
                                                     {kModel, "mat4", "iModel"},
                                                     {kTint, "vec4", "iTint"},
                                                     {kLook, "vec4", "iLook"},
                                                     {kOutline, "vec4", "iOutline"}}) +
                                kVertexOutputs + kVertexShader;
  state.outlineProgram = Link(instanced, version + "#define OUTLINE\n" + kFragmentShader);
  state.shadowProgram = Link(instanced, version + "#define SHADOW\n" + kFragmentShader);
  GLint blockBytes = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
  state.slotsPerCall = std::min(kMostSlotsPerCall, blockBytes / (kVectorsPerSlot * 16));
  const std::string slots = fmt::format("{}#define SLOTS {}\n", version, state.slotsPerCall) +
                            DeclareVertexInputs({{kPosition, "vec3", "aPosition"},
                                                 {kNormal, "vec3", "aNormal"},
                                                 {kUv, "vec2", "aUv"},
                                                 {kColor, "vec4", "aColor"},
                                                 {kSlot, "float", "aSlot"}}) +
                            kVertexOutputs + kSlotsVertexShader;
  state.slotsProgram = Link(slots, version + kFragmentShader);
  state.plainSlotsProgram = Link(slots, version + "#define UNPRINTED\n" + kFragmentShader);
  // The kept picture's colours, or its depth, into the window pixel for pixel, within the scissor's box. Drawn, rather
  // than copied by the device's own blit: the software renderer blits between the window's layout and the picture's on
  // one thread, and draws on all of them.
  state.copyColoursProgram = Link(kWholeTargetVertexSource, PictureCopySource());
  state.copyDepthProgram = Link(kWholeTargetVertexSource, PictureCopySource(true));
  const GLuint programs[] = {state.outlineProgram,    state.shadowProgram,      state.slotsProgram,
                             state.plainSlotsProgram, state.copyColoursProgram, state.copyDepthProgram};
  if (std::ranges::find(programs, GLuint{0}) != std::end(programs)) {
    for (const GLuint program : programs) glDeleteProgram(program);
    state.outlineProgram = state.shadowProgram = state.slotsProgram = state.plainSlotsProgram = 0;
    state.copyColoursProgram = state.copyDepthProgram = 0;
    return;
  }
  for (const auto& [program, worldToClip, base] :
       {std::tuple(state.slotsProgram, &state.slotsWorldToClip, &state.slotBase),
        std::tuple(state.plainSlotsProgram, &state.plainSlotsWorldToClip, &state.plainSlotBase)}) {
    *worldToClip = glGetUniformLocation(program, "uWorldToClip");
    *base = glGetUniformLocation(program, "uSlotBase");
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Slots"), 0);
  }
  for (const int depth : {0, 1}) {
    const GLuint program = depth ? state.copyDepthProgram : state.copyColoursProgram;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
    state.copyTopRow[depth] = glGetUniformLocation(program, "uTopRow");
  }
  glGenVertexArrays(1, &state.copyArray);
  glUseProgram(state.slotsProgram);
  glUniform1i(glGetUniformLocation(state.slotsProgram, "uPrints"), 0);
  glGenVertexArrays(1, &state.slotsArray);
  GLuint buffers[3];
  glGenBuffers(3, buffers);
  state.slotVertices = buffers[0];
  state.slotIndices = buffers[1];
  state.slotBlock = buffers[2];
  glGenFramebuffers(1, &state.readFramebuffer);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions && std::strstr(extensions, "GL_EXT_multi_draw_arrays")) {
    state.multiDraw = reinterpret_cast<decltype(state.multiDraw)>(GlContext::Function("glMultiDrawElementsEXT"));
  }

  for (const auto& [program, mode, worldToClip] :
       {std::tuple(state.outlineProgram, kOutlineMode, &state.outlineWorldToClip),
        std::tuple(state.shadowProgram, kShadowMode, &state.shadowWorldToClip)}) {
    *worldToClip = glGetUniformLocation(program, "uWorldToClip");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uMode"), mode);
  }
  const GLuint lightPrograms[] = {state.slotsProgram, state.plainSlotsProgram, state.outlineProgram,
                                  state.shadowProgram};
  for (int i = 0; i < 4; ++i) {
    const GLuint program = lightPrograms[i];
    const auto place = [program](const char* name) { return glGetUniformLocation(program, name); };
    state.light[i] = {place("uKeyDirection"), place("uKeyColor"),   place("uFillDirection"), place("uFillColor"),
                      place("uAroundMean"),   place("uAroundHalf"), place("uContact"),       place("uHalfway")};
  }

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

}  // namespace velmora
