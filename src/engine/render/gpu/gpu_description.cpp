// What a list or a 3D pass would put on its target, told as bytes: two frames whose bytes are the same draw the same
// pixels, so that the second need not be drawn.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/shader.h"
#include "engine/render/solid_mesh.h"
#include "engine/render/solid_pass.h"
#include "engine/render/solid_renderer.h"

namespace velmora {
namespace {

template <class T>
void Told(std::string& bytes, const T& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Each of the values in turn.
template <class... T>
void ToldEach(std::string& bytes, const T&... values) {
  (Told(bytes, values), ...);
}

template <class T>
void ToldAll(std::string& bytes, std::span<const T> values) {
  Told(bytes, values.size());
  bytes.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

std::vector<DrawList::DeviceVertex>& DrawnVertices() {
  static std::vector<DrawList::DeviceVertex> vertices;
  return vertices;
}

// A shader that reads the time may draw other pixels in every frame.
bool ReadsTime(const Shader& shader) { return shader.source.find("uTime") != std::string::npos; }

// The values that place a spotlight's hole and size it.
bool IsHoleValue(std::string_view name) {
  return name == "_Center" || name == "_Radius" || name == "_Width" || name == "_Height";
}

// A spotlight reads its radius only when round and its width and height only when a rectangle, a value not given being
// naught: one that it does not read changes no pixel, as a rectangle's radius easing in as its guide opens.
bool UnreadBySpotlight(const Material& material, std::string_view name) {
  const std::span<const Vec4> useRect = material.GetVectorArray("_UseRect");
  const bool rectangle = !useRect.empty() && useRect.front().x > 0.5f;
  return rectangle ? name == "_Radius" : name == "_Width" || name == "_Height";
}

}  // namespace

bool GpuDevice::Tells(const Texture& texture) {
  if (Holds(texture)) return true;
  // A picture handed new pixels whole, as a film's next frame is, goes to the device at once when drawn.
  const bool newPixels = texture._stale && !texture._pixels.Empty() && !texture.HasFile();
  return texture._handle && !texture._handing && (!texture._stale || newPixels);
}

// A batch's picture, material, blending, clip and shapes; false where they may draw other pixels in every frame.
bool GpuDevice::TellState(const DrawList::Batch& batch, std::string& bytes, bool beforePatches, bool withoutHole) {
  const DrawList::State& state = batch.state;
  // Patches or new pixels waiting make it another picture than the one that the frame before drew, but for patches
  // beside all that the batch samples.
  const Texture& texture = *state.texture;
  if (beforePatches) {
    ToldEach(bytes, state.texture, ToldBeforePatches(texture), size_t{0}, texture._stale, texture._deviceRepeats,
             state.material);
  } else {
    ToldEach(bytes, state.texture, texture._deviceVersion, texture._patches.size(), texture._stale,
             texture._deviceRepeats, state.material);
  }
  if (state.material) {
    const Shader& shader = state.material->GetShader();
    if (ReadsTime(shader)) return false;
    Told(bytes, &shader);
    const bool spotlight = CutsOneHole(shader);
    for (const MaterialProperties::Entry& entry : state.material->Entries()) {
      if (withoutHole && IsHoleValue(entry.name)) continue;
      if (spotlight && UnreadBySpotlight(*state.material, entry.name)) continue;
      bytes += entry.name;
      ToldAll(bytes, std::span<const Vec4>(entry.values));
    }
  }
  ToldEach(bytes, state.blend, state.stencil, state.stencilLevel, state.clip, state.minified, batch.canvasToClip);
  ToldAll(bytes, std::span<const Material* const>(batch.shapeMaterials));
  ToldAll(bytes, std::span<const Vec4>(batch.shapeValues));
  return true;
}

bool GpuDevice::Describe(const DrawList& list, std::string& bytes) {
  Told(bytes, list.Width());
  Told(bytes, list.Height());
  ToldAll(bytes, list.Vertices());
  for (const DrawList::Batch& batch : list.Batches()) {
    const DrawList::State& state = batch.state;
    if (!Tells(*state.texture)) return false;
    if (!TellState(batch, bytes)) return false;
    ToldAll(bytes, std::span<const uint32_t>(batch.indices));
  }
  return true;
}

DrawList::PixelBox GpuDevice::BoxAround(std::span<const DrawList::DeviceVertex> vertices, int width, int height,
                                        const DrawList::PixelBox& clip) {
  float left = 1, bottom = 1, right = -1, top = -1;
  for (const DrawList::DeviceVertex& vertex : vertices) {
    const Vec4& at = vertex.position;
    if (at.w <= 0) return clip;
    left = std::min(left, at.x / at.w);
    right = std::max(right, at.x / at.w);
    bottom = std::min(bottom, at.y / at.w);
    top = std::max(top, at.y / at.w);
  }
  // A pixel is painted where its centre lies within a triangle: a pixel more on each side holds every one.
  const auto pixel = [](float clip, int size, int outward) {
    const float at = (std::clamp(clip, -1.f, 1.f) + 1) * 0.5f * static_cast<float>(size);
    return std::clamp(static_cast<int>(outward < 0 ? std::floor(at) : std::ceil(at)) + outward, 0, size);
  };
  const DrawList::PixelBox box{std::max(pixel(left, width, -1), clip.left),
                               std::max(pixel(bottom, height, -1), clip.bottom),
                               std::min(pixel(right, width, 1), clip.right), std::min(pixel(top, height, 1), clip.top)};
  return box.Empty() ? DrawList::PixelBox{} : box;
}

bool GpuDevice::Describe(const DrawList& list, size_t index, std::string& bytes, DrawList::PixelBox& box,
                         size_t& shapes) {
  const DrawList::Batch& batch = list.Batches()[index];
  const DrawList::State& state = batch.state;
  if (!Tells(*state.texture)) return false;
  Told(bytes, list.Width());
  Told(bytes, list.Height());
  if (!TellState(batch, bytes, SamplesOnlyWithinPatches(list, batch))) return false;
  // The vertices in the order drawn, wherever they lie in the list, with their count: a batch that gained or lost a
  // shape is drawn in the same way as before, and told from it shape by shape.
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  shapes = bytes.size();
  std::vector<DrawList::DeviceVertex>& drawn = DrawnVertices();
  drawn.clear();
  for (const uint32_t i : batch.indices) drawn.push_back(vertices[i]);
  box = BoxAround(drawn, list.Width(), list.Height(), state.clip);
  // A plain quad of one colour over the whole target is told by its colour and depth alone: where its corners lie
  // beyond the target changes no pixel, as a window's dim grows and shrinks with the window.
  if (list.BeginsPaintingAllAlike(index)) {
    for (DrawList::DeviceVertex& corner : std::span(drawn).first(6)) {
      corner.position.x = corner.position.x < 0 ? -corner.position.w : corner.position.w;
      corner.position.y = corner.position.y < 0 ? -corner.position.w : corner.position.w;
      corner.uv = corner.shape = Vec2(0);
    }
  }
  ToldAll(bytes, std::span<const DrawList::DeviceVertex>(drawn));
  return true;
}

void GpuDevice::Describe(const SolidMesh& mesh, std::string& bytes) {
  // By its own number, which no other mesh takes: one made where another lay is told as new before any frame drew it.
  Told(bytes, mesh._serial);
  Told(bytes, mesh.texture.get());
  if (mesh.texture) ToldEach(bytes, mesh.texture->_deviceVersion, Holds(*mesh.texture));
}

bool GpuDevice::DescribeHole(const DrawList& list, size_t index, std::string& bytes, DrawList::PixelBox& box) {
  const DrawList::Batch& batch = list.Batches()[index];
  const Material* material = batch.state.material;
  if (!material || !CutsOneHole(material->GetShader()) || !Tells(*batch.state.texture)) return false;
  Told(bytes, list.Width());
  Told(bytes, list.Height());
  if (!TellState(batch, bytes, SamplesOnlyWithinPatches(list, batch), /*withoutHole=*/true)) return false;
  box = HoleBox(batch, list.Width(), list.Height());
  return true;
}

DrawList::PixelBox GpuDevice::HoleBox(const DrawList::Batch& batch, int width, int height) {
  const Material& material = *batch.state.material;
  // As the shader reads them: a value not given is naught.
  const auto value = [&](std::string_view name) {
    const std::span<const Vec4> values = material.GetVectorArray(name);
    return values.empty() ? Vec4(0) : values.front();
  };
  const Vec2 half =
      value("_UseRect").x > 0.5f ? Vec2(value("_Width").x, value("_Height").x) * 0.5f : Vec2(value("_Radius").x);
  // A hole of no size is closed: the shade is whole everywhere.
  if (std::min(half.x, half.y) <= 0) return {};
  // Beyond its rim the shade covers whole; a unit more holds what rounding moves.
  const Vec2 reach = half + kHoleRim + 1.f;
  const Vec2 center = Vec2(value("_Center"));
  std::array<DrawList::DeviceVertex, 4> corners{};
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 at = center + Vec2(i & 1 ? reach.x : -reach.x, i & 2 ? reach.y : -reach.y);
    corners[i].position = batch.canvasToClip * Vec4(at, 0, 1);
  }
  return BoxAround(corners, width, height, batch.state.clip);
}

std::vector<DrawList::PixelBox> GpuDevice::HoleInside(const DrawList::Batch& batch, int width, int height) {
  const Material& material = *batch.state.material;
  const auto value = [&](std::string_view name) {
    const std::span<const Vec4> values = material.GetVectorArray(name);
    return values.empty() ? Vec4(0) : values.front();
  };
  // Only where the canvas lies square to the target, unturned and seen straight on.
  const Mat4& toClip = batch.canvasToClip;
  if (toClip[0][1] != 0 || toClip[1][0] != 0 || toClip[0][3] != 0 || toClip[1][3] != 0 || toClip[3][3] <= 0) return {};
  const bool rectangle = value("_UseRect").x > 0.5f;
  const Vec2 half = rectangle ? Vec2(value("_Width").x, value("_Height").x) * 0.5f : Vec2(value("_Radius").x);
  const float narrow = std::min(half.x, half.y);
  // The shader's corner: a round hole is all corner.
  const float corner = std::min(rectangle ? kHoleCorner : half.x, narrow);
  // Within a unit of the line where the cover begins to rise from naught, rounding may move it.
  constexpr float kMargin = 1;
  if (corner < kHoleRim + kMargin) return {};
  std::vector<Vec2> reaches;
  if (rectangle) {
    reaches = {{half.x - kHoleRim - kMargin, half.y - corner - kMargin},
               {half.x - corner - kMargin, half.y - kHoleRim - kMargin}};
  } else {
    // The square within the disc of naught cover.
    const float side = (half.x - kHoleRim - kMargin) / std::sqrt(2.f);
    reaches = {{side, side}};
  }
  const Vec2 center = Vec2(value("_Center"));
  const Vec2 size(static_cast<float>(width), static_cast<float>(height));
  // A pixel lies within where its middle does; one more in from each side holds what rounding moves.
  const auto pixel = [&](Vec2 at) {
    const Vec4 clip = toClip * Vec4(at, 0, 1);
    return (Vec2(clip) / clip.w + 1.f) * 0.5f * size;
  };
  std::vector<DrawList::PixelBox> boxes;
  for (const Vec2 reach : reaches) {
    if (reach.x <= 0 || reach.y <= 0) continue;
    const Vec2 a = pixel(center - reach), b = pixel(center + reach);
    const Vec2 low = glm::min(a, b), high = glm::max(a, b);
    const DrawList::PixelBox box{
        static_cast<int>(std::ceil(low.x - 0.5f)) + 1, static_cast<int>(std::ceil(low.y - 0.5f)) + 1,
        static_cast<int>(std::floor(high.x - 0.5f)), static_cast<int>(std::floor(high.y - 0.5f))};
    const DrawList::PixelBox clipped = Within(box, batch.state.clip);
    if (!clipped.Empty()) boxes.push_back(clipped);
  }
  return boxes;
}

bool GpuDevice::Describe(const SolidPass& pass, std::string& bytes) {
  Told(bytes, pass.worldToClip);
  Told(bytes, pass.instances.size());
  for (const SolidPass::Instance& instance : pass.instances) {
    ToldEach(bytes, instance.model, instance.tint, instance.look, instance.outline, instance.order);
  }
  for (const SolidMesh* mesh : pass.meshes) {
    Told(bytes, mesh);
    if (mesh) Describe(*mesh, bytes);
  }
  for (const SolidPass::Batch& batch : pass.batches) ToldEach(bytes, batch.mesh, batch.kind, batch.first, batch.count);
  Told(bytes, pass.lighting);
  if (const SolidLighting* light = pass.lighting) {
    ToldEach(bytes, light->keyDirection, light->keyColor, light->fillDirection, light->fillColor, light->skyColor,
             light->groundColor, light->floorHeight, light->contactHeight, light->contactDarkness,
             light->shadowDarkness);
  }
  return true;
}

}  // namespace velmora
