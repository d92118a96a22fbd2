#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_device.h"
#include "engine/render/solid_pass.h"

namespace velmora {

enum Attribute : GLuint {
  kPosition,
  kNormal,
  kRim,
  kUv,
  kColor,
  kModel,  // Four columns.
  // The lit things drawn together read their thing's slot where the instanced ones read its placing.
  kSlot = kModel,
  kTint = kModel + 4,
  kLook,
  kOutline,
};

// Of a frame's shadows, the first `held` are those that the kept picture accounts for: it holds each of them but those
// that `over` marks, which are drawn over it; `boxes` is where it is to be mended for them, `mendedIn` whether for any
// that it did not hold.
struct ShadowPlan {
  int held = 0;
  std::vector<char> over;
  std::vector<DrawList::PixelBox> boxes;
  bool mendedIn = false;
};

// Whether the shadow of `index` is drawn over the kept picture rather than held in it.
inline bool Over(const std::vector<char>& over, size_t index) { return index < over.size() && over[index]; }

// The runs of shadows from `from` up to `to` that are drawn over the picture, or those that it holds: first and count.
inline std::vector<std::pair<int, int>> Runs(const std::vector<char>& over, int from, int to, bool drawnOver) {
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

// Where a thing or a part of it may lie in the clip space's cube, as the vertex shader places it: the corners of its
// mesh's box, each brought nearer as the thing is, and the box's faces' normals there. A view in perspective keeps
// faces flat, so the box there is the hull of its corners, which holds the mesh.
struct TieHull {
  Vec3 corners[8];
  Vec3 normals[6];
  // Whether a corner lies behind the camera: then it may reach anywhere.
  bool behind = false;
  // The pixels it may cover.
  DrawList::PixelBox box;
};

// In a pass drawn over the kept picture, a bit of the stencil marks the pixels of the things and outlines drawn over
// it: there the shadows that the picture holds are drawn again, in their order among those drawn over it, since a frame
// drawn afresh lays every shadow after every thing and outline, and one beneath a shadow's disc, as a thing's foot or
// an outline's hull through a gap in the floor, is darkened by it. Beneath the things the stencil is as wiped, and the
// bit is wiped again once the shadows are drawn.
constexpr GLuint kDrawnOverBit = 0x80;

// Of the things drawn again over those drawn over the kept picture, where they meet them at one depth, another bit
// marks the pixels that they drew: a moving one drawn again shows only there, where something before it drew, and its
// own pixels are shaded once.
constexpr GLuint kDrawnAgainBit = 0x40;

// What is drawn next marks its pixels.
inline void MarkDrawnOver() {
  glEnable(GL_STENCIL_TEST);
  glStencilMask(kDrawnOverBit);
  glStencilFunc(GL_ALWAYS, kDrawnOverBit, kDrawnOverBit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

// What is drawn next shows only on the marked pixels, or everywhere, and marks none.
inline void DrawOnlyWhereDrawnOver(bool only) {
  glStencilMask(0);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilFunc(GL_EQUAL, kDrawnOverBit, kDrawnOverBit);
  only ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
}

// The marks wiped within the scissor's box.
inline void WipeDrawnOver() {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glStencilMask(kDrawnOverBit);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilMask(0xFF);
}

// The marks of what was drawn again, or of both kinds, wiped within the scissor's box.
inline void WipeDrawnAgain(bool andOver) {
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glStencilMask(andOver ? kDrawnOverBit | kDrawnAgainBit : kDrawnAgainBit);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilMask(0xFF);
}

// Lit things are drawn with their depth tested and their back faces culled, cut to the scissor's box if `cut`.
inline void BeginSolidDrawing(bool cut) {
  cut ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
}

// What the graphics device keeps for its 3D passes, shared by the files that draw them: the programs and buffers of
// the lit things, the outlines and the shadows, and the kept picture of the things that stand still.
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
  // The enabled orders that ties of depth are broken by, lowest first: those of the lit things when one last joined
  // the pass, so that a thing that leaves takes no step out of the ties of the rest, which the kept picture holds as
  // they were drawn. The count moves on whenever a thing that stays is given another rank, which drops the picture.
  std::vector<uint32_t> tieOrders;
  uint32_t tieRanking = 0;
  // How much nearer each slot of the things drawn is brought, by its enabled order's rank among `tieOrders`.
  std::vector<float> nearer;
  // Layer, width and height share of the layer, and 1 for each slot with a print.
  std::vector<Vec4> print;
  std::vector<Vec4> block;
  // This frame's ranges of the index buffer, nearest slot first within each call, those of the printed slots after the
  // others; where each call's ranges begin, with one more for the end, and where its printed ones begin.
  std::vector<GLsizei> rangeCorners;
  std::vector<const void*> rangeStarts;
  // The slot of each range.
  std::vector<int> rangeSlots;
  std::vector<size_t> callRanges;
  std::vector<size_t> callPrinted;

  // The lit things that stay as they were, drawn once over what the target held before them and kept with their
  // depth while the camera, the light, what lies beneath and they stay too; what moves is drawn over a copy of them.
  GLuint stillFramebuffer = 0;
  // Its colours and its depth with stencil, as textures, which the copies into the target read.
  GLuint stillTextures[2] = {0, 0};
  // Whether its colours lie in the window's order, as they do where it is made for the window and pictures may hold
  // that order: the window then takes their rows as memory.
  bool stillInWindowColours = false;
  // Whether its depth and stencil go into the window as memory as well.
  bool stillDepthAsRows = false;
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
  // Where the copies of colours and of depth take the row that a picture drawn from its top ends at.
  GLint copyTopRow[2] = {-1, -1};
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
  // Where a moving thing drawn over the kept picture may meet, at one depth, a kept thing that a frame drawn afresh
  // draws after it, and so shows there. The things' parts of so many corners, in the index buffer's order, and the box
  // of each part in the mesh's own space: of each part of this frame's things, the pixels that it may cover, and the
  // boxes within which it is drawn again over the moving ones and within which it marks its pixels, empty where it
  // is not; which slots have parts drawn again and marking, and the box around all of those; and room for the ranges
  // of the index buffer that they take.
  static constexpr GLsizei kPartCorners = 3 * 8;
  std::vector<std::vector<std::pair<Vec3, Vec3>>> partBounds;
  struct TiePart {
    DrawList::PixelBox shape, again, marks;
  };
  std::vector<std::vector<TiePart>> tieParts;
  // Room for the hulls of this frame's things and of those of their parts that were asked for.
  std::vector<TieHull> tieHulls;
  std::vector<std::vector<TieHull>> tiePartHulls;
  std::vector<char> tiePartsTaken;
  std::vector<char> tieAgain, tieMarking;
  DrawList::PixelBox tieBox;
  std::vector<GLsizei> partCorners;
  std::vector<const void*> partStarts;
  std::vector<std::pair<int, size_t>> partsDrawn;
  // Whether this pass marks what it draws over a picture that holds shadows, and within what it marks.
  bool marksDrawnOver = false;
  DrawList::PixelBox marked;
  // This frame's view and shadows, as weighed before the lit things are drawn, and how many of the first shadows are
  // as they were in the frame before.
  std::vector<float> key;
  std::vector<SolidPass::Instance> shadows;
  int steadyShadows = 0;
  // A view drawn ahead of its coming into sight (DrawViewAhead): what its bands drew, the bands drawn so far, and the
  // frame that drew the last of them.
  std::string aheadOf;
  int aheadBands = 0;
  int64_t aheadFrame = -1;
};

}  // namespace velmora
