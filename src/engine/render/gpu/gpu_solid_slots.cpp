#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <tuple>
#include <vector>

#include "engine/render/gpu/gpu_solid_state.h"
#include "engine/render/gpu_device.h"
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
  PlaceShapesForTarget();
  glUseProgram(state.plainSlotsProgram);
  glUniformMatrix4fv(state.plainSlotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glUseProgram(state.slotsProgram);
  glUniformMatrix4fv(state.slotsWorldToClip, 1, GL_FALSE, &worldToClip[0].x);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, state.prints);
  glBindVertexArray(state.slotsArray);
  SortSlots(worldToClip, instances, drawn);
  // By the ranks that the frame's pass took, whatever is drawn now, so that a later call of the frame brings each as
  // near, and a later frame too while it stays.
  const int slots = static_cast<int>(instances.size());
  state.nearer.resize(slots);
  for (int slot = 0; slot < slots; ++slot) {
    const auto rank = std::ranges::lower_bound(state.tieOrders, instances[slot].order) - state.tieOrders.begin();
    state.nearer[slot] = kTieDepthStep * static_cast<float>(rank);
  }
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

}  // namespace velmora
