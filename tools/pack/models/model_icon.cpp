/*
 * Draws a mesh into a small square picture on the CPU, without perspective. DrawIcon measures the
 * mesh as the icon's view sees it, fills its triangles into a depth buffer and a colour buffer
 * kSamples times finer than the icon, and averages each block of samples into one pixel. Shade
 * colours a sample whenever a nearer triangle claims it. Normals and heights stay in the mesh's
 * own space, which is why the lights are turned and not the mesh.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/solid_renderer.h"
#include "pack/models/model.h"

namespace velmora::pack {
namespace {

constexpr int kSamples = 4;  // To a pixel along each side.
constexpr float kMargin = 0.06f;
// Seen from the front, turned a little and from a little above. The lights turn with the view, so that the side facing
// the icon is lit as the side facing the level's camera, which looks down at a slant.
constexpr Vec3 kView{28, -24, 0};
constexpr Vec3 kLevelView{70, 0, 0};

// The game's light as the icon sees it, turned with the view.
struct IconLight {
  Vec3 keyDirection, fillDirection;
  Color keyColor, fillColor, skyColor, groundColor;
  float contactDarkness;
};

// A vector of no length has no direction, and normalizing it would give NaN; it counts as pointing
// straight down.
Vec3 Direction(Vec3 v) { return glm::length(v) > 1e-6f ? glm::normalize(v) : Vec3(0, -1, 0); }
Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// The lit shader's sums, as the game draws a thing: key, fill, sky and ground, a sheen, the darkening near the floor,
// then saturation and contrast.
Vec3 Shade(Vec3 base, Vec3 normal, float height, const IconLight& light, const IconLook& look, float contactHeight,
           Vec3 turnedUp) {
  const Vec3 n = Direction(normal);
  const Vec3 key = Direction(light.keyDirection), fill = Direction(light.fillDirection);
  const Vec3 sky = turnedUp;
  // Maps the slope from -1..1 to 0..1: a normal facing down takes the ground colour, one facing
  // sideways half of each, one facing up the sky colour.
  const Vec3 around = glm::mix(Rgb(light.groundColor), Rgb(light.skyColor), glm::dot(n, sky) * 0.5f + 0.5f);
  const Vec3 lit = around + Rgb(light.keyColor) * std::max(glm::dot(n, -key), 0.f) +
                   Rgb(light.fillColor) * std::max(glm::dot(n, -fill), 0.f);
  const Vec3 halfway = glm::normalize(-key + turnedUp + Vec3(0, 0, -0.35f));
  const Vec3 sheen = Rgb(light.keyColor) * (std::pow(std::max(glm::dot(n, halfway), 0.f), 24.f) * 0.3f);
  const float contact = glm::mix(1 - light.contactDarkness, 1.f, SmoothStep(0, 1, height / contactHeight));
  Vec3 colour = (base * lit + sheen) * contact;
  const float grey = glm::dot(colour, Vec3(0.299f, 0.587f, 0.114f));
  colour = glm::mix(Vec3(grey), colour, look.saturation);
  // Contrast pivots on 0.5: at 1.2 a value of 0.8 becomes 0.86 and 0.2 becomes 0.14. The clamp
  // below keeps the result within what DrawIcon can store in a byte.
  colour = (colour - 0.5f) * look.contrast + 0.5f;
  return glm::clamp(colour, Vec3(0), Vec3(1));
}

// Takes the nearest texel. v grows upwards and rows grow downwards, hence 1 - uv.y. The clamp
// catches u = 1, which would land one column past the end; the picture must not be empty.
Vec3 Sample(const Bitmap& picture, Vec2 uv) {
  const int x = std::clamp(static_cast<int>(uv.x * picture.width), 0, picture.width - 1);
  const int y = std::clamp(static_cast<int>((1 - uv.y) * picture.height), 0, picture.height - 1);
  const Color32 c = picture.At(x, y);
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f};
}

}  // namespace

Bitmap DrawIcon(const SolidMesh& mesh, int size, const IconLook& look, const SolidLighting& lighting) {
  const Quat view = FromEuler(kView);
  // Undoes the level's camera and applies the icon's, so that light from behind the one camera
  // comes from behind the other.
  const Quat turn = view * glm::inverse(FromEuler(kLevelView));
  const IconLight light{.keyDirection = turn * lighting.keyDirection,
                        .fillDirection = turn * lighting.fillDirection,
                        .keyColor = lighting.keyColor,
                        .fillColor = lighting.fillColor,
                        .skyColor = lighting.skyColor,
                        .groundColor = lighting.groundColor,
                        .contactDarkness = lighting.contactDarkness * 0.5f};
  const Vec3 right = view * Vec3(1, 0, 0), up = view * Vec3(0, 1, 0), forward = view * Vec3(0, 0, 1);
  const Bitmap picture = mesh.texture ? mesh.texture->ReadPixels() : Bitmap();

  Vec2 low(kInfinity), high(-kInfinity);
  float floor = kInfinity, top = -kInfinity;
  for (const SolidMesh::Vertex& v : mesh.vertices) {
    const Vec2 seen(glm::dot(v.position, right), glm::dot(v.position, up));
    low = glm::min(low, seen);
    high = glm::max(high, seen);
    floor = std::min(floor, v.position.y);
    top = std::max(top, v.position.y);
  }
  const int side = size * kSamples;
  // The longer extent sets the scale for both axes, which keeps the proportions. With size 64 and
  // a span of 2 the scale is 256 * 0.88 / 2 = 112.64 samples to a unit.
  const float span = std::max(high.x - low.x, high.y - low.y);
  const float scale = side * (1 - 2 * kMargin) / std::max(span, 1e-4f);
  const Vec2 middle = (low + high) / 2.f;
  const auto toScreen = [&](Vec3 p) {
    return Vec3((glm::dot(p, right) - middle.x) * scale + side / 2.f, (middle.y - glm::dot(p, up)) * scale + side / 2.f,
                glm::dot(p, forward));
  };

  // Infinity marks a sample that no triangle covers; the averaging below relies on it.
  std::vector<float> depth(static_cast<size_t>(side) * side, kInfinity);
  std::vector<Vec3> colour(depth.size(), Vec3(0));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const SolidMesh::Vertex* corner[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                          &mesh.vertices[mesh.indices[t + 2]]};
    Vec3 s[3];
    for (int i = 0; i < 3; ++i) s[i] = toScreen(corner[i]->position);
    // Twice the signed area. Its sign follows the winding, and dividing the edge values by it
    // cancels that sign, so triangles are drawn whichever way they wind. One seen edge-on has no
    // area to divide by and is skipped.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (std::abs(area) < 1e-9f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(x + 0.5f, y + 0.5f);
        const auto edge = [&](Vec3 a, Vec3 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        // The weights add up to 1, and a negative one means the point is outside. For corners
        // (0,0), (4,0), (0,4) the point (0.5, 0.5) gets 12/16, 2/16 and 2/16.
        const float w0 = edge(s[1], s[2]) / area, w1 = edge(s[2], s[0]) / area, w2 = edge(s[0], s[1]) / area;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        const size_t at = static_cast<size_t>(y) * side + x;
        if (z >= depth[at]) continue;
        depth[at] = z;
        const auto blend = [&](auto get) { return get(*corner[0]) * w0 + get(*corner[1]) * w1 + get(*corner[2]) * w2; };
        const Vec3 normal = blend([](const SolidMesh::Vertex& v) { return v.normal; });
        const Vec3 position = blend([](const SolidMesh::Vertex& v) { return v.position; });
        Vec3 base = blend([](const SolidMesh::Vertex& v) { return Vec3(v.color.r, v.color.g, v.color.b) / 255.f; });
        if (!picture.Empty()) {
          const Vec2 uv = blend([](const SolidMesh::Vertex& v) { return v.uv; });
          const int px = std::clamp(static_cast<int>(uv.x * picture.width), 0, picture.width - 1);
          const int py = std::clamp(static_cast<int>((1 - uv.y) * picture.height), 0, picture.height - 1);
          const float alpha = picture.At(px, py).a / 255.f;
          // The texture lies over the vertex colour, so a clear texel shows that colour and leaves
          // no hole.
          if (alpha > 0) base = glm::mix(base, Sample(picture, uv), alpha);
        }
        // The darkening reaches up 60% of the mesh's height; the minimum keeps a flat mesh from
        // dividing by zero.
        colour[at] = Shade(base, normal, position.y - floor, light, look, std::max(top - floor, 1e-3f) * 0.6f,
                           turn * Vec3(0, 1, 0));
      }
    }
  }

  Bitmap icon(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vec3 sum(0);
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const size_t at = static_cast<size_t>(y * kSamples + sy) * side + x * kSamples + sx;
          if (depth[at] == kInfinity) continue;
          sum += colour[at];
          ++covered;
        }
      }
      if (covered == 0) continue;
      // Divides by the covered samples, not by all 16, so an edge keeps its colour and only its
      // alpha fades: 4 samples of 16 give an alpha of 63.
      const Vec3 mean = sum / static_cast<float>(covered);
      icon.At(x, y) = {static_cast<uint8_t>(std::lround(mean.x * 255)), static_cast<uint8_t>(std::lround(mean.y * 255)),
                       static_cast<uint8_t>(std::lround(mean.z * 255)),
                       static_cast<uint8_t>(covered * 255 / (kSamples * kSamples))};
    }
  }
  return icon;
}

}  // namespace velmora::pack
