#include "engine/physics2d/convex_pieces.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {
namespace {

constexpr float kSliver = 1e-6f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

// Without repeated corners and corners on a straight line.
Contour Cleaned(const Contour& contour) {
  Contour points;
  for (const Vec2 point : contour) {
    if (points.empty() || Length(point - points.back()) > kSliver) points.push_back(point);
  }
  while (points.size() > 1 && Length(points.front() - points.back()) <= kSliver) points.pop_back();
  for (bool removed = true; removed && points.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      const Vec2 a = points[(i + points.size() - 1) % points.size()], b = points[i],
                 c = points[(i + 1) % points.size()];
      if (std::abs(Turn(a, b, c)) <= kSliver * std::max(1.f, Length(c - a))) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  return points.size() >= 3 ? points : Contour();
}

bool Inside(const Contour& contour, Vec2 point) { return ContoursContain(std::span(&contour, 1), point); }

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool Same(Vec2 a, Vec2 b) { return Length(a - b) <= kSliver; }

// Whether the cut from a to b meets no edge of the outlines, other than at its ends.
bool Clear(Vec2 a, Vec2 b, std::span<const Contour> outlines) {
  for (const Contour& outline : outlines) {
    for (size_t i = 0; i < outline.size(); ++i) {
      const Vec2 c = outline[i], d = outline[(i + 1) % outline.size()];
      if (Same(c, a) || Same(c, b) || Same(d, a) || Same(d, b)) continue;
      if (SegmentsCross(a, b, c, d)) return false;
    }
  }
  return true;
}

// Joins each hole to the outline by a cut there and back, which leaves one outline that touches itself along the cuts.
Contour Bridged(Contour outer, std::vector<Contour> holes) {
  // The holes farthest to the right first, so that each cut is short and crosses no hole still to come.
  const auto rightmost = [](const Contour& hole) {
    return std::max_element(hole.begin(), hole.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; }) - hole.begin();
  };
  std::stable_sort(holes.begin(), holes.end(),
                   [&](const Contour& a, const Contour& b) { return a[rightmost(a)].x > b[rightmost(b)].x; });
  for (size_t h = 0; h < holes.size(); ++h) {
    const Contour& hole = holes[h];
    const size_t from = static_cast<size_t>(rightmost(hole));
    const Vec2 start = hole[from];
    std::vector<Contour> obstacles{outer};
    obstacles.insert(obstacles.end(), holes.begin() + static_cast<std::ptrdiff_t>(h), holes.end());
    std::optional<size_t> best;
    float bestDistance = 0;
    for (size_t i = 0; i < outer.size(); ++i) {
      const float distance = Length(outer[i] - start);
      if (best && distance >= bestDistance) continue;
      if (!Clear(start, outer[i], obstacles)) continue;
      // The cut must run through the land, not outside it.
      const Vec2 middle = (start + outer[i]) / 2.f;
      if (!Inside(outer, middle) || Inside(hole, middle)) continue;
      best = i;
      bestDistance = distance;
    }
    if (!best) continue;
    Contour joined(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(*best) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(from + k) % hole.size()]);
    joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(*best), outer.end());
    outer = std::move(joined);
  }
  return outer;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Ear clipping of an anticlockwise outline, which may touch itself along cuts.
std::vector<Contour> Triangles(const Contour& outline) {
  std::vector<Vec2> points = outline;
  std::vector<Contour> triangles;
  while (points.size() > 3) {
    const size_t n = points.size();
    std::optional<size_t> ear;
    for (size_t i = 0; i < n && !ear; ++i) {
      const Vec2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
      if (Turn(a, b, c) <= kSliver) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        const Vec2 p = points[k];
        if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (empty) ear = i;
    }
    // A badly formed outline has no ear: its most convex corner goes, so that the cutting ends.
    if (!ear) {
      ear = 0;
      float most = -INFINITY;
      for (size_t i = 0; i < n; ++i) {
        const float turn = Turn(points[(i + n - 1) % n], points[i], points[(i + 1) % n]);
        if (turn > most) most = turn, ear = i;
      }
    }
    const size_t i = *ear;
    const Contour triangle{points[(i + n - 1) % n], points[i], points[(i + 1) % n]};
    if (SignedArea(triangle) > kSliver) triangles.push_back(triangle);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (points.size() == 3 && SignedArea(points) > kSliver) triangles.push_back(points);
  return triangles;
}

bool IsConvex(const Contour& piece) {
  for (size_t i = 0; i < piece.size(); ++i) {
    const size_t n = piece.size();
    if (Turn(piece[(i + n - 1) % n], piece[i], piece[(i + 1) % n]) < -kSliver) return false;
  }
  return true;
}

// The two pieces joined along an edge they share, if they have one.
std::optional<Contour> Joined(const Contour& a, const Contour& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec2 p = a[i], q = a[(i + 1) % a.size()];
    for (size_t k = 0; k < b.size(); ++k) {
      if (!Same(b[k], q) || !Same(b[(k + 1) % b.size()], p)) continue;
      Contour joined;
      for (size_t s = 0; s < a.size(); ++s) joined.push_back(a[(i + 1 + s) % a.size()]);
      // From q round a to p; then b's corners after p and before q.
      for (size_t s = 2; s < b.size(); ++s) joined.push_back(b[(k + s) % b.size()]);
      Contour cleaned = Cleaned(joined);
      if (cleaned.empty()) return std::nullopt;
      return cleaned;
    }
  }
  return std::nullopt;
}

// Joins neighbouring triangles while the result stays convex and small enough.
std::vector<Contour> Merged(std::vector<Contour> pieces, int maxCorners) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t k = i + 1; k < pieces.size() && !merged; ++k) {
        const std::optional<Contour> joined = Joined(pieces[i], pieces[k]);
        if (!joined || static_cast<int>(joined->size()) > maxCorners || !IsConvex(*joined)) continue;
        pieces[i] = *joined;
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
        merged = true;
      }
    }
  }
  return pieces;
}

}  // namespace

float SignedArea(const Contour& contour) {
  float twice = 0;
  for (size_t i = 0; i < contour.size(); ++i) twice += Cross(contour[i], contour[(i + 1) % contour.size()]);
  return twice / 2;
}

std::vector<Contour> ConvexPieces(std::span<const Contour> contours, int maxCorners) {
  std::vector<Contour> cleaned;
  for (const Contour& contour : contours) {
    if (Contour points = Cleaned(contour); !points.empty()) cleaned.push_back(std::move(points));
  }
  // How deep each outline lies: even is land, odd a hole in the outline just around it.
  std::vector<int> depth(cleaned.size(), 0);
  for (size_t i = 0; i < cleaned.size(); ++i) {
    for (size_t k = 0; k < cleaned.size(); ++k) {
      if (i != k && Inside(cleaned[k], cleaned[i].front())) ++depth[i];
    }
  }
  std::vector<Contour> pieces;
  for (size_t i = 0; i < cleaned.size(); ++i) {
    if (depth[i] % 2 != 0) continue;
    Contour outer = cleaned[i];
    if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
    std::vector<Contour> holes;
    for (size_t k = 0; k < cleaned.size(); ++k) {
      if (depth[k] != depth[i] + 1 || !Inside(cleaned[i], cleaned[k].front())) continue;
      Contour hole = cleaned[k];
      if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
      holes.push_back(std::move(hole));
    }
    const std::vector<Contour> merged = Merged(Triangles(Bridged(std::move(outer), std::move(holes))), maxCorners);
    pieces.insert(pieces.end(), merged.begin(), merged.end());
  }
  return pieces;
}

}  // namespace velmora
