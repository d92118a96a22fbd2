#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

// The vertex of the lit things drawn together.
struct SlotVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color32 color;
  float slot;
};

// Lit things that meet at one depth show by their enabled order, the later over the earlier, whichever is drawn first:
// a kept picture with things drawn over it then shows what a frame drawn afresh shows, and nothing flickers as the
// order of drawing changes. Each thing is brought nearer by this much of the clip space's depth for each thing of the
// pass enabled before it: four steps of a 24-bit depth buffer, more than the depth of one plane differs by in rounding
// from one mesh to another. A level's things reach a few thousandths of a unit.
constexpr float kTieDepthStep = 4.f / (1 << 23);

}  // namespace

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
  state.partBounds.clear();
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
    std::vector<std::pair<Vec3, Vec3>>& parts = state.partBounds.emplace_back();
    for (size_t first = 0; first < mesh.indices.size(); first += SolidState::kPartCorners) {
      Vec3 partLow(std::numeric_limits<float>::max()), partHigh(std::numeric_limits<float>::lowest());
      for (size_t corner = first; corner < std::min(mesh.indices.size(), first + SolidState::kPartCorners); ++corner) {
        partLow = glm::min(partLow, mesh.vertices[mesh.indices[corner]].position);
        partHigh = glm::max(partHigh, mesh.vertices[mesh.indices[corner]].position);
      }
      parts.emplace_back(partLow, partHigh);
    }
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
    LayVertexPart(attribute, parts, type, sizeof(SlotVertex), offset);
  };
  part(kPosition, 3, GL_FLOAT, offsetof(SlotVertex, position));
  part(kNormal, 3, GL_FLOAT, offsetof(SlotVertex, normal));
  part(kUv, 2, GL_FLOAT, offsetof(SlotVertex, uv));
  part(kColor, 4, GL_UNSIGNED_BYTE, offsetof(SlotVertex, color));
  part(kSlot, 1, GL_FLOAT, offsetof(SlotVertex, slot));
  glBindVertexArray(0);
}

void GpuDevice::RankTies(std::span<const SolidPass::Instance> lit) {
  SolidState& state = *_solid;
  std::vector<uint32_t>& ranked = state.tieOrders;
  // While things only leave, the ranks stay.
  if (std::ranges::all_of(lit, [&](const auto& thing) { return std::ranges::binary_search(ranked, thing.order); })) {
    return;
  }
  std::vector<uint32_t> orders;
  orders.reserve(lit.size());
  for (const SolidPass::Instance& thing : lit) orders.push_back(thing.order);
  std::ranges::sort(orders);
  // Where none of them was ranked, as in a new level's first frame, those ranked belong to things gone, and no picture
  // holds a thing there by its rank: the ranks are taken from those there alone, which moves none of them.
  if (std::ranges::none_of(orders, [&](uint32_t order) { return std::ranges::binary_search(ranked, order); })) {
    ranked = std::move(orders);
    return;
  }
  const auto rank = [](const std::vector<uint32_t>& among, uint32_t order) {
    const auto found = std::ranges::lower_bound(among, order);
    return found != among.end() && *found == order ? found - among.begin() : -1;
  };
  // Things enabled after every other take the ranks after theirs, which moves none of them, while those that left are
  // no more than those there. Otherwise the ranks are taken anew from those there.
  std::vector<uint32_t> joined;
  std::ranges::set_union(ranked, orders, std::back_inserter(joined));
  const auto movedIn = [&](const std::vector<uint32_t>& now) {
    return std::ranges::any_of(orders, [&](uint32_t order) {
      const auto before = rank(ranked, order);
      return before >= 0 && before != rank(now, order);
    });
  };
  if (!movedIn(joined) && joined.size() <= 2 * orders.size()) {
    ranked = std::move(joined);
    return;
  }
  if (movedIn(orders)) ++state.tieRanking;
  ranked = std::move(orders);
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
  state.rangeSlots.clear();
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
      state.rangeSlots.push_back(slot);
    }
  }
  state.callRanges.push_back(state.rangeCorners.size());
}

void GpuDevice::TakeNearer(std::span<const SolidPass::Instance> instances) {
  SolidState& state = *_solid;
  // By the ranks that the frame's pass took, whatever is drawn now, so that a later call of the frame brings each as
  // near, and a later frame too while it stays.
  const int slots = static_cast<int>(instances.size());
  state.nearer.resize(slots);
  for (int slot = 0; slot < slots; ++slot) {
    const auto rank = std::ranges::lower_bound(state.tieOrders, instances[slot].order) - state.tieOrders.begin();
    state.nearer[slot] = kTieDepthStep * static_cast<float>(rank);
  }
}

namespace {

using Hull = TieHull;

Hull HullOf(const Mat4& toClip, const std::pair<Vec3, Vec3>& bounds, float nearer, Vec2 size) {
  Hull hull;
  const auto& [from, to] = bounds;
  ScreenBox box(size);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point(corner & 1 ? to.x : from.x, corner & 2 ? to.y : from.y, corner & 4 ? to.z : from.z);
    box.Take(toClip, point);
    const Vec4 clip = toClip * Vec4(point, 1);
    hull.behind = hull.behind || clip.w < 1e-6f;
    if (!hull.behind) hull.corners[corner] = Vec3(clip) / clip.w - Vec3(0, 0, nearer);
  }
  hull.box = box.Box();
  if (hull.behind) return hull;
  // The face of each axis's low and high side: its corners are those whose bit of that axis is 0 or 1.
  for (int axis = 0; axis < 3; ++axis) {
    const int a = 1 << ((axis + 1) % 3), b = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int base = side << axis;
      hull.normals[2 * axis + side] =
          glm::cross(hull.corners[base | a] - hull.corners[base], hull.corners[base | b] - hull.corners[base]);
    }
  }
  return hull;
}

// Whether two hulls may hold points at one place, `spare` apart on each axis at most: none of their faces parts them.
bool MayMeet(const Hull& one, const Hull& other, Vec3 spare) {
  if (Within(one.box, other.box).Empty()) return false;
  if (one.behind || other.behind) return true;
  for (const Hull* faces : {&one, &other}) {
    for (const Vec3& normal : faces->normals) {
      if (normal == Vec3(0)) continue;
      const float reach = glm::dot(glm::abs(normal), spare);
      float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (int which = 0; which < 2; ++which) {
        for (const Vec3& corner : (which ? other : one).corners) {
          const float along = glm::dot(normal, corner);
          low[which] = std::min(low[which], along);
          high[which] = std::max(high[which], along);
        }
      }
      if (low[0] > high[1] + reach || low[1] > high[0] + reach) return false;
    }
  }
  return true;
}

// Whether every triangle of the mesh's corners from `first` to `last` is culled as it is drawn, seen from `camera` in
// the mesh's own space: a triangle is a front face where the camera lies on the side of its plane that the cross of its
// first two edges points to, and one nearly edge on counts as one.
bool TurnsAway(const SolidMesh& mesh, size_t first, size_t last, Vec4 camera) {
  for (size_t corner = first; corner + 3 <= last; corner += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[corner]].position;
    const Vec3 normal = glm::cross(mesh.vertices[mesh.indices[corner + 1]].position - a,
                                   mesh.vertices[mesh.indices[corner + 2]].position - a);
    const Vec3 toward = Vec3(camera) - camera.w * a;
    const float side = glm::dot(normal, toward);
    if (side >= 0 || side * side <= 1e-6f * glm::dot(normal, normal) * glm::dot(toward, toward)) return false;
  }
  return true;
}

}  // namespace

bool GpuDevice::FindTiesOverKept(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances) {
  SolidState& state = *_solid;
  const int slots = static_cast<int>(instances.size());
  state.tieParts.resize(slots);
  for (std::vector<SolidState::TiePart>& parts : state.tieParts) parts.clear();
  state.tieAgain.assign(slots, 0);
  state.tieMarking.assign(slots, 0);
  state.tieBox = {};
  if (std::ranges::find(state.moving, 0) == state.moving.end()) return false;
  TakeNearer(instances);
  const Vec2 size = TargetSize();
  // Two things meet at one depth only where their hulls do, give or take a pixel across and some steps of the depth
  // buffer for rounding.
  const Vec3 spare(2 / size.x, 2 / size.y, 64.f / (1 << 24));
  std::vector<Hull>& hulls = state.tieHulls;
  hulls.resize(slots);
  for (int slot = 0; slot < slots; ++slot) {
    hulls[slot] = HullOf(worldToClip * instances[slot].model, state.slotBounds[slot], state.nearer[slot], size);
    if (_within) hulls[slot].box = Within(hulls[slot].box, *_within);
  }
  // The camera's point, or its way for a view without perspective: the one point that the clip space's x, y and w
  // rows all take to 0, as a point of four parts, each the determinant of those rows with that part's unit row. A
  // triangle's corners wind one way or the other on the screen as that point lies on one side of the triangle's plane
  // or the other: `TurnsAway` finds the parts whose every triangle is culled, which show nothing. A mirrored thing
  // winds them the other way.
  Vec4 camera;
  for (int part = 0; part < 4; ++part) {
    Mat4 rows(0);
    for (int column = 0; column < 4; ++column) {
      rows[column][0] = worldToClip[column][0];
      rows[column][1] = worldToClip[column][1];
      rows[column][2] = worldToClip[column][3];
    }
    rows[part][3] = 1;
    camera[part] = glm::determinant(rows);
  }
  // The hulls of each one's parts, once asked for; a part that turns all its triangles away from the camera has none.
  state.tiePartHulls.resize(slots);
  state.tiePartsTaken.assign(slots, 0);
  const auto partsOf = [&](int slot) -> const std::vector<Hull>& {
    std::vector<Hull>& parts = state.tiePartHulls[slot];
    if (!state.tiePartsTaken[slot]) {
      state.tiePartsTaken[slot] = 1;
      parts.clear();
      const Mat4& model = instances[slot].model;
      const Mat4 toClip = worldToClip * model;
      const float mirrored = glm::determinant(glm::mat3(model)) < 0 ? -1.f : 1.f;
      const Vec4 seenFrom = glm::inverse(model) * camera * mirrored;
      const SolidMesh& mesh = *state.meshes[slot];
      for (size_t part = 0; part < state.partBounds[slot].size(); ++part) {
        const size_t first = part * SolidState::kPartCorners;
        const size_t last = std::min(mesh.indices.size(), first + SolidState::kPartCorners);
        if (TurnsAway(mesh, first, last, seenFrom)) {
          parts.emplace_back();
          continue;
        }
        parts.push_back(HullOf(toClip, state.partBounds[slot][part], state.nearer[slot], size));
        if (_within) parts.back().box = Within(parts.back().box, *_within);
      }
      state.tieParts[slot].resize(parts.size());
      for (size_t part = 0; part < parts.size(); ++part) state.tieParts[slot][part].shape = parts[part].box;
    }
    return parts;
  };
  const auto within = [&](int slot, size_t part, const Hull& met) { return Within(partsOf(slot)[part].box, met.box); };
  // A part drawn again where it meets another, and a moving one's part marking its pixels where a kept one's meets it.
  const auto again = [&](int slot, size_t part, const Hull& met) {
    SolidState::TiePart& tie = state.tieParts[slot][part];
    tie.again = Around(tie.again, within(slot, part, met));
    state.tieAgain[slot] = 1;
    state.tieBox = Around(state.tieBox, tie.again);
  };
  const auto marks = [&](int slot, size_t part, const DrawList::PixelBox& box) {
    SolidState::TiePart& tie = state.tieParts[slot][part];
    tie.marks = Around(tie.marks, box);
    state.tieMarking[slot] = 1;
    state.tieBox = Around(state.tieBox, tie.marks);
  };
  // In the order of a frame drawn afresh, the parts drawn again once the moving ones are drawn: of a kept one, those
  // that may meet a moving one before it, which drew over the kept picture where a frame drawn afresh shows the kept
  // one; of a moving one, those that may meet a part drawn again before it, which would show where a frame drawn
  // afresh shows the moving one.
  SortSlots(worldToClip, instances, nullptr);
  std::vector<int> movingBefore;
  std::vector<std::pair<int, size_t>> drawnAgain;
  std::vector<size_t> near;
  for (const int slot : state.rangeSlots) {
    if (state.moving[slot]) {
      const size_t before = drawnAgain.size();
      for (size_t index = 0; index < before; ++index) {
        const auto [other, otherPart] = drawnAgain[index];
        const Hull& met = partsOf(other)[otherPart];
        if (!MayMeet(hulls[slot], met, spare)) continue;
        const std::vector<Hull>& own = partsOf(slot);
        for (size_t part = 0; part < own.size(); ++part) {
          if (!MayMeet(own[part], met, spare)) continue;
          if (state.tieParts[slot][part].again.Empty()) drawnAgain.emplace_back(slot, part);
          again(slot, part, met);
        }
      }
      movingBefore.push_back(slot);
      continue;
    }
    for (const int moving : movingBefore) {
      if (!MayMeet(hulls[moving], hulls[slot], spare)) continue;
      const std::vector<Hull>& movingParts = partsOf(moving);
      near.clear();
      for (size_t part = 0; part < movingParts.size(); ++part) {
        if (MayMeet(movingParts[part], hulls[slot], spare)) near.push_back(part);
      }
      if (near.empty()) continue;
      const std::vector<Hull>& own = partsOf(slot);
      for (size_t part = 0; part < own.size(); ++part) {
        if (!MayMeet(own[part], hulls[moving], spare)) continue;
        for (const size_t met : near) {
          if (!MayMeet(own[part], movingParts[met], spare)) continue;
          if (state.tieParts[slot][part].again.Empty()) drawnAgain.emplace_back(slot, part);
          again(slot, part, movingParts[met]);
          marks(moving, met, within(slot, part, movingParts[met]));
        }
      }
    }
  }
  return !drawnAgain.empty();
}

int GpuDevice::DrawTiedParts(AtTies atTies, size_t begin, size_t end) {
  SolidState& state = *_solid;
  int calls = 0;
  // In their order, in calls of ranges, those side by side in one, each call within the box of its parts' boxes.
  DrawList::PixelBox box;
  int lastSlot = -1;
  size_t lastPart = 0;
  const auto draw = [&] {
    if (state.partCorners.empty()) return;
    Scissor(box);
    if (state.multiDraw) {
      state.multiDraw(GL_TRIANGLES, state.partCorners.data(), GL_UNSIGNED_INT, state.partStarts.data(),
                      static_cast<GLsizei>(state.partCorners.size()));
    } else {
      for (size_t part = 0; part < state.partCorners.size(); ++part) {
        glDrawElements(GL_TRIANGLES, state.partCorners[part], GL_UNSIGNED_INT, state.partStarts[part]);
      }
    }
    ++calls;
    state.partCorners.clear();
    state.partStarts.clear();
    state.partsDrawn.clear();
    box = {};
    lastSlot = -1;
  };
  std::optional<bool> movingBefore;
  for (size_t range = begin; range < end; ++range) {
    const int slot = state.rangeSlots[range];
    // Drawn again, a kept one shows where a moving one lay at its depth, and a moving one where a part drawn again
    // before it did.
    if (atTies == AtTies::kAgain && movingBefore != state.moving[slot]) {
      draw();
      movingBefore = state.moving[slot] != 0;
      glStencilFunc(GL_EQUAL, kDrawnOverBit | kDrawnAgainBit,
                    *movingBefore ? kDrawnOverBit | kDrawnAgainBit : kDrawnOverBit);
    }
    const std::vector<SolidState::TiePart>& parts = state.tieParts[slot];
    for (size_t part = 0; part < parts.size(); ++part) {
      const DrawList::PixelBox& within = atTies == AtTies::kAgain ? parts[part].again : parts[part].marks;
      if (within.Empty()) continue;
      // A part joins those before it while the pixels that all of them cover within the box of all stay few beside
      // those of their boxes: a floor's part beneath them covers many.
      const DrawList::PixelBox around = Around(box, within);
      int64_t covered = Area(Within(parts[part].shape, around));
      const int64_t least = Area(within) + Area(box);
      for (const auto& [inSlot, inPart] : state.partsDrawn) {
        covered += Area(Within(state.tieParts[inSlot][inPart].shape, around));
      }
      if (!state.partCorners.empty() && covered > 4 * least + 64 * 64) draw();
      state.partsDrawn.emplace_back(slot, part);
      const GLsizei start = static_cast<GLsizei>(part) * SolidState::kPartCorners;
      const GLsizei corners = std::min(SolidState::kPartCorners, state.corners[slot] - start);
      if (lastSlot == slot && lastPart + 1 == part) {
        state.partCorners.back() += corners;
      } else {
        state.partCorners.push_back(corners);
        state.partStarts.push_back(
            reinterpret_cast<const void*>(size_t(state.firstCorner[slot] + start) * sizeof(uint32_t)));
      }
      box = Around(box, within);
      lastSlot = slot;
      lastPart = part;
    }
  }
  draw();
  return calls;
}

int GpuDevice::DrawSlots(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
                         const std::vector<char>* drawn, AtTies atTies) {
  SolidState& state = *_solid;
  PlaceShapesForTarget();
  glUseProgram(state.plainSlotsProgram);
  glUniformMatrix4fv(state.plainSlotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glUseProgram(state.slotsProgram);
  glUniformMatrix4fv(state.slotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, state.prints);
  glBindVertexArray(state.slotsArray);
  SortSlots(worldToClip, instances, drawn);
  TakeNearer(instances);
  const int slots = static_cast<int>(instances.size());
  // Over the kept picture, at ties: parts marking their pixels where they lie at the depth drawn there, or parts drawn
  // again only where they meet marked ones at one depth.
  const bool inParts = atTies != AtTies::kNone;
  // The depth test, stencil and scissor for `atTies`, or as ever.
  const auto drawThe = [&](AtTies drawn) {
    glDepthFunc(drawn == AtTies::kNone ? GL_LEQUAL : GL_EQUAL);
    glDepthMask(drawn == AtTies::kNone ? GL_TRUE : GL_FALSE);
    const GLboolean colours = drawn == AtTies::kMarks ? GL_FALSE : GL_TRUE;
    glColorMask(colours, colours, colours, colours);
    if (drawn == AtTies::kNone) {
      state.marksDrawnOver ? MarkDrawnOver() : glDisable(GL_STENCIL_TEST);
      _within ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
      if (_within) Scissor(*_within);
      return;
    }
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (drawn == AtTies::kMarks) {
      glStencilMask(kDrawnOverBit);
      glStencilFunc(GL_ALWAYS, kDrawnOverBit, kDrawnOverBit);
    } else {
      glStencilMask(kDrawnAgainBit);
    }
  };
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, state.slotBlock);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (inParts) drawThe(atTies);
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
      if (inParts) {
        calls += DrawTiedParts(atTies, begin, end);
        continue;
      }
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
  if (inParts) drawThe(AtTies::kNone);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glBindVertexArray(0);
  return calls;
}

}  // namespace velmora
