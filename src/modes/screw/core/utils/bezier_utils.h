#pragma once

#include <span>

#include "engine/core/math.h"

// Points along Bézier curves, t running from 0 at the first control point to 1 at the last.
namespace velmora::ScrewScripts::BezierUtils {

Vec3 BezierCurve(Vec3 p0, Vec3 p1, float t);
Vec3 BezierCurve(Vec3 p0, Vec3 p1, Vec3 p2, float t);
Vec3 BezierCurve(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
// Any number of control points, by blending neighbours until one is left; the origin for none.
Vec3 BezierCurve(std::span<const Vec3> points, float t);

}  // namespace velmora::ScrewScripts::BezierUtils
