#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/gpu/gl_context.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/gpu/gpu_program.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"
#include "engine/scene/frame_notes.h"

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

// The instanced vertex shader places the swollen hull behind an outlined thing (its mode 1) or the soft shadow of a
// thing on the floor, a disc in the floor's plane (mode 2); each has a program of its own.
constexpr int kOutlineMode = 1, kShadowMode = 2;

// How each kind of batch is drawn, in the order of SolidPass::Kind. The outline's hull culls its front faces, so that
// its inner side shows only around the thing's edge; the shadow's disc lies flat and culls nothing.
struct KindState {
  GLenum culled;  // 0: no face is culled.
  bool writesDepth;
  bool blends;  // Over what is behind it, by its own alpha.
};
constexpr KindState kKindStates[] = {
    {GL_BACK, true, false},
    {GL_FRONT, true, false},
    {0, false, true},
};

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
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aSlot;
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

// The kept picture's colours, or its depth, into the window pixel for pixel, within the scissor's box. Drawn, rather
// than copied by the device's own blit: the software renderer blits between the window's layout and the picture's on
// one thread, and draws on all of them.
constexpr const char* kCopyVertexShader = R"(
void main() {
  // One triangle over the whole target.
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
})";

constexpr const char* kCopyColoursShader = R"(
precision highp float;
uniform highp sampler2D uKept;
out vec4 pixel;
void main() {
  pixel = texelFetch(uKept, ivec2(gl_FragCoord.xy), 0);
})";

constexpr const char* kCopyDepthShader = R"(
precision highp float;
uniform highp sampler2D uKept;
void main() {
  gl_FragDepth = texelFetch(uKept, ivec2(gl_FragCoord.xy), 0).r;
})";

// Null, reported, if it does not build.
GLuint Link(const std::string& vertexSource, const std::string& fragmentSource) {
  std::string remarks;
  const GLuint program = LinkProgram(vertexSource, fragmentSource, remarks);
  if (program == 0) EngineErrors::Report("The lit shader does not compile: {}", remarks);
  return program;
}

// The vertex of the lit things drawn together.
struct SlotVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color32 color;
  float slot;
};

// Each slot's share of the uniform block: three rows of its placing, its tint, its look and its print.
constexpr int kVectorsPerSlot = 6;
// Lit things that meet at one depth show by their enabled order, the later over the earlier, whichever is drawn first:
// a kept picture with things drawn over it then shows what a frame drawn afresh shows, and nothing flickers as the
// order of drawing changes. Each thing is brought nearer by this much of the clip space's depth for each thing of the
// pass enabled before it: four steps of a 24-bit depth buffer, more than the depth of one plane differs by in rounding
// from one mesh to another. A level's things reach a few thousandths of a unit.
constexpr float kTieDepthStep = 4.f / (1 << 23);
// Enough for a level's things in one or two calls.
constexpr int kMostSlotsPerCall = 256;

void SetVector(GLint place, Vec3 value) { glUniform3f(place, value.x, value.y, value.z); }

void SetColor(GLint place, Color value) { SetVector(place, {value.r, value.g, value.b}); }

// A per-vertex attribute at that offset into vertices of that size.
void VertexPart(Attribute attribute, int parts, GLenum type, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(attribute);
  glVertexAttribPointer(attribute, parts, type, type == GL_UNSIGNED_BYTE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(attribute, 0);
}

Vec3 Direction(Vec3 v) { return glm::length(v) > 1e-6f ? glm::normalize(v) : Vec3(0, -1, 0); }

// The instanced programs' attributes: each vertex's, then each instance's from `instanceBase` on; `bind` binds the
// buffer that an attribute is taken from.
template <typename Bind>
void LayInstancedAttributes(size_t instanceBase, Bind&& bind) {
  const auto vertexPart = [&](Attribute attribute, int parts, GLenum type, size_t offset) {
    bind(attribute, false);
    VertexPart(attribute, parts, type, sizeof(SolidMesh::Vertex), offset);
  };
  vertexPart(kPosition, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, position));
  vertexPart(kNormal, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, normal));
  vertexPart(kRim, 3, GL_FLOAT, offsetof(SolidMesh::Vertex, rim));
  vertexPart(kUv, 2, GL_FLOAT, offsetof(SolidMesh::Vertex, uv));
  vertexPart(kColor, 4, GL_UNSIGNED_BYTE, offsetof(SolidMesh::Vertex, color));
  const auto instancePart = [&](GLuint attribute, size_t offset) {
    bind(attribute, true);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(SolidPass::Instance),
                          reinterpret_cast<const void*>(instanceBase + offset));
    glVertexAttribDivisor(attribute, 1);
  };
  for (GLuint column = 0; column < 4; ++column) {
    instancePart(kModel + column, offsetof(SolidPass::Instance, model) + column * sizeof(Vec4));
  }
  instancePart(kTint, offsetof(SolidPass::Instance, tint));
  instancePart(kLook, offsetof(SolidPass::Instance, look));
  instancePart(kOutline, offsetof(SolidPass::Instance, outline));
}

// The software renderer makes a program's vertex work for each way that its attributes lie in buffers. While the
// vertex array's pointers change seldom it takes them together from one buffer for the vertices and one for the
// instances; once they have changed many times, as the instanced programs' do with every run they draw, from a buffer
// each, and that layout's first draw made its vertex work there: 50-75 ms, in a frame well into a level. This draws an
// instance of nothing so laid out with the bound program, in its state: it covers no pixel, its disc being of no size
// and its thing placed at no point.
void DrawApartUnseen(GLuint corners) {
  constexpr GLuint kAttributes = kOutline + 1;
  // Room for a disc's four corners, or an instance, in each.
  const std::vector<char> nothing(4 * sizeof(SolidMesh::Vertex));
  GLuint array = 0;
  GLuint buffers[kAttributes];
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glGenBuffers(kAttributes, buffers);
  LayInstancedAttributes(0, [&](GLuint attribute, bool) {
    glBindBuffer(GL_ARRAY_BUFFER, buffers[attribute]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(nothing.size()), nothing.data(), GL_STATIC_DRAW);
  });
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, corners);
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 1);
  glBindVertexArray(0);
  glDeleteBuffers(kAttributes, buffers);
  glDeleteVertexArrays(1, &array);
}

}  // namespace

namespace {

// Of a frame's shadows, the first `held` are those that the kept picture accounts for: it holds each of them but those
// that `over` marks, which are drawn over it; `boxes` is where it is to be mended for them, `mendedIn` whether for any
// that it did not hold.
struct ShadowPlan {
  int held = 0;
  std::vector<char> over;
  std::vector<DrawList::PixelBox> boxes;
  bool mendedIn = false;
};

// A shadow mended into the picture in one frame after another is that of a thing that goes on moving, mended again in
// each: walking the shadows is then taken only where it mends less than this share of what letting every kept one
// after the first that differs leave would, which is done once.
constexpr int kShareToMendShadowsAgain = 3;

}  // namespace

struct GpuDevice::SolidState {
  // Where each program takes the light, found once: asking the driver waits for the commands it has queued.
  struct LightPlaces {
    GLint keyDirection = -1, keyColor = -1, fillDirection = -1, fillColor = -1, aroundMean = -1, aroundHalf = -1,
          contact = -1, halfway = -1;
  };

  // The instanced programs of the outlines and the shadows.
  GLuint outlineProgram = 0, shadowProgram = 0;
  GLuint vertexArray = 0;
  GLuint instances = 0;
  GLuint discVertices = 0;
  GLuint discIndices = 0;
  GLint outlineWorldToClip = -1, shadowWorldToClip = -1;
  // Whether the outlines' program (0) and the shadows' (1) have drawn with their attributes laid out a buffer each.
  bool laidOutApart[2] = {false, false};

  // The lit things drawn together, kept while the same meshes are drawn in the same order.
  GLuint slotsProgram = 0;
  // The same for the things with nothing printed on them, which then skip the print's texture in every pixel.
  GLuint plainSlotsProgram = 0;
  GLint plainSlotsWorldToClip = -1, plainSlotBase = -1;
  GLuint slotsArray = 0;
  GLuint slotVertices = 0;
  GLuint slotIndices = 0;
  GLuint slotBlock = 0;
  GLuint prints = 0;
  GLuint readFramebuffer = 0;
  GLint slotsWorldToClip = -1, slotBase = -1;
  // The slots' programs', the outlines' and the shadows'.
  LightPlaces light[4];
  // Draws many ranges of the index buffer in one call, where the device can; null where it cannot.
  void (*multiDraw)(GLenum, const GLsizei*, GLenum, const void* const*, GLsizei) = nullptr;
  int slotsPerCall = 0;
  std::vector<const SolidMesh*> meshes;
  std::vector<const Texture*> printed;
  // Where each slot's corners begin in the index buffer, which holds them slot after slot, and how many it has.
  std::vector<uint32_t> firstCorner;
  std::vector<GLsizei> corners;
  std::vector<std::pair<float, int>> depths;
  // How much nearer each slot of the things drawn is brought, by its enabled order among them.
  std::vector<int> byOrder;
  std::vector<float> nearer;
  // Layer, width and height share of the layer, and 1 for each slot with a print.
  std::vector<Vec4> print;
  std::vector<Vec4> block;
  // This frame's ranges of the index buffer, nearest slot first within each call, those of the printed slots after the
  // others; where each call's ranges begin, with one more for the end, and where its printed ones begin.
  std::vector<GLsizei> rangeCorners;
  std::vector<const void*> rangeStarts;
  std::vector<size_t> callRanges;
  std::vector<size_t> callPrinted;

  // The lit things that stay as they were, drawn once over what the target held before them and kept with their
  // depth while the camera, the light, what lies beneath and they stay too; what moves is drawn over a copy of them.
  GLuint stillFramebuffer = 0;
  // Its colours and its depth with stencil, as textures, which the copies into the target read.
  GLuint stillTextures[2] = {0, 0};
  GLuint copyColoursProgram = 0, copyDepthProgram = 0;
  // The kept things' depth is drawn into the picture where a frame first needs it, rather than copied out of the
  // target with the colours: a frame that keeps the picture anew has the most to do. For that, the camera and the
  // placings they were kept with, and the box within which it is there so far.
  Mat4 keptWorldToClip{1};
  std::vector<SolidPass::Instance> keptInstances;
  DrawList::PixelBox keptDepth;
  // Whether the picture's room holds a picture taken from the target.
  bool pictureMade = false;
  // Whether the lit programs have drawn depth alone into the picture: the software renderer makes a program for that
  // the first time.
  bool depthPrepared = false;
  // The same for what a mend draws into the window's picture: the lit things, the shadows and a box's wipe.
  bool mendThingsPrepared = false, mendShadowsPrepared = false, mendWipePrepared = false;
  GLuint copyArray = 0;
  Vec2 stillSize{0};
  // Outside this box of pixels the kept picture is what the target held before them, so only the box is copied.
  DrawList::PixelBox stillBox;
  // The box of each slot's mesh, in its own space.
  std::vector<std::pair<Vec3, Vec3>> slotBounds;
  bool stillValid = false;
  std::vector<float> stillKey;
  // The flat lists drawn over the wiped target beneath the kept things, as the device noted them.
  std::string stillBeneath;
  std::vector<char> kept;
  // The lit things of the frame before, which slot still or moved, and for how many frames in a row that held.
  std::vector<SolidPass::Instance> lastInstances;
  std::vector<const SolidMesh*> lastMeshes;
  std::vector<char> still;
  std::vector<char> lastStill;
  std::vector<char> moving;
  // For each of this frame's things, the slot of the same thing in the frame before, or -1; and room for the kept
  // things' marks as they move to this frame's slots.
  std::vector<int> match;
  std::vector<char> movedKept;
  // Where what this pass draws over the kept picture tests its depth, and where the target holds that depth so far,
  // each in boxes apart from each other: copied in, or drawn there with the kept things as the picture was mended.
  std::vector<DrawList::PixelBox> depthNeed, depthCopied;
  // Where the picture is to be mended, in boxes apart from each other.
  std::vector<DrawList::PixelBox> mendBoxes;
  int steadyFrames = 0;
  // Whether, with no picture kept, the next frame's pass may keep one anew: some of this frame's things were still.
  bool mayKeepAnew = false;
  // The shadows of the frame before, and those that the kept picture holds, in their order. Of this frame's, the first
  // `shadowsShown` are those that the picture accounts for: it holds each of them but those that `shadowsOver` marks,
  // which are drawn over it with the ones after them. As weighed, before the picture serves, in `planned`.
  std::vector<SolidPass::Instance> lastShadows;
  std::vector<SolidPass::Instance> keptShadows;
  int shadowsShown = 0;
  std::vector<char> shadowsOver;
  ShadowPlan planned;
  // Whether the frame before mended shadows into the picture that it did not hold.
  bool shadowsMendedIn = false;
  // This frame's view and shadows, as weighed before the lit things are drawn, and how many of the first shadows are
  // as they were in the frame before.
  std::vector<float> key;
  std::vector<SolidPass::Instance> shadows;
  int steadyShadows = 0;
};

void GpuDevice::MakeSolidState() {
  _solid = new SolidState;
  SolidState& state = *_solid;
  const std::string version = "#version 300 es\n";
  const std::string instanced = version + kVertexOutputs + kVertexShader;
  state.outlineProgram = Link(instanced, version + "#define OUTLINE\n" + kFragmentShader);
  state.shadowProgram = Link(instanced, version + "#define SHADOW\n" + kFragmentShader);
  GLint blockBytes = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
  state.slotsPerCall = std::min(kMostSlotsPerCall, blockBytes / (kVectorsPerSlot * 16));
  const std::string slots = fmt::format("{}#define SLOTS {}\n", version, state.slotsPerCall);
  state.slotsProgram = Link(slots + kVertexOutputs + kSlotsVertexShader, version + kFragmentShader);
  state.plainSlotsProgram =
      Link(slots + kVertexOutputs + kSlotsVertexShader, version + "#define UNPRINTED\n" + kFragmentShader);
  state.copyColoursProgram = Link(version + kCopyVertexShader, version + kCopyColoursShader);
  state.copyDepthProgram = Link(version + kCopyVertexShader, version + kCopyDepthShader);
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
  for (const GLuint program : {state.copyColoursProgram, state.copyDepthProgram}) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uKept"), 0);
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

void GpuDevice::Release(SolidMesh& mesh) {
  const GLuint buffers[] = {mesh._vertexBuffer, mesh._indexBuffer};
  if (mesh._vertexBuffer) glDeleteBuffers(2, buffers);
  mesh._vertexBuffer = mesh._indexBuffer = 0;
  // Another mesh may come to lie where this one was.
  if (mesh._drawnTogether && IsOpen() && Instance()._solid) {
    SolidState& state = *Instance()._solid;
    state.meshes.clear();
    state.stillValid = false;
    state.lastMeshes.clear();
    state.lastInstances.clear();
  }
}

void GpuDevice::GatherSlots(const SolidPass& pass, const SolidPass::Batch& batch) {
  SolidState& state = *_solid;
  const auto begin = pass.meshes.begin() + batch.first;
  if (std::equal(begin, begin + batch.count, state.meshes.begin(), state.meshes.end())) return;
  state.meshes.assign(begin, begin + batch.count);

  // The pictures printed on them, a layer each, as large as the largest.
  std::vector<const Texture*> printed;
  int side = 1;
  for (const SolidMesh* mesh : state.meshes) {
    const Texture* texture = mesh->texture.get();
    if (texture && std::ranges::find(printed, texture) == printed.end()) {
      printed.push_back(texture);
      side = std::max({side, texture->Width(), texture->Height()});
    }
  }
  if (printed != state.printed) {
    state.printed = printed;
    if (state.prints) glDeleteTextures(1, &state.prints);
    state.prints = 0;
    if (!printed.empty()) LayerPrints(printed, side);
  }

  std::vector<SlotVertex> vertices;
  std::vector<uint32_t> indices;
  state.firstCorner.clear();
  state.corners.clear();
  state.print.clear();
  state.slotBounds.clear();
  for (size_t slot = 0; slot < state.meshes.size(); ++slot) {
    const SolidMesh& mesh = *state.meshes[slot];
    const_cast<SolidMesh&>(mesh)._drawnTogether = true;
    const auto base = static_cast<uint32_t>(vertices.size());
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const SolidMesh::Vertex& vertex : mesh.vertices) {
      vertices.push_back({vertex.position, vertex.normal, vertex.uv, vertex.color, static_cast<float>(slot)});
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    state.slotBounds.emplace_back(low, high);
    state.firstCorner.push_back(static_cast<uint32_t>(indices.size()));
    state.corners.push_back(static_cast<GLsizei>(mesh.indices.size()));
    for (const uint16_t index : mesh.indices) indices.push_back(base + index);
    const Texture* texture = mesh.texture.get();
    const auto layer = std::ranges::find(state.printed, texture);
    state.print.push_back(texture ? Vec4(static_cast<float>(layer - state.printed.begin()),
                                         static_cast<float>(texture->Width()) / side,
                                         static_cast<float>(texture->Height()) / side, 1)
                                  : Vec4(0, 1, 1, 0));
  }

  glBindVertexArray(state.slotsArray);
  glBindBuffer(GL_ARRAY_BUFFER, state.slotVertices);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(SlotVertex), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.slotIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
  const auto part = [](Attribute attribute, int parts, GLenum type, size_t offset) {
    VertexPart(attribute, parts, type, sizeof(SlotVertex), offset);
  };
  part(kPosition, 3, GL_FLOAT, offsetof(SlotVertex, position));
  part(kNormal, 3, GL_FLOAT, offsetof(SlotVertex, normal));
  part(kUv, 2, GL_FLOAT, offsetof(SlotVertex, uv));
  part(kColor, 4, GL_UNSIGNED_BYTE, offsetof(SlotVertex, color));
  part(kModel, 1, GL_FLOAT, offsetof(SlotVertex, slot));
  glBindVertexArray(0);
}

void GpuDevice::LayerPrints(const std::vector<const Texture*>& printed, int side) {
  SolidState& state = *_solid;
  int levels = 1;
  while (levels <= GpuDevice::kDeepestMipmap && (side >> levels) > 0) ++levels;
  glGenTextures(1, &state.prints);
  glBindTexture(GL_TEXTURE_2D_ARRAY, state.prints);
  glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, side, side, static_cast<GLsizei>(printed.size()));
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Copied within the device from each picture's own texture, level by level.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, state.readFramebuffer);
  for (size_t layer = 0; layer < printed.size(); ++layer) {
    Texture& texture = const_cast<Texture&>(*printed[layer]);
    Bind(texture, true);
    const int own = texture._hasMipmaps ? levels : 1;
    for (int level = 0; level < own; ++level) {
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture._handle, level);
      glBindTexture(GL_TEXTURE_2D_ARRAY, state.prints);
      glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, static_cast<GLint>(layer), 0, 0,
                          std::max(1, texture._width >> level), std::max(1, texture._height >> level));
    }
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  BindTarget();
}

// Within each call the nearest things come first, so that the depth test spares the pixels of those behind them the
// lighting; a software renderer spends most of a pile's frame there. Each slot's corners are a range of the index
// buffer, drawn in that order, so nothing is written to the device for the order.
void GpuDevice::SortSlots(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                          const std::vector<char>* drawn) {
  SolidState& state = *_solid;
  state.rangeCorners.clear();
  state.rangeStarts.clear();
  state.callRanges.clear();
  state.callPrinted.clear();
  const int slots = static_cast<int>(instances.size());
  for (int first = 0; first < slots; first += state.slotsPerCall) {
    const int count = std::min(state.slotsPerCall, slots - first);
    state.callRanges.push_back(state.rangeCorners.size());
    state.depths.clear();
    for (int slot = first; slot < first + count; ++slot) {
      if ((drawn && !(*drawn)[slot]) || state.corners[slot] == 0) continue;
      const Vec4 clip = worldToClip * instances[slot].model[3];
      state.depths.emplace_back(clip.w != 0 ? clip.z / clip.w : clip.z, slot);
    }
    std::ranges::sort(state.depths);
    const auto printed = [&](const std::pair<float, int>& depth) { return state.print[depth.second].w > 0.5f; };
    const auto plain = std::ranges::stable_partition(state.depths, std::not_fn(printed));
    state.callPrinted.push_back(state.rangeCorners.size() + (plain.begin() - state.depths.begin()));
    for (const auto& [depth, slot] : state.depths) {
      state.rangeCorners.push_back(state.corners[slot]);
      state.rangeStarts.push_back(reinterpret_cast<const void*>(size_t(state.firstCorner[slot]) * sizeof(uint32_t)));
    }
  }
  state.callRanges.push_back(state.rangeCorners.size());
}

int GpuDevice::DrawSlots(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                         const std::vector<char>* drawn) {
  SolidState& state = *_solid;
  glUseProgram(state.plainSlotsProgram);
  glUniformMatrix4fv(state.plainSlotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glUseProgram(state.slotsProgram);
  glUniformMatrix4fv(state.slotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, state.prints);
  glBindVertexArray(state.slotsArray);
  SortSlots(worldToClip, instances, drawn);
  // Over all of the pass's things, drawn now or not, so that a later call of the frame brings each as near.
  const int slots = static_cast<int>(instances.size());
  state.byOrder.resize(slots);
  std::iota(state.byOrder.begin(), state.byOrder.end(), 0);
  std::ranges::stable_sort(state.byOrder, {}, [&](int slot) { return instances[slot].order; });
  state.nearer.resize(slots);
  for (int rank = 0; rank < slots; ++rank) state.nearer[state.byOrder[rank]] = kTieDepthStep * static_cast<float>(rank);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, state.slotBlock);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  int calls = 0;
  for (int first = 0, call = 0; first < slots; first += state.slotsPerCall, ++call) {
    const int count = std::min(state.slotsPerCall, slots - first);
    const size_t from = state.callRanges[call], printed = state.callPrinted[call], to = state.callRanges[call + 1];
    if (from == to) continue;
    state.block.clear();
    for (int slot = first; slot < first + count; ++slot) {
      const SolidPass::Instance& instance = instances[slot];
      for (int row = 0; row < 3; ++row) {
        state.block.emplace_back(instance.model[0][row], instance.model[1][row], instance.model[2][row],
                                 instance.model[3][row]);
      }
      state.block.push_back(instance.tint);
      state.block.emplace_back(instance.look.x, instance.look.y, state.nearer[slot], instance.look.w);
      state.block.push_back(state.print[slot]);
    }
    glBufferData(GL_UNIFORM_BUFFER, state.block.size() * sizeof(Vec4), state.block.data(), GL_STREAM_DRAW);
    for (const auto& [program, base, begin, end] :
         {std::tuple(state.plainSlotsProgram, state.plainSlotBase, from, printed),
          std::tuple(state.slotsProgram, state.slotBase, printed, to)}) {
      if (begin == end) continue;
      glUseProgram(program);
      glUniform1i(base, first);
      if (state.multiDraw) {
        state.multiDraw(GL_TRIANGLES, &state.rangeCorners[begin], GL_UNSIGNED_INT, &state.rangeStarts[begin],
                        static_cast<GLsizei>(end - begin));
      } else {
        for (size_t range = begin; range < end; ++range) {
          glDrawElements(GL_TRIANGLES, state.rangeCorners[range], GL_UNSIGNED_INT, state.rangeStarts[range]);
        }
      }
      ++calls;
    }
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glBindVertexArray(0);
  return calls;
}

namespace {

// Frames in a row in which the same things stayed still before their picture is kept anew: while a heap settles, which
// of its things are still changes from frame to frame, and a picture made for one frame only costs more than it saves.
// One frame is enough: until the picture is made, every thing is drawn in every frame, and in a played level that
// waiting, after each tap, is what costs the most.
constexpr int kSteadyFramesToKeep = 1;
// A picture kept anew costs a frame that draws everything and copies it out, and each frame after it spares the things
// in it. While the kept picture serves, it is kept anew, unless all are at rest, only once at least this share of the
// lit things would join it: one thing come to rest beside others still moving would cost the frame of a new picture to
// spare the frames after it but little.
constexpr int kShareToKeepAnew = 8;
// When some of the kept things move or leave, the picture is mended where they were, unless that passes this share of
// the target: it then costs about as much as drawing them all.
constexpr int kShareToMend = 2;

bool SameInstance(const SolidPass::Instance& a, const SolidPass::Instance& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// For each thing, the one of the frame before with the same mesh and instance, or -1, each taken once. Two such look
// the same wherever they are in the batch. The search starts past the last one found, where the next usually is.
void MatchSlots(std::span<const SolidPass::Instance> now, std::span<const SolidMesh* const> nowMeshes,
                const std::vector<SolidPass::Instance>& before, const std::vector<const SolidMesh*>& beforeMeshes,
                std::vector<int>& match) {
  match.assign(now.size(), -1);
  std::vector<char> taken(before.size(), 0);
  size_t next = 0;
  for (size_t slot = 0; slot < now.size(); ++slot) {
    const auto same = [&](size_t other) {
      return !taken[other] && beforeMeshes[other] == nowMeshes[slot] && SameInstance(before[other], now[slot]);
    };
    size_t found = before.size();
    for (size_t other = next; other < before.size() && found == before.size(); ++other) {
      if (same(other)) found = other;
    }
    for (size_t other = 0; other < next && found == before.size(); ++other) {
      if (same(other)) found = other;
    }
    if (found == before.size()) continue;
    taken[found] = 1;
    match[slot] = static_cast<int>(found);
    next = found + 1;
  }
}

// What the kept picture depends on besides the things in it.
void DescribeView(const SolidPass& pass, const SolidLighting& light, Color cleared, Vec2 size, unsigned framebuffer,
                  std::vector<float>& key) {
  key.assign(&pass.worldToClip[0].x, &pass.worldToClip[0].x + 16);
  for (const Vec3 v : {light.keyDirection, light.fillDirection}) key.insert(key.end(), {v.x, v.y, v.z});
  for (const Color c : {light.keyColor, light.fillColor, light.skyColor, light.groundColor, cleared}) {
    key.insert(key.end(), {c.r, c.g, c.b, c.a});
  }
  key.insert(key.end(), {light.floorHeight, light.contactHeight, light.contactDarkness, light.shadowDarkness, size.x,
                         size.y, static_cast<float>(framebuffer)});
}

// The pixels around points seen through a camera, with a pixel to spare around them, counted from the bottom left; the
// whole target if one lies behind the camera.
class ScreenBox {
 public:
  explicit ScreenBox(Vec2 size) : _size(size) {}

  void Take(const Mat4& toClip, Vec3 point) {
    const Vec4 clip = toClip * Vec4(point, 1);
    if (clip.w < 1e-6f) {
      _behind = true;
      return;
    }
    const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * _size;
    _low = glm::min(_low, pixel);
    _high = glm::max(_high, pixel);
  }
  bool Behind() const { return _behind; }

  DrawList::PixelBox Box() const {
    const DrawList::PixelBox whole{0, 0, static_cast<int>(_size.x), static_cast<int>(_size.y)};
    if (_behind) return whole;
    if (_low.x > _high.x) return {};
    const auto clamp = [](float value, int most) {
      return static_cast<int>(std::clamp(value, 0.f, static_cast<float>(most)));
    };
    return {clamp(std::floor(_low.x) - 1, whole.right), clamp(std::floor(_low.y) - 1, whole.top),
            clamp(std::ceil(_high.x) + 2, whole.right), clamp(std::ceil(_high.y) + 2, whole.top)};
  }

 private:
  Vec2 _size;
  Vec2 _low{std::numeric_limits<float>::max()}, _high{std::numeric_limits<float>::lowest()};
  bool _behind = false;
};

// The pixels that the marked things and the shadows may cover: the corners of each thing's box and each shadow's
// square seen through the camera.
template <class Marked>
DrawList::PixelBox BoxOf(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances, const Marked& marked,
                         const std::vector<std::pair<Vec3, Vec3>>& bounds, std::span<const SolidPass::Instance> shadows,
                         Vec2 size) {
  ScreenBox box(size);
  for (size_t slot = 0; slot < instances.size() && !box.Behind(); ++slot) {
    if (!marked(slot)) continue;
    const Mat4 toClip = worldToClip * instances[slot].model;
    const auto& [from, to] = bounds[slot];
    for (int corner = 0; corner < 8; ++corner) {
      box.Take(toClip, {corner & 1 ? to.x : from.x, corner & 2 ? to.y : from.y, corner & 4 ? to.z : from.z});
    }
  }
  // A shadow's square lies in the floor's plane, as the vertex shader places it.
  for (const SolidPass::Instance& shadow : shadows) {
    const Vec3 centre(shadow.model[0]);
    const float radius = shadow.model[0].w;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
      box.Take(worldToClip, centre + Vec3(corner.x * radius, 0.004f, corner.y * radius));
    }
  }
  return box.Box();
}

// The pixels that the marked things may cover, from every vertex of their meshes seen through the camera. A mended box
// costs its pixels, and for a thing turned askew this is a good deal less than its box's corners give, which stand out
// past its rounded sides.
template <class Marked>
DrawList::PixelBox VerticesBoxOf(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                                 std::span<const SolidMesh* const> meshes, const Marked& marked, Vec2 size) {
  ScreenBox box(size);
  for (size_t slot = 0; slot < instances.size() && !box.Behind(); ++slot) {
    if (!marked(slot)) continue;
    const Mat4 toClip = worldToClip * instances[slot].model;
    for (const SolidMesh::Vertex& vertex : meshes[slot]->vertices) box.Take(toClip, vertex.position);
  }
  return box.Box();
}

DrawList::PixelBox Within(const DrawList::PixelBox& a, const DrawList::PixelBox& b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

DrawList::PixelBox Around(const DrawList::PixelBox& a, const DrawList::PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

int64_t Area(const DrawList::PixelBox& box) {
  return box.Empty() ? 0 : int64_t{box.right - box.left} * (box.top - box.bottom);
}

// The parts of `box` outside `done`, which lies within it: the strips below and above it, and those beside it.
std::vector<DrawList::PixelBox> Outside(const DrawList::PixelBox& box, const DrawList::PixelBox& done) {
  if (done.Empty()) return {box};
  std::vector<DrawList::PixelBox> parts = {{box.left, box.bottom, box.right, done.bottom},
                                           {box.left, done.top, box.right, box.top},
                                           {box.left, done.bottom, done.left, done.top},
                                           {done.right, done.bottom, box.right, done.top}};
  std::erase_if(parts, [](const DrawList::PixelBox& part) { return part.Empty(); });
  return parts;
}

// The parts of `box` outside every one of `holes`, apart from each other.
std::vector<DrawList::PixelBox> Outside(const DrawList::PixelBox& box, std::span<const DrawList::PixelBox> holes) {
  std::vector<DrawList::PixelBox> parts;
  if (!box.Empty()) parts.push_back(box);
  for (const DrawList::PixelBox& hole : holes) {
    std::vector<DrawList::PixelBox> left;
    for (const DrawList::PixelBox& part : parts) {
      const DrawList::PixelBox cut = Within(part, hole);
      if (cut.Empty()) {
        left.push_back(part);
      } else {
        for (const DrawList::PixelBox& piece : Outside(part, cut)) left.push_back(piece);
      }
    }
    parts = std::move(left);
  }
  return parts;
}

// Of the slots that `marked` marks, those whose box may reach into `box`.
std::vector<char> Reaching(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                           const std::vector<char>& marked, const std::vector<std::pair<Vec3, Vec3>>& bounds,
                           const DrawList::PixelBox& box, Vec2 size) {
  std::vector<char> reaching(instances.size(), 0);
  for (size_t slot = 0; slot < instances.size(); ++slot) {
    if (!marked[slot]) continue;
    const DrawList::PixelBox own =
        BoxOf(worldToClip, instances, [slot](size_t other) { return other == slot; }, bounds, {}, size);
    reaching[slot] = !Within(own, box).Empty();
  }
  return reaching;
}

// Boxes that do not overlap, covering those given: each that overlaps another is joined with it.
void JoinOverlapping(std::vector<DrawList::PixelBox>& boxes) {
  std::erase_if(boxes, [](const DrawList::PixelBox& box) { return box.Empty(); });
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t a = 0; a < boxes.size() && !joined; ++a) {
      for (size_t b = a + 1; b < boxes.size() && !joined; ++b) {
        if (Within(boxes[a], boxes[b]).Empty()) continue;
        boxes[a] = Around(boxes[a], boxes[b]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
        joined = true;
      }
    }
  }
}

int64_t Area(std::span<const DrawList::PixelBox> boxes) {
  int64_t area = 0;
  for (const DrawList::PixelBox& box : boxes) area += Area(box);
  return area;
}

// Whether the shadow of `index` is drawn over the kept picture rather than held in it.
bool Over(const std::vector<char>& over, size_t index) { return index < over.size() && over[index]; }

// The runs of shadows from `from` up to `to` that are drawn over the picture, or those that it holds: first and count.
std::vector<std::pair<int, int>> Runs(const std::vector<char>& over, int from, int to, bool drawnOver) {
  std::vector<std::pair<int, int>> runs;
  for (int index = from; index < to; ++index) {
    if (Over(over, index) != drawnOver) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == index) {
      ++runs.back().second;
    } else {
      runs.emplace_back(index, 1);
    }
  }
  return runs;
}

// How the kept picture serves this frame's shadows: of the first `held`, which it holds and which are drawn over it,
// and where it is to be mended for them. Shadows blend, so where they overlap they must meet in their order. Walking
// the picture's shadows and the frame's together, a kept one that is gone or changed is mended where it was. One of the
// frame's that came or changed, before the last that the picture still holds, is drawn over the picture where it
// overlaps none that the picture holds after it, and else mended into it where it is now; so a thing that rises from a
// heap mends its shadow's squares while it is over the others' and nothing once away from them, as a thing bobbing
// apart does. The other way, the kept ones before the first that differs stay and every kept one after it leaves the
// picture, is taken where it mends less.
ShadowPlan PlanShadows(std::span<const SolidPass::Instance> kept, std::span<const SolidPass::Instance> now, int same,
                       bool mendedInBefore, const Mat4& worldToClip, Vec2 size) {
  using Plan = ShadowPlan;
  const auto squares = [&](std::span<const SolidPass::Instance> shadows) {
    return BoxOf(worldToClip, std::span<const SolidPass::Instance>(), [](size_t) { return false; }, {}, shadows, size);
  };
  if (same == static_cast<int>(kept.size())) return Plan{same, {}, {}};
  Plan cut{same, {}, {squares(kept.subspan(same))}};
  Plan walked{same, {}, {}};
  std::vector<char> held(now.size(), 0);
  std::vector<size_t> came;
  size_t k = same, n = same;
  while (k < kept.size()) {
    if (n < now.size() && SameInstance(kept[k], now[n])) {
      ++k;
      held[n] = 1;
      walked.held = static_cast<int>(++n);
      continue;
    }
    // The kept ones before the next that the frame has are gone, or the frame's before the next that was kept came,
    // whichever run is shorter; with neither, this one changed.
    size_t gone = 0, added = 0;
    while (n < now.size() && k + gone < kept.size() && !SameInstance(kept[k + gone], now[n])) ++gone;
    while (n + added < now.size() && !SameInstance(kept[k], now[n + added])) ++added;
    if (n == now.size()) gone = kept.size() - k;
    const bool goneRun = k + gone < kept.size() || n == now.size();
    const bool cameRun = n + added < now.size();
    if (goneRun && (!cameRun || gone <= added)) {
      for (; gone > 0; --gone) walked.boxes.push_back(squares(kept.subspan(k++, 1)));
    } else if (cameRun) {
      for (; added > 0; --added) came.push_back(n++);
    } else {
      walked.boxes.push_back(squares(kept.subspan(k++, 1)));
      came.push_back(n++);
    }
  }
  // From the last to the first, so that each is weighed against those after it that the picture will hold.
  walked.over.assign(walked.held, 0);
  std::vector<DrawList::PixelBox> heldAfter;
  int next = walked.held;
  for (auto shadow = came.rbegin(); shadow != came.rend(); ++shadow) {
    const int index = static_cast<int>(*shadow);
    if (index >= walked.held) continue;
    for (int after = next - 1; after > index; --after) {
      if (held[after]) heldAfter.push_back(squares(now.subspan(after, 1)));
    }
    next = index + 1;
    const DrawList::PixelBox square = squares(now.subspan(index, 1));
    const bool overlaps =
        std::ranges::any_of(heldAfter, [&](const DrawList::PixelBox& other) { return !Within(square, other).Empty(); });
    if (overlaps) {
      held[index] = 1;
      walked.mendedIn = true;
      walked.boxes.push_back(square);
      next = index + 1;
      heldAfter.push_back(square);
    } else {
      walked.over[index] = 1;
    }
  }
  JoinOverlapping(walked.boxes);
  JoinOverlapping(cut.boxes);
  const int64_t share = walked.mendedIn && mendedInBefore ? kShareToMendShadowsAgain : 1;
  return Area(walked.boxes) * share <= Area(cut.boxes) ? walked : cut;
}

}  // namespace

GpuDevice::StillUse GpuDevice::WeighStill(const SolidPass& pass, const SolidPass::Batch& batch,
                                          const SolidLighting& light) {
  SolidState& state = *_solid;
  const int count = batch.count;
  const auto instances = pass.instances.begin() + batch.first;
  const auto meshes = pass.meshes.begin() + batch.first;
  state.mayKeepAnew = false;
  // A thing is still if the frame before had one of the same mesh and placing, wherever it lay in the batch: when a
  // thing leaves the pass, every one after it comes a slot sooner.
  MatchSlots(std::span(instances, count), std::span(meshes, count), state.lastInstances, state.lastMeshes, state.match);
  state.still.assign(count, 0);
  // Steady while the still things are those that were still in the frame before.
  bool steady = true;
  int stillCount = 0;
  for (int slot = 0; slot < count; ++slot) {
    const int before = state.match[slot];
    if (before < 0) continue;
    state.still[slot] = 1;
    ++stillCount;
    steady = steady && state.lastStill[before];
  }
  steady = steady && stillCount == std::ranges::count(state.lastStill, 1);
  state.steadyFrames = steady ? state.steadyFrames + 1 : 0;
  // The kept things, by this frame's slots; all of them must still be there for the picture to serve.
  int keptBefore = 0, keptFound = 0;
  state.mendBoxes.clear();
  if (state.stillValid) {
    keptBefore = static_cast<int>(std::ranges::count(state.kept, 1));
    state.movedKept.assign(count, 0);
    std::vector<char> found(state.kept.size(), 0);
    for (int slot = 0; slot < count; ++slot) {
      const int before = state.match[slot];
      state.movedKept[slot] = before >= 0 && state.kept[before];
      keptFound += state.movedKept[slot];
      if (before >= 0) found[before] = 1;
    }
    // Where the kept things that moved or left lie in the picture, as they were kept: the meshes of the frame before
    // are those of its slots.
    if (keptFound < keptBefore) {
      state.mendBoxes.push_back(VerticesBoxOf(
          state.keptWorldToClip, state.keptInstances, state.lastMeshes,
          [&](size_t slot) { return state.kept[slot] && !found[slot]; }, TargetSize()));
    }
    std::swap(state.kept, state.movedKept);
    state.keptInstances.assign(instances, instances + count);
  }
  state.lastStill = state.still;
  state.lastInstances.assign(instances, instances + count);
  state.lastMeshes.assign(meshes, meshes + count);
  // The shadows are blended, so only a run of them from the first is kept, those that stayed as they were: the rest,
  // drawn over the picture, then come after them as they do when all are drawn afresh; in another order they could
  // round otherwise.
  const auto shadowBatch = std::ranges::find(pass.batches, SolidPass::Kind::Shadow, &SolidPass::Batch::kind);
  std::vector<SolidPass::Instance>& shadows = state.shadows;
  shadows.clear();
  if (shadowBatch != pass.batches.end()) {
    const auto first = pass.instances.begin() + shadowBatch->first;
    shadows.assign(first, first + shadowBatch->count);
  }
  const auto sameRun = [&](const std::vector<SolidPass::Instance>& other) {
    const size_t length = std::min(shadows.size(), other.size());
    return static_cast<int>(std::ranges::mismatch(shadows.begin(), shadows.begin() + length, other.begin(),
                                                  other.begin() + length, SameInstance)
                                .in1 -
                            shadows.begin());
  };
  state.steadyShadows = sameRun(state.lastShadows);
  state.lastShadows = shadows;
  state.shadowsShown = 0;
  state.shadowsOver.clear();

  if (!KeepsStillOnTarget() || !_wiped) {
    state.stillValid = false;
    return StillUse::Drawn;
  }
  DescribeView(pass, light, _wiped->color, TargetSize(), TargetFramebuffer(), state.key);
  const bool sameView = state.stillValid && state.key == state.stillKey && state.stillBeneath == _wiped->drawn;
  state.planned = {};
  if (sameView) {
    state.planned = PlanShadows(state.keptShadows, shadows, sameRun(state.keptShadows), state.shadowsMendedIn,
                                state.keptWorldToClip, TargetSize());
  }
  const bool usable = sameView && keptFound == keptBefore && state.planned.boxes.empty();
  if (sameView && !usable) {
    state.mendBoxes.insert(state.mendBoxes.end(), state.planned.boxes.begin(), state.planned.boxes.end());
    JoinOverlapping(state.mendBoxes);
  }
  // The things at rest that a picture kept anew would gain: when only shadows changed, those it does not hold yet. A
  // shadow that changes in every frame, as a rising thing's does, is mended in each, rather than the picture kept anew.
  const bool thingsHeld = sameView && keptFound == keptBefore;
  int joining = 0;
  for (int slot = 0; slot < count; ++slot) joining += state.still[slot] && !(thingsHeld && state.kept[slot]);
  const bool allStill = stillCount == count;
  const bool keepAnew = state.steadyFrames >= kSteadyFramesToKeep;
  const bool worth = joining > 0 && (!usable || allStill || joining * kShareToKeepAnew >= count);
  // Mended where it changed, when that is a small part of the target and what lies beneath can be drawn there again.
  const Vec2 size = TargetSize();
  const bool mendable = sameView && (_wiped->drawn.empty() || (_waitingFromStart && !_waiting.empty()));
  const auto small = [&](std::span<const DrawList::PixelBox> boxes) {
    return Area(boxes) * kShareToMend <= static_cast<int64_t>(size.x * size.y);
  };
  if (worth && keepAnew) {
    // The things come to rest join the picture as it is mended where they stand, rather than the picture kept anew
    // with every thing drawn again, when that too is a small part of the target. Its shadows become those that stayed
    // as they were from the first, as a picture kept anew holds them: each that joins it or leaves it is mended where
    // it lies.
    if (mendable) {
      std::vector<DrawList::PixelBox> boxes = state.mendBoxes;
      const ShadowPlan& plan = state.planned;
      for (int index = 0; index < std::max(state.steadyShadows, plan.held); ++index) {
        if ((index < plan.held && !Over(plan.over, index)) == (index < state.steadyShadows)) continue;
        boxes.push_back(BoxOf(
            pass.worldToClip, std::span<const SolidPass::Instance>(), [](size_t) { return false; }, {},
            std::span(shadows).subspan(index, 1), size));
      }
      for (int slot = 0; slot < count; ++slot) {
        if (!state.still[slot] || state.kept[slot]) continue;
        boxes.push_back(VerticesBoxOf(
            pass.worldToClip, std::span(instances + slot, 1), std::span(meshes + slot, 1), [](size_t) { return true; },
            size));
      }
      JoinOverlapping(boxes);
      if (small(boxes)) {
        for (int slot = 0; slot < count; ++slot) state.kept[slot] = state.kept[slot] || state.still[slot];
        state.mendBoxes = std::move(boxes);
        state.planned = {.held = state.steadyShadows};
        return StillUse::Mended;
      }
    }
    return StillUse::Remade;
  }
  if (usable) return StillUse::Kept;
  if (mendable && small(state.mendBoxes)) return StillUse::Mended;
  if (stillCount > 0 && keepAnew) return StillUse::Remade;
  state.stillValid = false;
  state.mayKeepAnew = stillCount > 0;
  return StillUse::Drawn;
}

bool GpuDevice::KeepsStillOnTarget() const {
  // Only on a target whose colours and depth copy as they stand.
  if (!_target) return _keepsStill && _windowKeeps;
  return _keepsStill && !_target->_sampledFramebuffer && _target->_depthBuffer;
}

bool GpuDevice::MayWait() const {
  // Only while the lists drawn over the wiped target so far are those beneath the kept picture, or begin them; or, in
  // the window, while there is no picture and the next pass may keep one anew, which then draws them into itself alone.
  if (!_wiped || !_solid || !KeepsStillOnTarget()) return false;
  const SolidState& state = *_solid;
  return state.stillValid ? state.stillBeneath.starts_with(_wiped->drawn) : !_target && state.mayKeepAnew;
}

int GpuDevice::DrawLit(const SolidPass& pass, const SolidPass::Batch& batch, StillUse use,
                       const std::vector<DrawList>& beneath, bool beneathLeftOut) {
  SolidState& state = *_solid;
  const int count = batch.count;
  GatherSlots(pass, batch);
  const std::span<const SolidPass::Instance> instances(pass.instances.data() + batch.first, count);
  if (!state.depthPrepared && !_target && KeepsStillOnTarget()) {
    // Their depth alone into a pixel of the picture, which holds none yet, so that the frame that first draws the kept
    // things' depth there finds its programs made: the one that draws it, and the one that wipes depth and stencil
    // within a box, which the software renderer makes apart from a wipe of the whole.
    state.depthPrepared = true;
    const DrawList::PixelBox pixel{0, 0, 1, 1};
    DrawDepthInto(state.stillFramebuffer, pass.worldToClip, instances, nullptr, &pixel);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
  }
  if (!_target && KeepsStillOnTarget()) PrepareMend(pass, instances, use == StillUse::Remade);
  state.shadowsMendedIn = use == StillUse::Mended && state.planned.mendedIn;
  if (use == StillUse::Drawn) return DrawSlots(pass.worldToClip, instances);
  std::vector<SolidPass::Instance>& shadows = state.shadows;

  const Vec2 size = TargetSize();
  const DrawList::PixelBox whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  int calls = 0;
  if (use == StillUse::Remade) {
    state.keptShadows.assign(shadows.begin(), shadows.begin() + state.steadyShadows);
    state.kept = state.still;
    state.keptWorldToClip = pass.worldToClip;
    state.keptInstances.assign(instances.begin(), instances.end());
    // Outside the boxes of the picture before and this one, both hold what lies beneath, if it is the same.
    const bool beneathHeld = state.pictureMade && state.stillSize == size && state.stillKey == state.key &&
                             state.stillBeneath == _wiped->drawn;
    const DrawList::PixelBox before = state.stillBox;
    state.stillBox = BoxOf(
        pass.worldToClip, instances, [&](size_t slot) { return state.kept[slot] != 0; }, state.slotBounds,
        state.keptShadows, size);
    const DrawList::PixelBox changed = beneathHeld ? Around(before, state.stillBox) : whole;
    if (!_target) {
      // In the window the picture is drawn in itself, as a mend of all that changed, and copied in: the software
      // renderer draws into the picture and copies it into the window on all of its threads, where it would copy the
      // window's pixels out on one. Where the lists beneath were drawn in the window, only the things' box goes in.
      calls += RemakeStill(pass, instances, _wiped->lists, changed, beneathLeftOut ? whole : state.stillBox);
    } else {
      // The still things and their leading shadows are drawn into the target as a fresh frame draws them, and the
      // picture's colours are taken from there: one copy out of the target, where drawing them into a picture of
      // their own and copying it in would take a copy out for what lies beneath, and another in. Their depth is
      // drawn again when needed, which costs less than copying it out and in.
      calls += DrawKept(pass, instances);
      state.keptDepth = {};
      KeepStill(size, changed);
    }
    state.stillKey = state.key;
    state.stillBeneath = _wiped->drawn;
    state.stillValid = true;
  } else if (use == StillUse::Mended) {
    calls += MendStill(pass, batch, beneath, beneathLeftOut ? whole : state.stillBox);
  } else if (const DrawList::PixelBox& box = beneathLeftOut ? whole : state.stillBox; !box.Empty()) {
    // The copy takes no more than the kept things cover, and their depth is drawn only when something needs it. What
    // lies beneath them comes with them when it was left out, which is less work than drawing it.
    FrameNotes::Note("kept colours copied in {}x{}", box.right - box.left, box.top - box.bottom);
    CopyStillIn(box, false);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Outside the things' box the kept depth is as wiped, as the target's is.
    _stillDepth = state.stillBox;
    state.depthCopied.clear();
  }
  // The shadows that the picture holds, and those drawn over it.
  if (use == StillUse::Remade) {
    state.shadowsShown = static_cast<int>(state.keptShadows.size());
    state.shadowsOver.clear();
  } else {
    state.shadowsShown = state.planned.held;
    state.shadowsOver = state.planned.over;
    state.keptShadows.clear();
    for (int index = 0; index < state.shadowsShown; ++index) {
      if (!Over(state.shadowsOver, index)) state.keptShadows.push_back(shadows[index]);
    }
  }
  std::vector<SolidPass::Instance> drawnOver;
  for (size_t index = 0; index < shadows.size(); ++index) {
    if (index >= static_cast<size_t>(state.shadowsShown) || Over(state.shadowsOver, index)) {
      drawnOver.push_back(shadows[index]);
    }
  }
  state.moving.assign(count, 0);
  for (int slot = 0; slot < count; ++slot) state.moving[slot] = !state.kept[slot];
  // What is drawn over the kept picture in this pass tests its depth only where it lies: each moving thing and each
  // shadow drawn over it, rather than a box around them all, which would take in the floor between the bar and the
  // pile. Outlines' hulls reach beyond their things, so with any the whole is needed.
  const bool outlined = std::ranges::any_of(pass.batches, [](const SolidPass::Batch& drawn) {
    return drawn.kind == SolidPass::Kind::Outline && drawn.count > 0;
  });
  state.depthNeed.clear();
  if (outlined) {
    state.depthNeed.push_back(whole);
  } else {
    for (int slot = 0; slot < count; ++slot) {
      if (!state.moving[slot]) continue;
      state.depthNeed.push_back(BoxOf(
          pass.worldToClip, instances, [slot](size_t other) { return other == static_cast<size_t>(slot); },
          state.slotBounds, {}, size));
    }
    for (size_t index = 0; index < drawnOver.size(); ++index) {
      state.depthNeed.push_back(BoxOf(
          pass.worldToClip, std::span<const SolidPass::Instance>(), [](size_t) { return false; }, {},
          std::span(drawnOver).subspan(index, 1), size));
    }
    JoinOverlapping(state.depthNeed);
  }
  if (std::ranges::find(state.moving, 1) != state.moving.end()) {
    CopyStillDepth(true, &state.depthNeed);
    glEnable(GL_CULL_FACE);
    calls += DrawSlots(pass.worldToClip, instances, &state.moving);
  }
  return calls;
}

int GpuDevice::MendStill(const SolidPass& pass, const SolidPass::Batch& batch, const std::vector<DrawList>& beneath,
                         const DrawList::PixelBox& shown) {
  SolidState& state = *_solid;
  const std::span<const SolidPass::Instance> instances(pass.instances.data() + batch.first, batch.count);
  const auto shadowBatch = std::ranges::find(pass.batches, SolidPass::Kind::Shadow, &SolidPass::Batch::kind);
  // The runs of shadows that stay, each shadow's square with it. A box draws again of each run only the part from the
  // first that reaches it to the last, in their order, since the scissor would cut the others away, each after its
  // vertex work; a run is not parted where it does not reach, which would cost a call for each part.
  struct HeldRun {
    int first;
    std::vector<DrawList::PixelBox> squares;
  };
  std::vector<HeldRun> held;
  for (const auto& [first, run] : Runs(state.planned.over, 0, state.planned.held, false)) {
    HeldRun& squared = held.emplace_back(HeldRun{first, {}});
    for (int index = first; index < first + run; ++index) {
      squared.squares.push_back(BoxOf(
          pass.worldToClip, std::span<const SolidPass::Instance>(), [](size_t) { return false; }, {},
          std::span(pass.instances).subspan(shadowBatch->first + index, 1), TargetSize()));
    }
  }
  // The picture as it was, outside the boxes where it changed; in them, box by box, what lies beneath the things as a
  // fresh frame draws it, then the kept things that reach there and the shadows that stay, as a picture kept anew has
  // them. They are drawn into the picture, each box wiped there first, depth and all, and then the whole copied in:
  // the software renderer draws into the picture on all of its threads, where it would copy the window's pixels out
  // into the picture on one.
  // Where the picture holds depth, the target takes the boxes' depth with their colours.
  const bool depth = !state.keptDepth.Empty();
  int calls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  glDepthMask(GL_TRUE);
  for (const DrawList::PixelBox& mend : state.mendBoxes) {
    FrameNotes::Note("kept picture mended in {}x{}", mend.right - mend.left, mend.top - mend.bottom);
    WipeInStill(mend, beneath);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(mend.left, mend.bottom, mend.right - mend.left, mend.top - mend.bottom);
    const std::vector<char> reaching =
        Reaching(pass.worldToClip, instances, state.kept, state.slotBounds, mend, TargetSize());
    calls += DrawSlots(pass.worldToClip, instances, &reaching);
    std::vector<std::pair<int, int>> heldRuns;
    for (const auto& [first, squares] : held) {
      const auto reaches = [&](const DrawList::PixelBox& square) { return !Within(square, mend).Empty(); };
      const auto from = std::ranges::find_if(squares, reaches);
      if (from == squares.end()) continue;
      const auto to = std::ranges::find_if(squares.rbegin(), squares.rend(), reaches).base();
      heldRuns.emplace_back(first + static_cast<int>(from - squares.begin()), static_cast<int>(to - from));
    }
    if (!heldRuns.empty()) {
      BeginInstanced(pass);
      for (const auto& [first, run] : heldRuns) {
        calls += DrawBatch(pass, {nullptr, SolidPass::Kind::Shadow, shadowBatch->first + first, run});
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    // A shadow mended in may reach past the box that the picture held: outside the box it is no longer what lies
    // beneath, and a frame that copies the box alone would show the shadow cut.
    state.stillBox = Around(state.stillBox, mend);
  }
  for (const DrawList::PixelBox& part : Outside(shown, state.mendBoxes)) {
    FrameNotes::Note("kept colours copied in {}x{}", part.right - part.left, part.top - part.bottom);
    CopyStillIn(part, false);
  }
  for (const DrawList::PixelBox& mend : state.mendBoxes) {
    FrameNotes::Note("mended colours{} copied in {}x{}", depth ? " and depth" : "", mend.right - mend.left,
                     mend.top - mend.bottom);
    CopyStillIn(mend, false);
    if (depth) CopyStillIn(mend, true);
  }
  // The target again, though nothing may have been copied in.
  BindTarget();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  _stillDepth = state.stillBox;
  // Within the boxes the target holds the kept things' depth, copied in with their colours.
  state.depthCopied = depth ? state.mendBoxes : std::vector<DrawList::PixelBox>();
  return calls;
}

int GpuDevice::DrawKept(const SolidPass& pass, std::span<const SolidPass::Instance> instances) {
  SolidState& state = *_solid;
  int calls = DrawSlots(pass.worldToClip, instances, &state.kept);
  if (!state.keptShadows.empty()) {
    const auto shadows = std::ranges::find(pass.batches, SolidPass::Kind::Shadow, &SolidPass::Batch::kind);
    BeginInstanced(pass);
    calls += DrawBatch(pass, {nullptr, SolidPass::Kind::Shadow, shadows->first, state.steadyShadows});
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  return calls;
}

void GpuDevice::WipeInStill(const DrawList::PixelBox& box, const std::vector<DrawList>& beneath) {
  const Color color = _wiped->color;
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
  glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (beneath.empty()) return;
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
  // Flat lists are drawn with no face culled, as everywhere: a box before this one left culling on for the kept
  // things, and a quad that winds the other way would be left out, the wiped colour showing in its place. They are
  // drawn within the box, where no layer is kept of them.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  _within = box;
  for (const DrawList& list : beneath) DrawReady(list);
  _within.reset();
  glBindBuffer(GL_ARRAY_BUFFER, _solid->instances);
  glDisable(GL_STENCIL_TEST);
  glFrontFace(GL_CW);
}

int GpuDevice::RemakeStill(const SolidPass& pass, std::span<const SolidPass::Instance> instances,
                           const std::vector<DrawList>& beneath, const DrawList::PixelBox& changed,
                           const DrawList::PixelBox& shown) {
  SolidState& state = *_solid;
  MakeStillBuffers(TargetSize());
  state.pictureMade = true;
  FrameNotes::Note("kept picture drawn anew in {}x{}", changed.right - changed.left, changed.top - changed.bottom);
  int calls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  glDepthMask(GL_TRUE);
  WipeInStill(changed, beneath);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glScissor(changed.left, changed.bottom, changed.right - changed.left, changed.top - changed.bottom);
  calls += DrawKept(pass, instances);
  glDisable(GL_SCISSOR_TEST);
  // Within the box the picture holds the kept things' depth, drawn by the program and camera that a later frame would
  // draw it with.
  state.keptDepth = changed;
  FrameNotes::Note("kept colours copied in {}x{}", shown.right - shown.left, shown.top - shown.bottom);
  CopyStillIn(shown, false);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // The target takes the kept depth where something tests it, as in a frame that shows the picture.
  _stillDepth = state.stillBox;
  state.depthCopied.clear();
  return calls;
}

void GpuDevice::PrepareMend(const SolidPass& pass, std::span<const SolidPass::Instance> instances, bool keptAnew) {
  SolidState& state = *_solid;
  const auto shadowBatch = std::ranges::find(pass.batches, SolidPass::Kind::Shadow, &SolidPass::Batch::kind);
  const bool things = !state.mendThingsPrepared;
  const bool shadows = !state.mendShadowsPrepared && shadowBatch != pass.batches.end() && shadowBatch->count > 0;
  // Into a pixel of the picture, which the picture kept anew in this frame then takes over.
  const bool wipe = !state.mendWipePrepared && keptAnew;
  if (!things && !shadows && !wipe) return;
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  glEnable(GL_SCISSOR_TEST);
  if (wipe) {
    state.mendWipePrepared = true;
    glScissor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glScissor(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  if (things) {
    state.mendThingsPrepared = true;
    DrawSlots(pass.worldToClip, instances);
  }
  if (shadows) {
    state.mendShadowsPrepared = true;
    BeginInstanced(pass);
    DrawBatch(pass, {nullptr, SolidPass::Kind::Shadow, shadowBatch->first, 1});
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
  BindTarget();
}

void GpuDevice::MakeStillBuffers(Vec2 size) {
  SolidState& state = *_solid;
  if (state.stillFramebuffer && state.stillSize == size) return;
  if (state.stillFramebuffer) {
    glDeleteFramebuffers(1, &state.stillFramebuffer);
    glDeleteTextures(2, state.stillTextures);
  }
  glGenFramebuffers(1, &state.stillFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  glGenTextures(2, state.stillTextures);
  const auto attach = [&](GLuint texture, GLenum attachment, GLenum format) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  };
  attach(state.stillTextures[0], GL_COLOR_ATTACHMENT0, GL_RGBA8);
  attach(state.stillTextures[1], GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
  glBindTexture(GL_TEXTURE_2D, 0);
  state.stillSize = size;
  state.keptDepth = {};
  state.pictureMade = false;
  if (!_target) {
    // The window's pixels are laid out otherwise than the picture's, and the software renderer makes a program for
    // each kind of copy out of it, and for each kind of drawing into it, the first time it is asked for one: some 30 ms
    // in all, in a frame of play. A pixel copied out and back in, as it was, makes them all now.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state.stillFramebuffer);
    for (const GLbitfield parts :
         {GLbitfield{GL_COLOR_BUFFER_BIT}, GLbitfield{GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}) {
      glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, parts, GL_NEAREST);
    }
    // A mend wipes the window's colours within a box, another program of the renderer's than a wipe of the whole:
    // the pixel is wiped so too, then copied back in.
    BindTarget();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const DrawList::PixelBox pixel{0, 0, 1, 1};
    CopyStillIn(pixel, false);
    CopyStillIn(pixel, true);
  }
  BindTarget();
}

void GpuDevice::KeepStill(Vec2 size, const DrawList::PixelBox& changed) {
  SolidState& state = *_solid;
  MakeStillBuffers(size);
  state.pictureMade = true;
  const auto copy = [&](const DrawList::PixelBox& from) {
    FrameNotes::Note("colours copied out {}x{}", from.right - from.left, from.top - from.bottom);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state.stillFramebuffer);
    glBlitFramebuffer(from.left, from.bottom, from.right, from.top, from.left, from.bottom, from.right, from.top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  glDisable(GL_SCISSOR_TEST);
  if (_wiped->drawn.empty()) {
    // Around the things the target holds the colour it was wiped to.
    glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
    const Color color = _wiped->color;
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!state.stillBox.Empty()) copy(state.stillBox);
  } else {
    // What lies beneath comes too, for the frames that leave it out.
    if (!changed.Empty()) copy(changed);
  }
  BindTarget();
}

void GpuDevice::DrawDepthInto(unsigned framebuffer, const Mat4& worldToClip,
                              std::span<const SolidPass::Instance> instances, const std::vector<char>* drawn,
                              const DrawList::PixelBox* within) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (within) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(within->left, within->bottom, within->right - within->left, within->top - within->bottom);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  // As the target was wiped before the things were drawn.
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  DrawSlots(worldToClip, instances, drawn);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  BindTarget();
}

void GpuDevice::CopyStillDepth(bool inPass, const std::vector<DrawList::PixelBox>* within) {
  if (_stillDepth.Empty()) return;
  SolidState& state = *_solid;
  // What the target holds already has the moving things' depth over it since: only the rest goes in now. With
  // `within`, the rest still waits, for whatever else may test it.
  std::vector<DrawList::PixelBox> parts;
  for (const DrawList::PixelBox& box : within ? *within : std::vector<DrawList::PixelBox>{_stillDepth}) {
    for (const DrawList::PixelBox& part : Outside(Within(_stillDepth, box), state.depthCopied)) {
      parts.push_back(part);
      state.depthCopied.push_back(part);
    }
  }
  if (!within) _stillDepth = {};
  if (parts.empty()) return;
  DrawList::PixelBox need;
  for (const DrawList::PixelBox& part : parts) need = Around(need, part);
  if (Within(need, state.keptDepth) != need) {
    // The same program and camera give the same depth as the things had when they were kept. It is drawn only where
    // it is not there yet, each part by the kept things that reach it: a tap on a pile at rest needs it around the
    // tapped thing alone.
    const DrawList::PixelBox drawn = Around(state.keptDepth, need);
    for (const DrawList::PixelBox& part : Outside(drawn, state.keptDepth)) {
      FrameNotes::Note("kept depth drawn in {}x{}", part.right - part.left, part.top - part.bottom);
      const std::vector<char> reaching =
          Reaching(state.keptWorldToClip, state.keptInstances, state.kept, state.slotBounds, part, TargetSize());
      DrawDepthInto(state.stillFramebuffer, state.keptWorldToClip, state.keptInstances, &reaching, &part);
    }
    state.keptDepth = drawn;
  }
  for (const DrawList::PixelBox& part : parts) {
    FrameNotes::Note("kept depth copied in {}x{}", part.right - part.left, part.top - part.bottom);
    CopyStillIn(part, true);
  }
  if (inPass) glFrontFace(GL_CW);
}

void GpuDevice::CopyStillIn(const DrawList::PixelBox& box, bool depth) {
  const SolidState& state = *_solid;
  BindTarget();
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  if (_target) {
    // A texture target's pixels are laid out as the picture's, and the device copies them as they stand.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state.stillFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, TargetFramebuffer());
    glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, box.bottom, box.right, box.top,
                      depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
    depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
  // Depth is written only while it is tested. The stencil within the box is as wiped, in the target as in the kept
  // picture: neither the lists beneath the kept things nor the things themselves change it.
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glUseProgram(depth ? state.copyDepthProgram : state.copyColoursProgram);
  glBindVertexArray(state.copyArray);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, state.stillTextures[depth ? 1 : 0]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  if (depth) {
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glDisable(GL_SCISSOR_TEST);
}

bool GpuDevice::Prepare(const SolidMesh& mesh) {
  if (!mesh.texture || Holds(*mesh.texture)) return false;
  Bind(*mesh.texture, true);
  return true;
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

void GpuDevice::UploadInstances(const SolidPass& pass) {
  glBindBuffer(GL_ARRAY_BUFFER, _solid->instances);
  glBufferData(GL_ARRAY_BUFFER, pass.instances.size() * sizeof(SolidPass::Instance), pass.instances.data(),
               GL_STREAM_DRAW);
}

void GpuDevice::BeginInstanced(const SolidPass& pass) {
  SolidState& state = *_solid;
  glUseProgram(state.outlineProgram);
  glUniformMatrix4fv(state.outlineWorldToClip, 1, GL_FALSE, &pass.worldToClip[0].x);
  glUseProgram(state.shadowProgram);
  glUniformMatrix4fv(state.shadowWorldToClip, 1, GL_FALSE, &pass.worldToClip[0].x);
  glBindVertexArray(state.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, state.instances);
}

// One batch of an instanced program's: a mesh's outlines, or the shadows.
int GpuDevice::DrawBatch(const SolidPass& pass, const SolidPass::Batch& batch) {
  SolidState& state = *_solid;
  const bool shadow = batch.kind == SolidPass::Kind::Shadow;
  if (!shadow && !batch.mesh) return 0;
  if (batch.mesh && batch.mesh->indices.empty()) return 0;
  if (batch.mesh && !batch.mesh->_vertexBuffer) Upload(const_cast<SolidMesh&>(*batch.mesh));

  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadow ? state.discIndices : batch.mesh->_indexBuffer);
  const GLuint vertices = shadow ? state.discVertices : batch.mesh->_vertexBuffer;
  LayInstancedAttributes(static_cast<size_t>(batch.first) * sizeof(SolidPass::Instance), [&](GLuint, bool instance) {
    glBindBuffer(GL_ARRAY_BUFFER, instance ? state.instances : vertices);
  });

  const KindState& drawn = kKindStates[static_cast<size_t>(batch.kind)];
  glUseProgram(shadow ? state.shadowProgram : state.outlineProgram);
  if (drawn.culled) {
    glCullFace(drawn.culled);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glDepthMask(drawn.writesDepth ? GL_TRUE : GL_FALSE);
  if (drawn.blends) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (!state.laidOutApart[shadow]) {
    state.laidOutApart[shadow] = true;
    DrawApartUnseen(state.discIndices);
    glBindVertexArray(state.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state.instances);
  }
  const GLsizei corners = shadow ? 6 : static_cast<GLsizei>(batch.mesh->indices.size());
  glDrawElementsInstanced(GL_TRIANGLES, corners, GL_UNSIGNED_SHORT, nullptr, batch.count);
  if (!drawn.culled) glEnable(GL_CULL_FACE);
  return 1;
}

int GpuDevice::Draw(const SolidPass& pass) {
  if (pass.batches.empty()) return 0;
  _drewSinceFrameEnd = true;
  if (!_solid) MakeSolidState();
  SolidState& state = *_solid;
  if (!state.slotsProgram) {
    DrawWaiting();
    return 0;
  }
  CopyStillDepth();

  static const SolidLighting plain;
  const SolidLighting& light = pass.lighting ? *pass.lighting : plain;
  const auto lit = std::ranges::find_if(
      pass.batches, [](const SolidPass::Batch& batch) { return batch.kind == SolidPass::Kind::Lit && !batch.mesh; });
  // Within a box of a frame drawn in part the pass is the one the frame before drew: everything is drawn afresh there,
  // and what is kept stays as it was for the frames drawn whole.
  const std::optional<DrawList::PixelBox> within = _within;
  const StillUse use = lit != pass.batches.end() && !within ? WeighStill(pass, *lit, light) : StillUse::Drawn;
  if (lit != pass.batches.end() && !within) {
    FrameNotes::Note("lit things {}", use == StillUse::Kept     ? "shown from the kept picture"
                                      : use == StillUse::Remade ? "kept anew"
                                      : use == StillUse::Mended ? "shown from the kept picture mended"
                                                                : "drawn whole");
  }
  // Ready before the frame that first keeps a picture, which has enough to do.
  if (!_target && KeepsStillOnTarget()) MakeStillBuffers(TargetSize());
  // The lists that wait are in the kept picture if it serves as it stands; otherwise they are drawn first, but for a
  // picture kept anew in the window over all that was drawn there, which draws them into itself.
  const bool remadeOverAll = use == StillUse::Remade && !_target && _waitingFromStart;
  const bool beneathLeftOut = (use == StillUse::Kept || use == StillUse::Mended || remadeOverAll) && !_waiting.empty();
  // A mended picture draws them again where it changed.
  std::vector<DrawList> beneath;
  if (beneathLeftOut) {
    if (use == StillUse::Mended) beneath = std::move(_waiting);
    DropWaiting();
  } else {
    DrawWaiting();
  }

  // Textures are made ready before the first call, as the flat pass does.
  for (const SolidPass::Batch& batch : pass.batches) {
    if (batch.mesh && batch.mesh->texture) Bind(*batch.mesh->texture, true);
  }

  const GLuint lightPrograms[] = {state.slotsProgram, state.plainSlotsProgram, state.outlineProgram,
                                  state.shadowProgram};
  const Vec3 key = Direction(light.keyDirection);
  // Halfway between the key light and a viewer above, towards the front, for the sheen.
  const Vec3 halfway = glm::normalize(-key + Vec3(0, 1, -0.35f));
  for (int i = 0; i < 4; ++i) {
    const SolidState::LightPlaces& places = state.light[i];
    glUseProgram(lightPrograms[i]);
    SetVector(places.keyDirection, key);
    SetVector(places.halfway, halfway);
    SetColor(places.keyColor, light.keyColor);
    SetVector(places.fillDirection, Direction(light.fillDirection));
    SetColor(places.fillColor, light.fillColor);
    const Color sky = light.skyColor, ground = light.groundColor;
    SetVector(places.aroundMean, Vec3(sky.r + ground.r, sky.g + ground.g, sky.b + ground.b) * 0.5f);
    SetVector(places.aroundHalf, Vec3(sky.r - ground.r, sky.g - ground.g, sky.b - ground.b) * 0.5f);
    glUniform4f(places.contact, light.floorHeight, std::max(light.contactHeight, 1e-3f), light.contactDarkness,
                light.shadowDarkness);
  }
  // Handed over before any lit thing is drawn: an upload of this size makes the driver's command thread catch up
  // first, and the commands it has not yet taken then run on this thread.
  UploadInstances(pass);

  if (within) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(within->left, within->bottom, within->right - within->left, within->top - within->bottom);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);

  int calls = 0;
  if (lit != pass.batches.end() && within) {
    GatherSlots(pass, *lit);
    calls += DrawSlots(pass.worldToClip, std::span(pass.instances).subspan(lit->first, lit->count));
  } else if (lit != pass.batches.end()) {
    calls += DrawLit(pass, *lit, use, beneath, beneathLeftOut);
  }
  _wiped.reset();

  // Of the shadows, those that the kept picture does not hold, in their order.
  const auto shadowRuns = [&](const SolidPass::Batch& batch) {
    if (within)
      return batch.count > 0 ? std::vector<std::pair<int, int>>{{0, batch.count}} : std::vector<std::pair<int, int>>{};
    std::vector<std::pair<int, int>> runs = Runs(state.shadowsOver, 0, std::min(state.shadowsShown, batch.count), true);
    if (batch.count > state.shadowsShown) runs.emplace_back(state.shadowsShown, batch.count - state.shadowsShown);
    return runs;
  };
  const auto drawnAfter = [&](const SolidPass::Batch& batch) {
    return batch.kind == SolidPass::Kind::Shadow ? !shadowRuns(batch).empty() : batch.mesh != nullptr;
  };
  if (std::ranges::any_of(pass.batches, drawnAfter)) {
    CopyStillDepth(true, &state.depthNeed);
    glEnable(GL_CULL_FACE);
  }
  BeginInstanced(pass);
  for (const SolidPass::Batch& batch : pass.batches) {
    if (!drawnAfter(batch)) continue;
    if (batch.kind != SolidPass::Kind::Shadow) {
      calls += DrawBatch(pass, batch);
      continue;
    }
    for (const auto& [first, run] : shadowRuns(batch)) {
      calls += DrawBatch(pass, {batch.mesh, batch.kind, batch.first + first, run});
    }
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
  // The pass's vertex work goes to the driver's command thread now, rather than with the next upload that makes it
  // catch up.
  glFlush();
  return calls;
}

}  // namespace velmora
