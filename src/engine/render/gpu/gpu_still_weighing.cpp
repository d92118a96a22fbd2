#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

// A shadow mended into the picture in one frame after another is that of a thing that goes on moving, mended again in
// each: walking the shadows is then taken only where it mends less than this share of what letting every kept one
// after the first that differs leave would, which is done once.
constexpr int kShareToMendShadowsAgain = 3;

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

// What the kept picture depends on besides the things in it, the ranks that break their ties of depth among them.
void DescribeView(const SolidPass& pass, const SolidLighting& light, Color cleared, Vec2 size, unsigned framebuffer,
                  uint32_t tieRanking, std::vector<float>& key) {
  key.assign(&pass.worldToClip[0].x, &pass.worldToClip[0].x + 16);
  for (const Vec3 v : {light.keyDirection, light.fillDirection}) key.insert(key.end(), {v.x, v.y, v.z});
  for (const Color c : {light.keyColor, light.fillColor, light.skyColor, light.groundColor, cleared}) {
    key.insert(key.end(), {c.r, c.g, c.b, c.a});
  }
  key.insert(key.end(), {light.floorHeight, light.contactHeight, light.contactDarkness, light.shadowDarkness, size.x,
                         size.y, static_cast<float>(framebuffer), static_cast<float>(tieRanking)});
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

// A lit thing's pixel costs some three times one of the lists beneath it, which every row of the window holds, or a
// wipe's: the rows of a band drawn ahead are those of a share of the cost alike to every other band's.
constexpr int64_t kLitToBeneath = 3;

DrawList::PixelBox BandOfRows(int band, Vec2 size, const DrawList::PixelBox& things, bool beneath) {
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  const auto cost = [&](int row) {
    const bool lit = row >= things.bottom && row < things.top;
    return (beneath ? width : 0) + (lit ? kLitToBeneath * (things.right - things.left) : 0) + 1;
  };
  int64_t total = 0;
  for (int row = 0; row < height; ++row) total += cost(row);
  const auto rowAt = [&](int64_t share) {
    int64_t sum = 0;
    int row = 0;
    for (; row < height && sum < share; ++row) sum += cost(row);
    return row;
  };
  const int bands = GpuDevice::kBandsAhead;
  const int from = band == 0 ? 0 : rowAt(total * band / bands);
  const int to = band + 1 == bands ? height : rowAt(total * (band + 1) / bands);
  return {0, from, width, to};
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
  // Things that have just come into sight, none of them the frame before's, after a frame with no lit things at all,
  // as a level's box does beneath the window that closes over it: a view that has just come. They keep their picture
  // in this first frame, shadows and all, rather than draw every thing again in the next one and keep it in the third.
  const bool cameInSight = ViewJustCame() && stillCount == 0 && count > 0;
  if (cameInSight) {
    state.still.assign(count, 1);
    stillCount = count;
  }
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
  state.steadyShadows = cameInSight ? static_cast<int>(shadows.size()) : sameRun(state.lastShadows);
  state.lastShadows = shadows;
  state.shadowsShown = 0;
  state.shadowsOver.clear();

  if (!KeepsStillOnTarget() || !_wiped) {
    state.stillValid = false;
    return StillUse::Drawn;
  }
  DescribeView(pass, light, _wiped->color, TargetSize(), TargetFramebuffer(), state.tieRanking, state.key);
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
  const bool keepAnew = state.steadyFrames >= kSteadyFramesToKeep || cameInSight;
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

GpuDevice::PartUse GpuDevice::WeighStillInPart(const SolidPass& pass, const SolidPass::Batch& batch,
                                               const SolidLighting& light) {
  SolidState& state = *_solid;
  if (!_beneathAsBefore || !state.stillValid || !_wipedBeneathPass || !KeepsStillOnTarget()) return PartUse::Whole;
  // Weighed as a frame drawn whole weighs it, over the target as it was wiped and drawn beneath the picture. Where that
  // would mend the picture, it is mended once, and each box shows it as it then stands; where it would keep it anew,
  // the weighing is undone, and the frame drawn whole weighs it again.
  const SolidState before = state;
  std::optional<Wiped> wiped = std::exchange(_wiped, Wiped{*_wipedBeneathPass, state.stillBeneath, {}});
  const StillUse use = WeighStill(pass, batch, light);
  _wiped = std::move(wiped);
  if (use == StillUse::Kept) return PartUse::Kept;
  if (use == StillUse::Mended) return PartUse::Mended;
  state = before;
  return PartUse::Whole;
}

void GpuDevice::DrawViewAhead(const SolidPass& pass, Color wiped, const std::vector<DrawList>& beneath,
                              bool withShadows) {
  if (_target || !KeepsStillOnTarget()) return;
  if (!_solid) MakeSolidState();
  if (!_solid->slotsProgram) return;
  SolidState& state = *_solid;
  if (state.aheadFrame == _framesEnded) return;
  const auto lit = std::ranges::find_if(
      pass.batches, [](const SolidPass::Batch& batch) { return batch.kind == SolidPass::Kind::Lit && !batch.mesh; });
  if (lit == pass.batches.end() || lit->count == 0) return;
  // Drawn only with what the frame that shows them will find: every picture held whole, as the lists beneath are
  // noted by what the device holds of their pictures.
  for (const DrawList& list : beneath) {
    for (const DrawList::Batch& batch : list.Batches()) {
      if (!Holds(*batch.state.texture)) return;
    }
  }
  for (const SolidPass::Batch& batch : pass.batches) {
    if (batch.mesh && batch.mesh->texture && !Holds(*batch.mesh->texture)) return;
  }
  for (int slot = lit->first; slot < lit->first + lit->count; ++slot) {
    const SolidMesh& mesh = *pass.meshes[slot];
    if (mesh.texture && !Holds(*mesh.texture)) return;
  }
  // What the window holds is left as it is: what waits to be drawn there goes in now, as at the frame's end.
  DrawWaiting();
  CopyStillDepth();
  // The lists beneath as that frame notes them, drawn over the window wiped to the first camera's colour.
  std::optional<Wiped> window = std::exchange(_wiped, Wiped{wiped, {}, {}});
  for (const DrawList& list : beneath) {
    BindPictures(list.Batches());
    NoteDrawn(list);
  }
  if (!_wiped) {
    _wiped = std::move(window);
    return;
  }
  static const SolidLighting plain;
  const SolidLighting& light = pass.lighting ? *pass.lighting : plain;
  const int count = lit->count;
  const std::span<const SolidPass::Instance> instances(pass.instances.data() + lit->first, count);
  const std::span<const SolidMesh* const> meshes(pass.meshes.data() + lit->first, count);
  RankTies(instances);
  const Vec2 size = TargetSize();
  DescribeView(pass, light, wiped, size, TargetFramebuffer(), state.tieRanking, state.key);
  // The bands before drew this view, unless something else was drawn into the picture since, as a pass shown in
  // the window may do.
  std::string of(reinterpret_cast<const char*>(state.key.data()), state.key.size() * sizeof(float));
  of.append(reinterpret_cast<const char*>(pass.instances.data()), pass.instances.size() * sizeof(SolidPass::Instance));
  of.append(reinterpret_cast<const char*>(pass.meshes.data()), pass.meshes.size() * sizeof(const SolidMesh*));
  of += _wiped->drawn;
  of += withShadows ? '1' : '0';
  if (of != state.aheadOf || _litBefore) {
    state.aheadOf = std::move(of);
    state.aheadBands = 0;
  }
  const bool done = state.aheadBands == kBandsAhead && state.stillValid && state.stillKey == state.key &&
                    state.stillBeneath == _wiped->drawn;
  if (state.aheadBands == kBandsAhead && !done) state.aheadBands = 0;
  if (done) {
    _wiped = std::move(window);
    return;
  }
  // The things and every shadow, as a picture kept anew in a view's first frame holds them, or the things alone.
  state.aheadFrame = _framesEnded;
  MakeStillBuffers(size);
  state.stillValid = false;
  state.still.assign(count, 1);
  state.kept = state.still;
  const auto shadowBatch = std::ranges::find(pass.batches, SolidPass::Kind::Shadow, &SolidPass::Batch::kind);
  state.shadows.clear();
  if (shadowBatch != pass.batches.end()) {
    const auto first = pass.instances.begin() + shadowBatch->first;
    state.shadows.assign(first, first + shadowBatch->count);
  }
  state.steadyShadows = withShadows ? static_cast<int>(state.shadows.size()) : 0;
  state.keptShadows.assign(state.shadows.begin(), state.shadows.begin() + state.steadyShadows);
  GatherSlots(pass, *lit);
  LightPass(pass, light);
  const int height = static_cast<int>(size.y);
  const DrawList::PixelBox things =
      BoxOf(pass.worldToClip, instances, [](size_t) { return true; }, state.slotBounds, state.keptShadows, size);
  const DrawList::PixelBox rows = BandOfRows(state.aheadBands, size, things, !_wiped->lists.empty());
  FrameNotes::Note("view drawn ahead in {}x{}", rows.right - rows.left, rows.top - rows.bottom);
  glBindFramebuffer(GL_FRAMEBUFFER, state.stillFramebuffer);
  DrawFromTop(StillFromTop());
  glDepthMask(GL_TRUE);
  WipeInStill(rows, _wiped->lists);
  BeginSolids(&rows);
  DrawKept(pass, instances);
  glDisable(GL_SCISSOR_TEST);
  DrawFromTop(false);
  if (++state.aheadBands == kBandsAhead) {
    // Kept as that frame would keep it, and the things' and shadows' last frame taken as this one.
    state.pictureMade = true;
    state.keptWorldToClip = pass.worldToClip;
    state.keptInstances.assign(instances.begin(), instances.end());
    state.keptDepth = {0, 0, static_cast<int>(size.x), height};
    state.stillBox =
        BoxOf(pass.worldToClip, instances, [](size_t) { return true; }, state.slotBounds, state.keptShadows, size);
    state.stillKey = state.key;
    state.stillBeneath = _wiped->drawn;
    state.stillValid = true;
    state.lastInstances.assign(instances.begin(), instances.end());
    state.lastMeshes.assign(meshes.begin(), meshes.end());
    state.lastStill = state.still;
    state.lastShadows = state.shadows;
    state.steadyFrames = 0;
    state.mendBoxes.clear();
    state.shadowsMendedIn = false;
  }
  _wiped = std::move(window);
  BindTarget();
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
  glFlush();
}

bool GpuDevice::KeepsStillOnTarget() const {
  // Only on a target whose colours and depth copy as they stand.
  if (!_target) return _keepsStill && _windowKeeps;
  return _keepsStill && !_target->_sampledFramebuffer && _target->_depthBuffer;
}

bool GpuDevice::ViewJustCame() const { return _frameHasThings && _endedAFrame && !_litBefore && !_within; }

bool GpuDevice::MayWait() const {
  // Only while the lists drawn over the wiped target so far are those beneath the kept picture, or begin them; or, in
  // the window, while there is no picture, or a view has just come, and the next pass may keep one anew, which then
  // draws them into itself alone.
  if (!_wiped || !_solid || !KeepsStillOnTarget()) return false;
  const SolidState& state = *_solid;
  if (!_target && ViewJustCame()) return true;
  return state.stillValid ? state.stillBeneath.starts_with(_wiped->drawn) : !_target && state.mayKeepAnew;
}

}  // namespace velmora
