#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/solid_pass.h"

namespace velmora {

// The boxes of pixels that 3D things and their shadows may cover, seen through a camera, and how such boxes combine.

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

inline DrawList::PixelBox Within(const DrawList::PixelBox& a, const DrawList::PixelBox& b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

inline DrawList::PixelBox Around(const DrawList::PixelBox& a, const DrawList::PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

inline int64_t Area(const DrawList::PixelBox& box) {
  return box.Empty() ? 0 : int64_t{box.right - box.left} * (box.top - box.bottom);
}

// The parts of `box` outside `done`, which lies within it: the strips below and above it, and those beside it.
inline std::vector<DrawList::PixelBox> Outside(const DrawList::PixelBox& box, const DrawList::PixelBox& done) {
  if (done.Empty()) return {box};
  std::vector<DrawList::PixelBox> parts = {{box.left, box.bottom, box.right, done.bottom},
                                           {box.left, done.top, box.right, box.top},
                                           {box.left, done.bottom, done.left, done.top},
                                           {done.right, done.bottom, box.right, done.top}};
  std::erase_if(parts, [](const DrawList::PixelBox& part) { return part.Empty(); });
  return parts;
}

// The parts of `box` outside every one of `holes`, apart from each other.
inline std::vector<DrawList::PixelBox> Outside(const DrawList::PixelBox& box,
                                               std::span<const DrawList::PixelBox> holes) {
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

// The largest part of `box` that meets none of `others`, cut down from one side at a time: for each that it meets, from
// the side that leaves the most.
inline DrawList::PixelBox Unreached(DrawList::PixelBox box, std::span<const DrawList::PixelBox> others) {
  for (const DrawList::PixelBox& other : others) {
    if (box.Empty()) break;
    const DrawList::PixelBox met = Within(box, other);
    if (met.Empty()) continue;
    const DrawList::PixelBox ways[] = {{box.left, box.bottom, met.left, box.top},
                                       {met.right, box.bottom, box.right, box.top},
                                       {box.left, box.bottom, box.right, met.bottom},
                                       {box.left, met.top, box.right, box.top}};
    box = *std::ranges::max_element(ways, {}, [](const DrawList::PixelBox& way) { return Area(way); });
  }
  return box.Empty() ? DrawList::PixelBox{} : box;
}

// Of the slots that `marked` marks, those whose box may reach into `box`.
inline std::vector<char> Reaching(const Mat4& worldToClip, std::span<const SolidPass::Instance> instances,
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

// Leaves out each box that lies within another, and of boxes alike all but one: the rest cover the same pixels. Up to
// `most` boxes are weighed, each against the others; beyond that they are left as they are.
inline void DropThoseWithin(std::vector<DrawList::PixelBox>& boxes, size_t most) {
  if (boxes.size() > most) return;
  const auto within = [](const DrawList::PixelBox& inner, const DrawList::PixelBox& outer) {
    return inner.left >= outer.left && inner.bottom >= outer.bottom && inner.right <= outer.right &&
           inner.top <= outer.top;
  };
  size_t kept = 0;
  for (size_t a = 0; a < boxes.size(); ++a) {
    bool inside = false;
    for (size_t b = 0; b < boxes.size() && !inside; ++b) {
      // Of two alike, the later stays.
      inside = b != a && within(boxes[a], boxes[b]) && (boxes[a] != boxes[b] || b > a);
    }
    if (!inside) boxes[kept++] = boxes[a];
  }
  boxes.resize(kept);
}

// Boxes that do not overlap, covering those given: each that overlaps another is joined with it.
inline void JoinOverlapping(std::vector<DrawList::PixelBox>& boxes) {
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

// Joins the two boxes whose box around both holds the fewest pixels that neither holds, again and again, while there
// are more than `most` or the pair wastes no more than `wasted` pixels; of pairs that waste as few, the first in the
// boxes' order. Each box keeps the box after it that it wastes the fewest with, so that a join weighs again only the
// pairs that it changed rather than all of them.
inline void JoinCheapest(std::vector<DrawList::PixelBox>& boxes, size_t most, int64_t wasted) {
  if (boxes.size() < 2) return;
  const auto waste = [&](size_t a, size_t b) {
    return Area(Around(boxes[a], boxes[b])) - Area(boxes[a]) - Area(boxes[b]);
  };
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  // For each box, the first after it that it wastes the fewest with, and how many; none for the last.
  std::vector<size_t> partner(boxes.size());
  std::vector<int64_t> least(boxes.size());
  const auto weigh = [&](size_t a) {
    least[a] = kNone;
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      if (const int64_t w = waste(a, b); w < least[a]) {
        least[a] = w;
        partner[a] = b;
      }
    }
  };
  for (size_t a = 0; a < boxes.size(); ++a) weigh(a);
  while (boxes.size() > 1) {
    size_t bestA = 0;
    for (size_t a = 1; a + 1 < boxes.size(); ++a) {
      if (least[a] < least[bestA]) bestA = a;
    }
    const size_t bestB = partner[bestA];
    if (least[bestA] > wasted && boxes.size() <= most) return;
    boxes[bestA] = Around(boxes[bestA], boxes[bestB]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    partner.erase(partner.begin() + static_cast<std::ptrdiff_t>(bestB));
    least.erase(least.begin() + static_cast<std::ptrdiff_t>(bestB));
    for (size_t a = 0; a < boxes.size(); ++a) {
      if (a == bestA || least[a] == kNone) continue;
      if (partner[a] == bestA || partner[a] == bestB) {
        weigh(a);
        continue;
      }
      if (partner[a] > bestB) --partner[a];
      // Only the joined box is new beside those after it.
      if (a < bestA) {
        if (const int64_t w = waste(a, bestA); w < least[a] || (w == least[a] && bestA < partner[a])) {
          least[a] = w;
          partner[a] = bestA;
        }
      }
    }
    weigh(bestA);
  }
}

inline int64_t Area(std::span<const DrawList::PixelBox> boxes) {
  int64_t area = 0;
  for (const DrawList::PixelBox& box : boxes) area += Area(box);
  return area;
}

}  // namespace velmora
