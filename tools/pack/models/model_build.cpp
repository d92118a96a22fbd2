/*
 * Builds one mesh of coloured triangles from the parts of a model. BuildModel makes each part as a
 * Soup around its own origin, settles its winding, flattens it if asked, moves it into the model's
 * frame and adds its mirror images; the joined parts are then stripped of empty triangles, welded,
 * centred and scaled. The shape makers need not care about winding, because Orient derives it from
 * the corners' normals, so a new shape must above all give normals that point outwards. One part
 * at most may print a picture, which becomes the texture of the whole mesh.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "pack/art/surface.h"
#include "pack/models/model.h"
#include "pack/models/outline.h"

namespace velmora::pack {
namespace {

using Vertex = SolidMesh::Vertex;

constexpr int kOutlineCorners = 44;
constexpr int kPictureSize = 128;

// Triangles as they are made, before they become a mesh.
struct Soup {
  // A corner has one normal, so a sharp edge needs its position once for each face that meets
  // there.
  std::vector<Vertex> vertices;
  // Three for each triangle; the loops below step through them in threes.
  std::vector<uint32_t> indices;

  uint32_t Add(Vec3 position, Vec3 normal, Color32 colour, Vec2 uv = Vec2(0)) {
    vertices.push_back({.position = position, .normal = normal, .uv = uv, .color = colour});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The corners must go round the quad in order, since it is split along the line from a to c.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void Append(const Soup& other) {
    const auto offset = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // The other soup counts from its own first corner: appended to four corners, its index 1
    // becomes 5.
    for (const uint32_t index : other.indices) indices.push_back(index + offset);
  }
};

Color32 Bytes(Color colour) {
  // Clamped before rounding, so a colour beyond 1 gives 255 instead of wrapping round. The alpha
  // of the given colour is dropped, and each corner is opaque.
  const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
  return {byte(colour.r), byte(colour.g), byte(colour.b), 255};
}

// Rings of a surface of revolution about y, from (radius, height) pairs with their outward normals in that plane.
void Revolve(Soup& soup, const std::vector<Vec2>& points, const std::vector<Vec2>& normals, int segments,
             Color32 colour) {
  // The soup may already hold corners, so the indices below count from here.
  const auto first = static_cast<uint32_t>(soup.vertices.size());
  for (size_t k = 0; k < points.size(); ++k) {
    // The last corner of a ring repeats the first at a full turn: 20 segments make 21 corners. The
    // index sum below relies on that extra one, and Weld can join the two later.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * kPi * s / segments;
      const float c = std::cos(angle), n = std::sin(angle);
      soup.Add({points[k].x * c, points[k].y, points[k].x * n}, {normals[k].x * c, normals[k].y, normals[k].x * n},
               colour);
    }
  }
  const auto at = [&](size_t k, int s) { return first + static_cast<uint32_t>(k * (segments + 1) + s); };
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    for (int s = 0; s < segments; ++s) {
      // Where a ring has shrunk to a point on the axis, the triangle with two corners on that ring
      // would have no area, so only the other one is made.
      if (points[k].x > 0) soup.Triangle(at(k, s), at(k + 1, s), at(k, s + 1));
      if (points[k + 1].x > 0) soup.Triangle(at(k, s + 1), at(k + 1, s), at(k + 1, s + 1));
    }
  }
}

// A flat disc across y, facing up or down.
void Disc(Soup& soup, float radius, float height, bool up, int segments, Color32 colour) {
  // The disc has corners of its own rather than those of the ring it closes, because their normals
  // point straight up or down and keep the rim sharp.
  const Vec3 normal(0, up ? 1 : -1, 0);
  const uint32_t centre = soup.Add({0, height, 0}, normal, colour);
  const auto first = static_cast<uint32_t>(soup.vertices.size());
  for (int s = 0; s < segments; ++s) {
    const float angle = 2 * kPi * s / segments;
    soup.Add({radius * std::cos(angle), height, radius * std::sin(angle)}, normal, colour);
  }
  for (int s = 0; s < segments; ++s) {
    // The remainder leads the last triangle back to the first corner, so no corner is repeated
    // here.
    soup.Triangle(centre, first + s, first + (s + 1) % segments);
  }
}

Soup Lathe(const ModelPart& part, Color32 colour) {
  const int segments = part.segments ? part.segments : 20;
  const std::vector<Vec2>& points = part.profile;
  std::vector<Vec2> normals(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    Vec2 sum(0);
    // At either end of the profile one neighbour is the point itself, which is skipped, so the end
    // takes the normal of its single edge.
    for (const size_t neighbour : {k == 0 ? k : k - 1, k + 1 < points.size() ? k + 1 : k}) {
      if (neighbour == k) continue;
      // Both edges are taken in the direction of the profile, from the bottom up. Otherwise their
      // normals would point to opposite sides and cancel out.
      const Vec2 along = neighbour > k ? points[neighbour] - points[k] : points[k] - points[neighbour];
      // A quarter turn to the right points away from the axis: an edge straight up, (0, 1), gives
      // (1, 0).
      if (glm::length(along) > 1e-6f) sum += glm::normalize(Vec2(along.y, -along.x));
    }
    normals[k] = glm::length(sum) > 1e-6f ? glm::normalize(sum) : Vec2(1, 0);
  }
  Soup soup;
  Revolve(soup, points, normals, segments, colour);
  // An end with some radius is open and needs a lid; one that ends on the axis is closed already.
  if (points.front().x > 0) Disc(soup, points.front().x, points.front().y, false, segments, colour);
  if (points.back().x > 0) Disc(soup, points.back().x, points.back().y, true, segments, colour);
  return soup;
}

// Stretches a shape made at unit size, and bends its normals to suit.
void Stretch(Soup& soup, Vec3 scale) {
  for (Vertex& vertex : soup.vertices) {
    vertex.position *= scale;
    // Normals are divided where positions are multiplied, which keeps them square to the surface:
    // stretched to twice the width, a slope that faced (1, 1) faces (0.5, 1) before normalising.
    // No part of the scale may be zero.
    vertex.normal = glm::normalize(vertex.normal / scale);
  }
}

Soup Ellipsoid(const ModelPart& part, Color32 colour) {
  const int segments = part.segments ? part.segments : 16;
  // The default 16 segments give 10 rings; very low counts still get 4.
  const int rings = std::max(4, segments * 5 / 8);
  std::vector<Vec2> points, normals;
  for (int k = 0; k <= rings; ++k) {
    const float polar = kPi * k / rings;
    const Vec2 p(std::sin(polar), -std::cos(polar));
    // On a unit sphere a point is its own normal. Halving the position gives a shape one unit
    // across, so the part's size is its full extent.
    points.push_back(p * 0.5f);
    normals.push_back(p);
  }
  Soup soup;
  Revolve(soup, points, normals, segments, colour);
  Stretch(soup, part.size);
  return soup;
}

Soup Cylinder(const ModelPart& part, Color32 colour, float taper) {
  const int segments = part.segments ? part.segments : 20;
  const float bottom = 0.5f, top = 0.5f * taper;
  // Square to the sloping side: a straight cylinder gives (1, 0), while a cone, whose top is 0,
  // gives (1, 0.5) before normalising and so faces slightly upwards.
  const Vec2 side = glm::normalize(Vec2(1, bottom - top));
  Soup soup;
  Revolve(soup, {{bottom, -0.5f}, {top, 0.5f}}, {side, side}, segments, colour);
  Disc(soup, bottom, -0.5f, false, segments, colour);
  // A cone comes to a point and has no top to close.
  if (top > 0) Disc(soup, top, 0.5f, true, segments, colour);
  Stretch(soup, part.size);
  return soup;
}

Soup Torus(const ModelPart& part, Color32 colour) {
  const int segments = part.segments ? part.segments : 24;
  const int sides = std::max(6, segments / 2);
  // The tube lies inside the outer radius: thickness 0.3 gives a tube of radius 0.075 round a ring
  // of radius 0.425, and together they reach 0.5.
  const float outer = 0.5f, tube = part.thickness * outer / 2, ring = outer - tube;
  const float sweep = part.arc * kDegToRad;
  const bool whole = part.arc >= 360;
  // A shorter arc gets fewer steps, so that they stay about as long: 24 segments over 90 degrees
  // make 6.
  const int steps = std::max(3, static_cast<int>(std::ceil(segments * part.arc / 360)));
  Soup soup;
  for (int s = 0; s <= steps; ++s) {
    const float around = sweep * s / steps;
    const Vec3 out(std::cos(around), 0, std::sin(around));
    for (int t = 0; t <= sides; ++t) {
      const float turn = 2 * kPi * t / sides;
      const Vec3 normal = out * std::cos(turn) + Vec3(0, std::sin(turn), 0);
      soup.Add(out * ring + normal * tube, normal, colour);
    }
  }
  // Counts from zero, which holds only because the soup was empty when the tube was started.
  const auto at = [&](int s, int t) { return static_cast<uint32_t>(s * (sides + 1) + t); };
  for (int s = 0; s < steps; ++s) {
    for (int t = 0; t < sides; ++t) soup.Quad(at(s, t), at(s + 1, t), at(s + 1, t + 1), at(s, t + 1));
  }
  if (!whole) {
    // Round ends, so that a handle looks solid.
    for (const int s : {0, steps}) {
      const float around = sweep * s / steps;
      const Vec3 out(std::cos(around), 0, std::sin(around));
      // The normal of an end points along the ring and away from the tube: against the sweep at
      // the start, with it at the end.
      const Vec3 along = Vec3(-std::sin(around), 0, std::cos(around)) * (s == 0 ? -1.f : 1.f);
      const uint32_t centre = soup.Add(out * ring, along, colour);
      for (int t = 0; t < sides; ++t) {
        const float a = 2 * kPi * t / sides, b = 2 * kPi * (t + 1) / sides;
        const uint32_t p = soup.Add(out * ring + (out * std::cos(a) + Vec3(0, std::sin(a), 0)) * tube, along, colour);
        const uint32_t q = soup.Add(out * ring + (out * std::cos(b) + Vec3(0, std::sin(b), 0)) * tube, along, colour);
        soup.Triangle(centre, p, q);
      }
    }
  }
  // The size acts on x and z alone; the height of the tube stays as the thickness made it.
  Stretch(soup, {part.size.x, 1, part.size.z});
  return soup;
}

// The coordinates across one side of a rounded box: its flat middle and the arc on either end.
std::vector<float> RoundedSpan(float half, float radius, int steps) {
  std::vector<float> span;
  const float inner = half - radius;
  // Tangents give even angles once Box pushes the points onto the arc. With half 1, radius 0.25
  // and 2 steps, the upper end has 0.75, 0.854 and 1, which lie at 0, 22.5 and 45 degrees. Each
  // face covers half of the bend, and the neighbouring face covers the rest.
  for (int j = steps; j >= 1; --j) span.push_back(-inner - radius * std::tan(kPi / 4 * j / steps));
  span.push_back(-inner);
  // When the radius takes up the whole half, the flat middle is a single point and must not be
  // listed twice.
  if (inner > 1e-5f) span.push_back(inner);
  for (int j = 1; j <= steps; ++j) span.push_back(inner + radius * std::tan(kPi / 4 * j / steps));
  return span;
}

Soup Box(const ModelPart& part, Color32 colour) {
  const Vec3 half = part.size / 2.f;
  // The radius cannot exceed half of the shortest side: a box 0.2 high with corners of 0.3 gets
  // 0.1.
  const float radius = std::min({part.round, half.x, half.y, half.z});
  // Without a radius there are no steps, and each face is a single quad.
  const int steps = radius > 0 ? (part.segments ? std::max(1, part.segments / 4) : 2) : 0;
  Soup soup;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {-1.f, 1.f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const std::vector<float> us = RoundedSpan(half[u], radius, steps), vs = RoundedSpan(half[v], radius, steps);
      const auto first = static_cast<uint32_t>(soup.vertices.size());
      for (const float b : vs) {
        for (const float a : us) {
          Vec3 p(0);
          p[axis] = sign * half[axis];
          p[u] = a;
          p[v] = b;
          // The nearest point of a smaller box, inset by the radius. Going out from it by the
          // radius leaves flat faces in place and rounds edges and corners alike: with half 1 and
          // radius 0.25, the edge point (1, 1, 0) has the inner point (0.75, 0.75, 0) and ends at
          // about (0.927, 0.927, 0).
          const Vec3 inner = glm::clamp(p, -(half - radius), half - radius);
          Vec3 normal(0);
          normal[axis] = sign;
          if (radius > 0 && glm::length(p - inner) > 1e-6f) normal = glm::normalize(p - inner);
          soup.Add(radius > 0 ? inner + normal * radius : p, normal, colour);
        }
      }
      const auto row = static_cast<uint32_t>(us.size());
      for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (uint32_t i = 0; i + 1 < row; ++i) {
          const uint32_t a = first + j * row + i;
          // Both faces of an axis list their corners the same way round, so one of the two is
          // wound backwards until Orient turns it.
          soup.Quad(a, a + 1, a + row + 1, a + row);
        }
      }
    }
  }
  return soup;
}

Color32 RimColour(const Bitmap& picture, const std::vector<Vec2>& outline) {
  // The colour a little inside the edge, past the picture's own dark outline, as the side of a thick cut-out shows.
  Vec3 sum(0);
  int count = 0;
  Vec2 centre(0);
  for (const Vec2 p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  for (const Vec2 p : outline) {
    // Nine pixels from the corner towards the mean of the outline. The tiny offset keeps normalize
    // from getting a zero vector when the two coincide.
    const Vec2 q = p + glm::normalize(centre - p + Vec2(1e-4f)) * 9.f;
    const int x = std::clamp(static_cast<int>(q.x), 0, picture.width - 1);
    const int y = std::clamp(static_cast<int>(q.y), 0, picture.height - 1);
    const Color32 c = picture.At(x, y);
    // Samples that are more than half transparent would spoil the mean, as they may fall in a gap
    // of the picture.
    if (c.a < 128) continue;
    sum += Vec3(c.r, c.g, c.b);
    ++count;
  }
  // With no solid sample there is nothing to average, and the division below would be by zero.
  if (count == 0) return {200, 200, 200, 255};
  const Vec3 mean = sum / static_cast<float>(count) * 0.92f;
  return {static_cast<uint8_t>(mean.x), static_cast<uint8_t>(mean.y), static_cast<uint8_t>(mean.z), 255};
}

// A flat shape cut from a picture and given thickness: the picture printed on its faces, its sides of one colour.
Soup CutOut(const ModelPart& part, const Bitmap& picture, Color32 side, bool printed, const Where& where) {
  std::vector<Vec2> outline = TraceOutline(picture, kOutlineCorners);
  if (outline.size() < 3) throw ContentError(where, "the shape has no solid part to cut out");
  Vec2 low(kInfinity), high(-kInfinity);
  for (const Vec2 p : outline) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const float width = part.sizeGiven ? part.size.x : 1;
  // The longer side of the outline gets the wanted width and the other keeps its proportion: 100
  // by 50 pixels at width 1 become 1 by 0.5.
  const float scale = width / std::max(high.x - low.x, high.y - low.y);
  const float depth = part.depth * width;
  const Vec2 middle = (low + high) / 2.f;
  // Centres the outline and turns y over, since rows of a picture count downwards and the model's
  // y goes up.
  const auto place = [&](Vec2 p) { return Vec2(p.x - middle.x, middle.y - p.y) * scale; };
  // Measured against the whole picture, not the outline's box, because the whole picture becomes
  // the texture.
  const auto uvOf = [&](Vec2 p) { return Vec2(p.x / picture.width, 1 - p.y / picture.height); };

  Soup soup;
  const std::vector<uint32_t> fill = FillPolygon(outline);
  for (const float z : {-depth / 2, depth / 2}) {
    const auto first = static_cast<uint32_t>(soup.vertices.size());
    // The front of a model faces towards negative z.
    const bool front = z < 0;
    for (const Vec2 p : outline) {
      soup.Add(ToVec3(place(p), z), {0, 0, front ? -1.f : 1.f}, side, printed ? uvOf(p) : Vec2(0));
    }
    for (size_t t = 0; t < fill.size(); t += 3)
      soup.Triangle(first + fill[t], first + fill[t + 1], first + fill[t + 2]);
  }
  // The sides, smooth round gentle bends and sharp at corners.
  const size_t n = outline.size();
  // Placing turns y over, and with it the way round the outline runs.
  std::vector<Vec2> placed;
  for (const Vec2 p : outline) placed.push_back(place(p));
  const float placedArea = SignedArea(placed);
  const auto edgeNormal = [&](size_t i) {
    const Vec2 along = place(outline[(i + 1) % n]) - place(outline[i]);
    const Vec2 normal = glm::length(along) > 1e-6f ? glm::normalize(Vec2(along.y, -along.x)) : Vec2(1, 0);
    // The right-hand normal of an edge points outwards only when the outline runs with positive
    // area; otherwise it is turned round.
    return placedArea > 0 ? normal : -normal;
  };
  // The cosine of about 45 degrees. Edges that bend less than that share an averaged normal and
  // look round, while sharper ones keep their own.
  constexpr float kCrease = 0.7f;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Vec2 here = edgeNormal(i), before = edgeNormal((i + n - 1) % n), after = edgeNormal(j);
    const Vec2 atI = glm::dot(here, before) > kCrease ? glm::normalize(here + before) : here;
    const Vec2 atJ = glm::dot(here, after) > kCrease ? glm::normalize(here + after) : here;
    const Vec2 a = place(outline[i]), b = place(outline[j]);
    // Each side has four corners of its own, apart from those of the faces, whose normals differ.
    // Weld later joins the ones that agree at gentle bends.
    const uint32_t p = soup.Add(ToVec3(a, -depth / 2), ToVec3(atI, 0), side);
    const uint32_t q = soup.Add(ToVec3(b, -depth / 2), ToVec3(atJ, 0), side);
    const uint32_t r = soup.Add(ToVec3(b, depth / 2), ToVec3(atJ, 0), side);
    const uint32_t s = soup.Add(ToVec3(a, depth / 2), ToVec3(atI, 0), side);
    soup.Quad(p, q, r, s);
  }
  return soup;
}

Bitmap PathPicture(const ModelPart& part, const Where& where) {
  const float longest = std::max(part.box.z, part.box.w);
  // The longer side gets the full picture size, so a box 100 wide and 50 high is drawn at 128 by
  // 64.
  const int width = static_cast<int>(std::round(kPictureSize * part.box.z / longest));
  const int height = static_cast<int>(std::round(kPictureSize * part.box.w / longest));
  const std::string svg = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="{} {} {} {}"><path d="{}"/></svg>)",
      width, height, part.box.x, part.box.y, part.box.z, part.box.w, part.path);
  try {
    return RenderSvg(svg, width, height).ToBitmap();
  } catch (const std::exception& error) {
    // Passed on as a content error, so that the message names the part's place in the source.
    throw ContentError(where, fmt::format("the path cannot be drawn: {}", error.what()));
  }
}

Bitmap EmojiPicture(const ModelPart& part) {
  try {
    return RenderEmoji(part.emoji, kPictureSize).ToBitmap();
  } catch (const std::exception& error) {
    throw ContentError(part.where, error.what());
  }
}

// The part's frame in the model: its own placing, inside that of the part it is on.
Mat4 FrameOf(const ModelPart& part, const std::vector<ModelPart>& parts) {
  Mat4 frame =
      glm::translate(Mat4(1), part.at) * glm::mat4_cast(FromEuler(part.turn)) * glm::scale(Mat4(1), part.scale);
  if (part.on.empty()) return frame;
  const auto parent = std::ranges::find(parts, part.on, &ModelPart::name);
  // The parent's turn and scale apply to this part too. The name must be that of a part in the
  // list, and the chain must end at a part with no parent, which is all that stops the recursion.
  return FrameOf(*parent, parts) * frame;
}

void Transform(Soup& soup, const Mat4& frame) {
  // The inverse transpose keeps normals square to the surface under uneven scaling. It needs a
  // frame that can be inverted, so no scale may be zero.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(frame)));
  for (Vertex& vertex : soup.vertices) {
    vertex.position = MultiplyPoint(frame, vertex.position);
    vertex.normal = glm::normalize(normals * vertex.normal);
  }
}

void Mirror(Soup& soup, int axis) {
  for (Vertex& vertex : soup.vertices) {
    // Mirroring also reverses the winding of the triangles, which is left for a later Orient to
    // put right.
    vertex.position[axis] = -vertex.position[axis];
    vertex.normal[axis] = -vertex.normal[axis];
  }
}

// Every triangle turns clockwise seen from the side its corners' normals point to.
void Orient(Soup& soup) {
  for (size_t t = 0; t < soup.indices.size(); t += 3) {
    const Vertex &a = soup.vertices[soup.indices[t]], &b = soup.vertices[soup.indices[t + 1]],
                 &c = soup.vertices[soup.indices[t + 2]];
    const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // All three normals are summed so that no single corner decides, and swapping two corners
    // reverses the triangle.
    if (glm::dot(facing, a.normal + b.normal + c.normal) < 0) std::swap(soup.indices[t + 1], soup.indices[t + 2]);
  }
}

// Drops triangles with no area, which the poles of a lathe leave.
void DropSlivers(Soup& soup) {
  std::vector<uint32_t> kept;
  for (size_t t = 0; t < soup.indices.size(); t += 3) {
    const Vec3 a = soup.vertices[soup.indices[t]].position, b = soup.vertices[soup.indices[t + 1]].position,
               c = soup.vertices[soup.indices[t + 2]].position;
    // The length of the cross product is twice the area. Only indices are dropped here; the
    // corners stay in the list and still count towards the model's box.
    if (glm::length(glm::cross(b - a, c - a)) > 1e-9f)
      kept.insert(kept.end(), {soup.indices[t], soup.indices[t + 1], soup.indices[t + 2]});
  }
  soup.indices = std::move(kept);
}

Soup Flattened(const Soup& soup) {
  Soup flat;
  for (size_t t = 0; t < soup.indices.size(); t += 3) {
    Vertex a = soup.vertices[soup.indices[t]], b = soup.vertices[soup.indices[t + 1]],
           c = soup.vertices[soup.indices[t + 2]];
    const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle without area has no direction of its own and keeps the normal of its first
    // corner.
    Vec3 normal = glm::length(cross) > 1e-9f ? glm::normalize(cross) : a.normal;
    // The sign comes from the old normals, not from the winding, so the flat normal points
    // outwards either way.
    if (glm::dot(normal, a.normal + b.normal + c.normal) < 0) normal = -normal;
    a.normal = b.normal = c.normal = normal;
    // Each triangle gets three corners to itself, since neighbours no longer agree on a normal.
    flat.vertices.insert(flat.vertices.end(), {a, b, c});
    const auto first = static_cast<uint32_t>(flat.vertices.size() - 3);
    flat.Triangle(first, first + 1, first + 2);
  }
  return flat;
}

// Shares corners that agree in everything, which a flat part repeats.
void Weld(Soup& soup) {
  std::map<std::vector<float>, uint32_t> seen;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> remap(soup.vertices.size());
  for (size_t i = 0; i < soup.vertices.size(); ++i) {
    const Vertex& v = soup.vertices[i];
    // Rounding lets corners match that differ only by float error, such as the two ends of a ring.
    // Alpha is not in the key because each corner made here has 255.
    const auto q = [](float x) { return std::round(x * 1e5f) / 1e5f; };
    std::vector<float> key = {q(v.position.x),  q(v.position.y),  q(v.position.z), q(v.normal.x),
                              q(v.normal.y),    q(v.normal.z),    q(v.uv.x),       q(v.uv.y),
                              float(v.color.r), float(v.color.g), float(v.color.b)};
    // A key seen before yields the entry it already has: if corners 0 and 5 agree, both map to new
    // corner 0.
    const auto [entry, isNew] = seen.emplace(std::move(key), static_cast<uint32_t>(vertices.size()));
    if (isNew) vertices.push_back(v);
    remap[i] = entry->second;
  }
  for (uint32_t& index : soup.indices) index = remap[index];
  soup.vertices = std::move(vertices);
}

}  // namespace

std::vector<Vec3> HullPoints(const std::vector<SolidMesh::Vertex>& vertices, int most) {
  std::vector<Vec3> points;
  if (vertices.empty()) return points;
  // Directions spread evenly over the sphere; each finds the corner that lies furthest that way.
  // The six along the axes come first, so that the hull's box is the mesh's.
  std::vector<Vec3> directions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // The golden angle, about 137.5 degrees. Turning by it each time keeps directions from lining up
  // in columns.
  const float golden = kPi * (3 - std::sqrt(5.f));
  // A limit of 32 leaves 26 directions after the six axes. The limit must be at least six to hold,
  // because the axes are always tried.
  const int spread = most - static_cast<int>(directions.size());
  for (int i = 0; i < spread; ++i) {
    // Even steps in y cut the sphere into bands of equal area. With 26 directions they run from
    // about 0.96 down to -0.96, missing the poles, which the axes cover.
    const float y = 1 - 2 * (i + 0.5f) / spread, r = std::sqrt(1 - y * y);
    directions.emplace_back(r * std::cos(golden * i), y, r * std::sin(golden * i));
  }
  for (const Vec3& direction : directions) {
    const Vertex* best = &vertices.front();
    for (const Vertex& vertex : vertices) {
      if (glm::dot(vertex.position, direction) > glm::dot(best->position, direction)) best = &vertex;
    }
    // One corner is often the furthest in several directions. Exact comparison is enough, as the
    // points are copies of the same corners.
    if (std::ranges::find(points, best->position) == points.end()) points.push_back(best->position);
  }
  return points;
}

BuiltModel BuildModel(const ModelFile& model) {
  Soup all;
  std::optional<Bitmap> printed;
  for (const ModelPart& part : model.parts) {
    const Color32 colour = Bytes(part.colour);
    Soup soup;
    switch (part.shape) {
      case PartShape::Lathe: soup = Lathe(part, colour); break;
      case PartShape::Ellipsoid: soup = Ellipsoid(part, colour); break;
      case PartShape::Cylinder: soup = Cylinder(part, colour, part.taper); break;
      case PartShape::Cone: soup = Cylinder(part, colour, 0); break;
      case PartShape::Torus: soup = Torus(part, colour); break;
      case PartShape::Box: soup = Box(part, colour); break;
      case PartShape::Extrude: soup = CutOut(part, PathPicture(part, part.where), colour, false, part.where); break;
      case PartShape::Emoji: {
        // The mesh has a single texture, so there is no room for a second picture.
        if (printed) throw ContentError(part.where, "a model prints one emoji at most");
        printed = EmojiPicture(part);
        const std::vector<Vec2> outline = TraceOutline(*printed, kOutlineCorners);
        if (outline.size() < 3) throw ContentError(part.where, "the emoji has no solid part to cut out");
        // A colour written on the part wins over the one sampled from the picture.
        const Color32 side = part.colourGiven ? colour : RimColour(*printed, outline);
        soup = CutOut(part, *printed, side, true, part.where);
        if (!part.printBack) {
          for (Vertex& vertex : soup.vertices) {
            // Picks out the back face by its normal, which works only before the part is
            // transformed. Its corners lose their picture coordinates and keep the side's colour.
            if (vertex.normal.z > 0.99f) vertex = {.position = vertex.position, .normal = vertex.normal, .color = side};
          }
        }
        break;
      }
    }
    Orient(soup);
    if (part.flat.value_or(false)) soup = Flattened(soup);
    Transform(soup, FrameOf(part, model.parts));
    // Mirroring comes after placing, so it works across the model's own planes, not the part's.
    Soup copies = soup;
    for (const char axis : part.mirrors) {
      Soup mirrored = copies;
      Mirror(mirrored, axis - 'x');
      // Each axis doubles what is there so far: mirrors in x and z give four copies, including the
      // one across both.
      copies.Append(mirrored);
    }
    all.Append(copies);
  }
  DropSlivers(all);
  // Needed a second time, since mirrored copies had their winding reversed after the first.
  Orient(all);
  Weld(all);

  // Centred on its box, or standing on its origin, with its longest side as long as the model says.
  Vec3 low(kInfinity), high(-kInfinity);
  for (const Vertex& vertex : all.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  const Vec3 extent = high - low;
  // One factor for all axes keeps the proportions, and leaves the normals right as they are: a box
  // of 2 by 1 by 1 with size 1.25 is scaled by 0.625.
  const float scale = model.size / std::max({extent.x, extent.y, extent.z});
  // For a model from 0 to 2 in height the middle is 1; an origin height of -1 takes off half the
  // extent and puts the origin at 0, its bottom.
  const Vec3 origin = (low + high) / 2.f + Vec3(0, model.originHeight * extent.y / 2, 0);
  for (Vertex& vertex : all.vertices) vertex.position = (vertex.position - origin) * scale;

  // Faults of the whole model belong to no part, so they are reported at the top of the file.
  const Where first{model.file, 1};
  const int triangles = static_cast<int>(all.indices.size() / 3);
  if (triangles > kMostTriangles) {
    throw ContentError(
        first, fmt::format("the model has {} triangles, more than {}: use fewer segments", triangles, kMostTriangles));
  }
  if (all.vertices.size() > 65535) throw ContentError(first, "the model has too many corners");

  auto mesh = std::make_shared<SolidMesh>();
  mesh->vertices = std::move(all.vertices);
  mesh->indices.assign(all.indices.begin(), all.indices.end());
  mesh->Complete();
  // Taken from the mesh, because the corners have been moved out of the soup, and after scaling,
  // so the hull has the final size.
  mesh->hull = HullPoints(mesh->vertices, kMostHullPoints);
  if (printed) mesh->texture = Texture::FromBitmap(model.file->name, std::move(*printed));
  return {mesh, triangles};
}

}  // namespace velmora::pack
