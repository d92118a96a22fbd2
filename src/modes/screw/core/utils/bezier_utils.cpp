/*
 * Evaluates curves with closed formulas for two to four control points and by repeated blending
 * for a list of them.
 */
#include "modes/screw/core/utils/bezier_utils.h"

#include <vector>

namespace velmora::ScrewScripts::BezierUtils {

Vec3 BezierCurve(Vec3 p0, Vec3 p1, float t) { return (1 - t) * p0 + t * p1; }

Vec3 BezierCurve(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  const float u = 1 - t;
  return u * u * p0 + 2 * t * u * p1 + t * t * p2;
}

Vec3 BezierCurve(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

Vec3 BezierCurve(std::span<const Vec3> points, float t) {
  if (points.empty()) return Vec3(0);
  std::vector<Vec3> level(points.begin(), points.end());
  // Each pass blends neighbours in place, going forward so that level[i + 1] is still the old
  // point. At t = 0.5, the values 0, 2, 8 become 1, 5 and then 3.
  while (level.size() > 1) {
    for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = BezierCurve(level[i], level[i + 1], t);
    level.pop_back();
  }
  return level.front();
}

}  // namespace velmora::ScrewScripts::BezierUtils
