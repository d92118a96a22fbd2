#include <GLES3/gl3.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/solid_pass.h"

namespace velmora {
namespace {
constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT
}  // namespace

int GpuDevice::DrawLit(const SolidPass& pass, const SolidPass::Batch& batch, StillUse use,
                       const std::vector<DrawList>& beneath, bool beneathLeftOut) {
  SolidState& state = *_solid;
  const int count = batch.count;
  GatherSlots(pass, batch);
  const std::span<const SolidPass::Instance> instances(pass.instances.data() + batch.first, count);
  if (!state.depthPrepared && !_target && KeepsStillOnTarget() && !_within) {
    // Their depth alone into a pixel of the picture, which holds none yet, so that the frame that first draws the kept
    // things' depth there finds its programs made: the one that draws it, and the one that wipes depth and stencil
    // within a box, which the software renderer makes apart from a wipe of the whole.
    state.depthPrepared = true;
    const DrawList::PixelBox pixel{0, 0, 1, 1};
    DrawDepthInto(state.stillFramebuffer, pass.worldToClip, instances, nullptr, &pixel);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
  }
  if (!_target && KeepsStillOnTarget() && !_within) PrepareMend(pass, instances, use == StillUse::Remade);
  state.shadowsMendedIn = (use == StillUse::Mended || _mendedInPart) && state.planned.mendedIn;
  if (use == StillUse::Drawn) return DrawSlots(pass.worldToClip, instances);
  std::vector<SolidPass::Instance>& shadows = state.shadows;

  const Vec2 size = TargetSize();
  const DrawList::PixelBox whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  int calls = 0;
  // Whether the picture went into every piece of the frame in this one, its first.
  bool aheadNow = false;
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
  } else if (_within &&
             (_stillAhead.Of(_within) || (beneathLeftOut && !_stillAhead.given && !_stillAhead.pieces.empty() &&
                                          _stillAhead.pieces[0] == *_within))) {
    // The picture went into this piece with the rest, before any was drawn: its colours whole, as over what lies
    // beneath left out; where nothing lay beneath here, outside the things' box the piece takes its wipe's colour, as
    // the copy of the things' box alone leaves it. Its depth follows below, once it is known where it is tested.
    aheadNow = !_stillAhead.given;
    if (aheadNow) ShowStillAhead();
    const StillAhead::Waiting ahead = *_stillAhead.Of(_within);
    std::erase_if(_stillAhead.waiting, [&](const StillAhead::Waiting& one) { return one.piece == ahead.piece; });
    if (!beneathLeftOut && ahead.wipe) {
      const Color color = *ahead.wipe;
      glEnable(GL_SCISSOR_TEST);
      glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
      for (const DrawList::PixelBox& part : Outside(ahead.piece, state.stillBox)) {
        Scissor(part);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      Scissor(*_within);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    _stillDepth = Within(state.stillBox, *_within);
    state.depthCopied = ahead.depth;
  } else if (const DrawList::PixelBox box = _within          ? Within(beneathLeftOut ? whole : state.stillBox, *_within)
                                            : beneathLeftOut ? whole
                                                             : state.stillBox;
             !box.Empty()) {
    // The copy takes no more than the kept things cover, and their depth is drawn only when something needs it. What
    // lies beneath them comes with them when it was left out, which is less work than drawing it.
    FrameNotes::Note("kept colours copied in {}x{}", box.right - box.left, box.top - box.bottom);
    CopyStillIn(box, false);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Outside the things' box the kept depth is as wiped, as the target's is.
    _stillDepth = _within ? Within(state.stillBox, *_within) : state.stillBox;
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
  if (aheadNow) ShowStillDepthAhead();
  // Within a box of a frame drawn in part, only there.
  if (_within) {
    for (DrawList::PixelBox& need : state.depthNeed) need = Within(need, *_within);
    std::erase_if(state.depthNeed, [](const DrawList::PixelBox& need) { return need.Empty(); });
  }
  const bool movingShown = std::ranges::find(state.moving, 1) != state.moving.end();
  bool holdsShadows = false;
  for (int index = 0; index < std::min<int>(state.shadowsShown, static_cast<int>(shadows.size())); ++index) {
    holdsShadows = holdsShadows || !Over(state.shadowsOver, index);
  }
  state.marksDrawnOver = holdsShadows && (movingShown || outlined);
  state.marked = {};
  for (const DrawList::PixelBox& need : state.depthNeed) state.marked = Around(state.marked, need);
  if (movingShown) {
    CopyStillDepth(true, &state.depthNeed);
    glEnable(GL_CULL_FACE);
    if (_within) BeginSolids(&*_within);
    if (state.marksDrawnOver) MarkDrawnOver();
    calls += DrawSlots(pass.worldToClip, instances, &state.moving);
    // Where a moving thing meets a kept one at one depth, a frame drawn afresh shows the one it draws later. Once the
    // moving ones are drawn, the kept ones' parts that may meet a moving one before them are drawn again in their
    // order, only where it lies at their depth, and so are the moving ones' that may meet what is drawn again before
    // them, where that drew. The moving ones mark where they lie first, unless all that they drew is marked.
    if (FindTiesOverKept(pass.worldToClip, instances)) {
      FrameNotes::Note("things drawn again at ties over the kept picture, {} of them within {}x{}",
                       std::ranges::count(state.tieAgain, 1), state.tieBox.right - state.tieBox.left,
                       state.tieBox.top - state.tieBox.bottom);
      if (!state.marksDrawnOver) calls += DrawSlots(pass.worldToClip, instances, &state.tieMarking, AtTies::kMarks);
      calls += DrawSlots(pass.worldToClip, instances, &state.tieAgain, AtTies::kAgain);
      // The marks go, but those of what was drawn over the picture where the shadows that it holds are drawn again
      // over them.
      Scissor(state.tieBox);
      WipeDrawnAgain(!state.marksDrawnOver);
      _within ? Scissor(*_within) : glDisable(GL_SCISSOR_TEST);
    }
  }
  return calls;
}

int GpuDevice::MendInStill(const SolidPass& pass, const SolidPass::Batch& batch, const std::vector<DrawList>& beneath) {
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
  // them. They are drawn into the picture, each box wiped there first, depth and all: the software renderer draws
  // into the picture on all of its threads, where it would copy the window's pixels out into the picture on one.
  int calls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  DrawFromTop(StillFromTop());
  glDepthMask(GL_TRUE);
  for (const DrawList::PixelBox& mend : state.mendBoxes) {
    FrameNotes::Note("kept picture mended in {}x{}", mend.right - mend.left, mend.top - mend.bottom);
    WipeInStill(mend, beneath);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    Scissor(mend);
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
  DrawFromTop(false);
  BindTarget();
  return calls;
}

int GpuDevice::MendStill(const SolidPass& pass, const SolidPass::Batch& batch, const std::vector<DrawList>& beneath,
                         const DrawList::PixelBox& shown) {
  SolidState& state = *_solid;
  const int calls = MendInStill(pass, batch, beneath);
  // Then the whole is copied in; where the picture holds depth, the target takes the boxes' depth with their colours.
  const bool depth = !state.keptDepth.Empty();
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
  Scissor(box);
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
  DrawFromTop(StillFromTop());
  glDepthMask(GL_TRUE);
  WipeInStill(changed, beneath);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  Scissor(changed);
  calls += DrawKept(pass, instances);
  glDisable(GL_SCISSOR_TEST);
  DrawFromTop(false);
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
  DrawFromTop(StillFromTop());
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
  DrawFromTop(false);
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
  attach(state.stillTextures[1], GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
  // For the window, where it is drawn from its top, in the window's order of colours too where pictures may hold it:
  // its rows then go into the window as memory.
  state.stillInWindowColours = false;
  if (!_target && StillFromTop() && _bgraPictures) {
    glBindTexture(GL_TEXTURE_2D, state.stillTextures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), static_cast<GLsizei>(size.x),
                 static_cast<GLsizei>(size.y), 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, state.stillTextures[0], 0);
    state.stillInWindowColours = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!state.stillInWindowColours) {
      glDeleteTextures(1, &state.stillTextures[0]);
      glGenTextures(1, &state.stillTextures[0]);
    }
  }
  if (!state.stillInWindowColours) attach(state.stillTextures[0], GL_COLOR_ATTACHMENT0, GL_RGBA8);
  // Its depth and stencil go in as memory too where the window's are of the same sizes, as a copy between them asks.
  state.stillDepthAsRows = false;
  if (state.stillInWindowColours) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0, stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    state.stillDepthAsRows = depthBits == 24 && stencilBits == 8;
    glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  }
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
    // Into the picture's row that the copy back reads it from: its top row where it is drawn as the window is.
    const int row = StillFromTop() ? static_cast<int>(size.y) - 1 : 0;
    for (const GLbitfield parts :
         {GLbitfield{GL_COLOR_BUFFER_BIT}, GLbitfield{GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}}) {
      glBlitFramebuffer(0, 0, 1, 1, 0, row, 1, row + 1, parts, GL_NEAREST);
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
  const auto copy = [&](const DrawList::PixelBox& box) {
    FrameNotes::Note("colours copied out {}x{}", box.right - box.left, box.top - box.bottom);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state.stillFramebuffer);
    const DrawList::PixelBox from = RowsOf(box);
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
  DrawFromTop(StillFromTop());
  BeginSolids(within);
  glDepthMask(GL_TRUE);
  // As the target was wiped before the things were drawn.
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  DrawSlots(worldToClip, instances, drawn);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  DrawFromTop(false);
  BindTarget();
}

void GpuDevice::CopyStillDepth(bool inPass, const std::vector<DrawList::PixelBox>* within) {
  if (_stillDepth.Empty()) return;
  TouchDepth();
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
  DrawKeptDepthAround(need);
  for (const DrawList::PixelBox& part : parts) {
    FrameNotes::Note("kept depth copied in {}x{}", part.right - part.left, part.top - part.bottom);
    CopyStillIn(part, true);
  }
  if (inPass) glFrontFace(GL_CW);
}

void GpuDevice::DrawKeptDepthAround(const DrawList::PixelBox& need) {
  SolidState& state = *_solid;
  if (Within(need, state.keptDepth) == need) return;
  // The same program and camera give the same depth as the things had when they were kept. It is drawn only where it
  // is not there yet, each part by the kept things that reach it: a tap on a pile at rest needs it around the tapped
  // thing alone.
  const DrawList::PixelBox drawn = Around(state.keptDepth, need);
  for (const DrawList::PixelBox& part : Outside(drawn, state.keptDepth)) {
    FrameNotes::Note("kept depth drawn in {}x{}", part.right - part.left, part.top - part.bottom);
    const std::vector<char> reaching =
        Reaching(state.keptWorldToClip, state.keptInstances, state.kept, state.slotBounds, part, TargetSize());
    DrawDepthInto(state.stillFramebuffer, state.keptWorldToClip, state.keptInstances, &reaching, &part);
  }
  state.keptDepth = drawn;
}

void GpuDevice::ShowStillDepthAhead() {
  SolidState& state = *_solid;
  // In every piece, where something drawn over the picture tests depth, as each would take it in its turn. The first
  // piece is the one being drawn, which the pass no longer waits for.
  std::vector<std::pair<DrawList::PixelBox, DrawList::PixelBox>> parts;
  DrawList::PixelBox need;
  const auto add = [&](const DrawList::PixelBox& piece) {
    std::vector<DrawList::PixelBox> within;
    for (const DrawList::PixelBox& box : state.depthNeed) {
      const DrawList::PixelBox part = Within(Within(box, state.stillBox), piece);
      if (part.Empty()) continue;
      parts.emplace_back(piece, part);
      need = Around(need, part);
      within.push_back(part);
    }
    return within;
  };
  state.depthCopied = add(*_within);
  for (StillAhead::Waiting& ahead : _stillAhead.waiting) ahead.depth = add(ahead.piece);
  if (parts.empty()) return;
  TouchDepth();
  DrawKeptDepthAround(need);
  for (const auto& [piece, part] : parts) {
    FrameNotes::Note("kept depth copied in {}x{}", part.right - part.left, part.top - part.bottom);
    CopyStillIn(part, true);
  }
  BindTarget();
  glEnable(GL_SCISSOR_TEST);
  Scissor(*_within);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
}

DrawList::PixelBox GpuDevice::RowsOf(const DrawList::PixelBox& box) const {
  if (!_target || !_target->_asWindow) return box;
  const int height = static_cast<int>(TargetSize().y);
  return {box.left, height - box.top, box.right, height - box.bottom};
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
    const DrawList::PixelBox rows = RowsOf(box);
    glBlitFramebuffer(rows.left, rows.bottom, rows.right, rows.top, rows.left, rows.bottom, rows.right, rows.top,
                      depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
    depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    return;
  }
  if (depth ? state.stillDepthAsRows : state.stillInWindowColours) {
    // The picture lies as the window's rows do, upside down, in its order of colours: its rows within the box are
    // moved in as memory, with the scissor off, which would have the renderer draw them. Its stencil goes with its
    // depth, as wiped there as the window's is, as into a texture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state.stillFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int height = static_cast<int>(TargetSize().y);
    glBlitFramebuffer(box.left, height - box.bottom, box.right, height - box.top, box.left, box.bottom, box.right,
                      box.top, depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
    depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    FrameNotes::Note("kept {} moved in as rows", depth ? "depth" : "colours");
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
  // Drawn from its top, the picture holds the window's rows upside down.
  glUniform1i(state.copyTopRow[depth ? 1 : 0], StillFromTop() ? static_cast<int>(TargetSize().y) - 1 : -1);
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

}  // namespace velmora
