/*
 * Tells whether a point or another shape lies in a shape made of closed contours, and how far off
 * a point is. The public functions first turn the contours into a flat list of edges, then test
 * those edges one by one. Containment is the base: distance asks it first, and overlap falls back
 * on it when no edges cross.
 */
#include "engine/input/polygon.h"

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

struct Edge {
  Vec2 from, to;
};

// The modulo joins the last corner to the first. An empty contour gives no edge, and a lone corner
// gives one of zero length.
std::vector<Edge> EdgesOf(std::span<const Contour> contours) {
  std::vector<Edge> edges;
  for (const Contour& contour : contours) {
    for (size_t i = 0; i < contour.size(); ++i) edges.push_back({contour[i], contour[(i + 1) % contour.size()]});
  }
  return edges;
}

// The sign of the cross product tells the side. A point exactly on the line counts as not left.
bool IsLeftOf(const Edge& edge, Vec2 point) {
  const Vec2 along = edge.to - edge.from;
  const Vec2 toPoint = point - edge.from;
  return along.x * toPoint.y - along.y * toPoint.x > 0;
}

// Two edges cross when the ends of one lie on different sides of the other, and the other way
// round too.
bool Cross(const Edge& a, const Edge& b) {
  return IsLeftOf(a, b.from) != IsLeftOf(a, b.to) && IsLeftOf(b, a.from) != IsLeftOf(b, a.to);
}

float DistanceToEdge(const Edge& edge, Vec2 point) {
  const Vec2 along = edge.to - edge.from;
  const float lengthSquared = glm::dot(along, along);
  // The share of the way along the edge where the point is nearest, clamped so that it stays
  // between the ends. For an edge from (0,0) to (10,0) and the point (13,4), 130/100 becomes 1 and
  // the distance is 5. An edge of zero length would divide by zero, so it is measured from its
  // start.
  const float t = lengthSquared > 0 ? std::clamp(glm::dot(point - edge.from, along) / lengthSquared, 0.f, 1.f) : 0;
  return glm::distance(point, edge.from + along * t);
}

// One corner speaks for its whole contour, because this is asked after no crossing was found.
bool HoldsACornerOf(std::span<const Contour> outer, std::span<const Contour> inner) {
  return std::ranges::any_of(inner,
                             [&](const Contour& line) { return !line.empty() && ContoursContain(outer, line[0]); });
}

}  // namespace

bool ContoursContain(std::span<const Contour> contours, Vec2 point) {
  bool inside = false;
  for (const auto& [from, to] : EdgesOf(contours)) {
    // Skips edges that do not pass the point's height, and with them level ones, so the division
    // below cannot be by zero. Counting one end as above and the other as not makes a corner
    // shared by two edges count properly.
    if ((from.y > point.y) == (to.y > point.y)) continue;
    // Counts the edges to the right of the point. In a square from (0,0) to (4,4), the point (1,2)
    // has just the edge at x = 4 to its right, so one flip leaves it inside.
    if (point.x < from.x + (to.x - from.x) * (point.y - from.y) / (to.y - from.y)) inside = !inside;
  }
  return inside;
}

float DistanceToContours(std::span<const Contour> contours, Vec2 point) {
  if (ContoursContain(contours, point)) return 0;
  // Stays infinite when there are no edges to measure.
  float nearest = std::numeric_limits<float>::infinity();
  for (const Edge& edge : EdgesOf(contours)) nearest = std::min(nearest, DistanceToEdge(edge, point));
  return nearest;
}

bool ContoursOverlap(std::span<const Contour> first, std::span<const Contour> second) {
  const std::vector<Edge> others = EdgesOf(second);
  for (const Edge& edge : EdgesOf(first)) {
    if (std::ranges::any_of(others, [&](const Edge& other) { return Cross(edge, other); })) return true;
  }
  // With no edges crossing, one shape may still lie wholly within the other, so both directions
  // are asked.
  return HoldsACornerOf(first, second) || HoldsACornerOf(second, first);
}

}  // namespace velmora
