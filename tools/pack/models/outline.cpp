/*
 * Turns the opaque shape in a picture into a polygon, and a polygon into triangles. TraceOutline
 * finds where alpha crosses kLevel between neighbouring samples, links those crossings square by
 * square into loops, keeps the loop of greatest area and drops corners until few enough are left.
 * FillPolygon cuts a polygon into index triples. A trace that finds no outline returns an empty
 * polygon, for which FillPolygon gives an empty list.
 */
#include "pack/models/outline.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::pack {
namespace {

constexpr float kLevel = 0.5f;

// Keeps the corners that stray more than `tolerance` from the straight line between those kept.
void Simplify(const std::vector<Vec2>& points, size_t from, size_t to, float tolerance, std::vector<bool>& keep) {
  if (to <= from + 1) return;
  // `to` may equal the number of points, which stands for the first point again and closes the
  // loop.
  const Vec2 a = points[from], b = points[to % points.size()];
  const Vec2 along = b - a;
  const float length = glm::length(along);
  float farthest = -1;
  size_t at = from;
  for (size_t i = from + 1; i < to; ++i) {
    const Vec2 p = points[i];
    // The cross product over the length is the distance from the line: between (0,0) and (4,0) the
    // point (2,1) gives 4 / 4 = 1. Where the ends coincide there is no line, and the distance to
    // that point serves.
    const float distance =
        length < 1e-6f ? glm::length(p - a) : std::abs(along.x * (p.y - a.y) - along.y * (p.x - a.x)) / length;
    if (distance > farthest) {
      farthest = distance;
      at = i;
    }
  }
  if (farthest <= tolerance) return;
  keep[at] = true;
  Simplify(points, from, at, tolerance, keep);
  Simplify(points, at, to, tolerance, keep);
}

std::vector<Vec2> Simplified(const std::vector<Vec2>& loop, float tolerance) {
  // Split at the corner farthest from the first, so that both halves are open curves.
  size_t far = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    if (glm::length(loop[i] - loop[0]) > glm::length(loop[far] - loop[0])) far = i;
  }
  std::vector<bool> keep(loop.size(), false);
  keep[0] = keep[far] = true;
  Simplify(loop, 0, far, tolerance, keep);
  Simplify(loop, far, loop.size(), tolerance, keep);
  std::vector<Vec2> kept;
  for (size_t i = 0; i < loop.size(); ++i) {
    if (keep[i]) kept.push_back(loop[i]);
  }
  return kept;
}

// Needs a, b and c anticlockwise. A point on an edge counts as inside, so FillPolygon does not cut
// a triangle that touches another corner.
bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const auto side = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

// Twice the area, positive for anticlockwise corners when y points up: the square (0,0), (1,0),
// (1,1), (0,1) gives 2. Callers use only its sign or compare sizes.
float SignedArea(const std::vector<Vec2>& polygon) {
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

std::vector<Vec2> TraceOutline(const Bitmap& picture, int most) {
  // A clear border of one pixel closes every edge.
  const int width = picture.width + 2, height = picture.height + 2;
  const auto value = [&](int x, int y) -> float {
    if (x < 1 || y < 1 || x > picture.width || y > picture.height) return 0;
    return picture.At(x - 1, y - 1).a / 255.f;
  };
  // An edge between two neighbouring samples, by the first sample and its direction: 0 along x, 1 along y.
  const auto edgeKey = [&](int x, int y, int direction) { return (y * width + x) * 2 + direction; };
  const auto edgePoint = [&](int key) {
    const int direction = key % 2, cell = key / 2, x = cell % width, y = cell / width;
    const float a = value(x, y), b = direction == 0 ? value(x + 1, y) : value(x, y + 1);
    // Alpha 0 beside 0.8 puts the crossing at 0.5 / 0.8 = 0.625 of the way. The -1 below takes the
    // border off again.
    const float t = std::abs(b - a) < 1e-6f ? 0.5f : Clamp01((kLevel - a) / (b - a));
    return direction == 0 ? Vec2(x + t - 1, y - 1) : Vec2(x - 1, y + t - 1);
  };

  // Each crossing ends up with two neighbours, one from each square beside it, as the clear border
  // keeps crossings off the rim. That is why the walks below close.
  std::map<int, std::vector<int>> links;
  const auto link = [&](int p, int q) {
    links[p].push_back(q);
    links[q].push_back(p);
  };
  for (int y = 0; y + 1 < height; ++y) {
    for (int x = 0; x + 1 < width; ++x) {
      const bool tl = value(x, y) >= kLevel, tr = value(x + 1, y) >= kLevel;
      const bool br = value(x + 1, y + 1) >= kLevel, bl = value(x, y + 1) >= kLevel;
      const int top = edgeKey(x, y, 0), bottom = edgeKey(x, y + 1, 0);
      const int left = edgeKey(x, y, 1), right = edgeKey(x + 1, y, 1);
      std::vector<int> crossed;
      if (tl != tr) crossed.push_back(top);
      if (tr != br) crossed.push_back(right);
      if (br != bl) crossed.push_back(bottom);
      if (bl != tl) crossed.push_back(left);
      if (crossed.size() == 2) link(crossed[0], crossed[1]);
      if (crossed.size() == 4) {
        // A saddle: the two opaque corners stay apart.
        if (tl) {
          link(top, left);
          link(right, bottom);
        } else {
          link(top, right);
          link(bottom, left);
        }
      }
    }
  }

  std::vector<Vec2> best;
  float bestArea = 0;
  std::map<int, bool> seen;
  for (const auto& [start, next] : links) {
    if (seen[start]) continue;
    std::vector<Vec2> loop;
    int previous = -1, at = start;
    while (!seen[at]) {
      seen[at] = true;
      loop.push_back(edgePoint(at));
      const std::vector<int>& ends = links[at];
      // Goes on to the neighbour it did not come from. No key is -1, so the first step takes
      // ends[0].
      const int onward = ends[0] != previous ? ends[0] : ends.size() > 1 ? ends[1] : ends[0];
      previous = at;
      at = onward;
    }
    // A hole makes a loop too, but a smaller one than the outline around it, so it cannot win.
    // Smaller separate islands are dropped as well.
    const float area = std::abs(SignedArea(loop));
    if (area > bestArea) {
      bestArea = area;
      best = std::move(loop);
    }
  }
  if (best.size() < 3) return {};

  // Each try starts from the full loop, so errors do not pile up. The tolerance, in pixels, grows
  // from 0.35 to 0.4375 and on; if no try leaves 3 to `most` corners, the result is empty.
  for (float tolerance = 0.35f; tolerance < 64; tolerance *= 1.25f) {
    std::vector<Vec2> simple = Simplified(best, tolerance);
    if (static_cast<int>(simple.size()) <= most && simple.size() >= 3) return simple;
  }
  return {};
}

std::vector<uint32_t> FillPolygon(const std::vector<Vec2>& polygon) {
  std::vector<uint32_t> triangles;
  const bool anticlockwise = SignedArea(polygon) > 0;
  std::vector<uint32_t> left(polygon.size());
  // The cutting below expects anticlockwise corners, so a clockwise polygon is walked backwards;
  // the swap at the end gives its triangles the polygon's own winding again.
  for (uint32_t i = 0; i < left.size(); ++i) left[i] = anticlockwise ? i : static_cast<uint32_t>(left.size() - 1 - i);
  const auto convex = [&](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0; };
  while (left.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < left.size() && !cut; ++i) {
      const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (!convex(a, b, c)) continue;
      bool empty = true;
      for (const uint32_t j : left) {
        if (j != ia && j != ib && j != ic && Inside(polygon[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      cut = true;
    }
    // What is left twists on itself: a fan closes it.
    if (!cut) break;
  }
  // When the cutting runs to its end three corners are left, and the fan is the last triangle.
  // Either way n corners, from three up, give n - 2 triangles.
  for (size_t i = 1; i + 1 < left.size(); ++i) triangles.insert(triangles.end(), {left[0], left[i], left[i + 1]});
  if (!anticlockwise) {
    for (size_t t = 0; t < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
  }
  return triangles;
}

}  // namespace velmora::pack
