#include "engine/render/rendering.h"

#include <algorithm>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_order.h"
#include "engine/render/drawable.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/screen.h"
#include "engine/render/solid_pass.h"
#include "engine/text/glyph_atlas.h"

namespace velmora::Rendering {
namespace {

constexpr float kOverlayDepthRange = 10000;
constexpr Rect kWholeClipSpace{-1, -1, 2, 2};
constexpr Rect kWholeTexture{0, 0, 1, 1};

DrawStats stats;
int64_t framesDrawn = 0;

// Reused for its memory.
DrawList& SharedList() {
  static DrawList list;
  return list;
}

RenderTexture& Resized(std::unique_ptr<RenderTexture>& texture, Vec2 size, int depthBits) {
  if (!texture || texture->Size() != size) texture = std::make_unique<RenderTexture>(size.x, size.y, depthBits);
  return *texture;
}

void Submit(const DrawList& list) {
  GpuDevice::Instance().Draw(list);
  for (const DrawList::Batch& batch : list.Batches()) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(batch.indices.size() / 3);
  }
}

// The camera's solid things come first, and leave their depth for its flat ones.
void DrawSolids(const SolidPass& pass) {
  stats.drawCalls += GpuDevice::Instance().Draw(pass);
  for (const SolidPass::Batch& batch : pass.batches) stats.triangles += pass.TriangleCount(batch);
}

void ApplyEffect(const Material& effect, Vec2 size) {
  static std::unique_ptr<RenderTexture> copy;
  GpuDevice::Instance().CopyTargetTo(Resized(copy, size, 0));
  GpuDevice::Instance().Clear(Color::Clear());

  DrawList& list = SharedList();
  list.Begin(Mat4(1), size.x, size.y);
  list.SetMaterial(&effect);
  list.AddQuad(copy.get(), kWholeClipSpace, kWholeTexture, Color::White());
  Submit(list);
}

// Draws a camera whose solid things `pass` holds and whose flat things `list` holds.
void DrawCollected(RenderTexture* target, Camera& camera, const SolidPass& pass, const DrawList& list) {
  GpuDevice& device = GpuDevice::Instance();
  device.SetTarget(target);
  if (camera.Clear() == CameraClear::Color) device.Clear(camera.BackgroundColor());
  if (camera.Clear() == CameraClear::Depth) device.Clear(std::nullopt);
  DrawSolids(pass);
  Submit(list);
  camera.rendered();
  if (camera.Effect()) ApplyEffect(*camera.Effect(), Vec2(camera.PixelWidth(), camera.PixelHeight()));
  device.FinishTarget();
}

void DrawInto(RenderTexture* target, Camera& camera) {
  static SolidPass pass;
  pass.Collect(camera);
  Collect(&camera, SharedList());
  DrawCollected(target, camera, pass, SharedList());
}

void BeginFor(const Camera* camera, DrawList& list) {
  if (camera) {
    list.Begin(camera->WorldToClip(), camera->PixelWidth(), camera->PixelHeight());
  } else {
    const Vec2 size = Screen::Size();
    list.Begin(glm::orthoLH_NO(0.f, size.x, 0.f, size.y, -kOverlayDepthRange, kOverlayDepthRange), size.x, size.y);
  }
}

// Whether leaving a camera out changes nothing but what a later camera paints over.
bool MayBeLeftOut(const Camera& camera) { return !camera.Effect() && camera.rendered.Empty(); }

// What Warm was given, in turn.
struct Pairing {
  MaterialPtr material;
  std::weak_ptr<Texture> texture;
  // The device held the texture at the end of an earlier frame: the pairing is drawn in the next one.
  bool held = false;
};

std::deque<Pairing>& Warming() {
  static std::deque<Pairing> warming;
  return warming;
}

// Marks the pairings whose textures the device holds now, to be drawn in the next frame drawn: a frame that hands a
// texture over has enough to do.
void MarkHeld() {
  for (Pairing& pairing : Warming()) {
    const TexturePtr texture = pairing.texture.lock();
    pairing.held = texture && GpuDevice::Holds(*texture);
  }
}

// Draws the first pairing whose texture the device held at the end of the frame before, over the whole target as a
// picture about its size is drawn, and marks those whose textures it holds now.
void WarmOne(Vec2 size) {
  auto& warming = Warming();
  std::erase_if(warming, [](const Pairing& pairing) { return pairing.texture.expired(); });
  if (const auto due = std::ranges::find_if(warming, &Pairing::held); due != warming.end()) {
    const MaterialPtr material = std::move(due->material);
    const TexturePtr texture = due->texture.lock();
    warming.erase(due);
    DrawList& list = SharedList();
    list.Begin(Mat4(1), size.x, size.y);
    list.SetMaterial(material.get());
    list.AddQuad(texture.get(), kWholeClipSpace, kWholeTexture, Color::White());
    GpuDevice::Instance().DrawUnseen(list);
  }
  MarkHeld();
}

// What a screen showed in the last frame drawn into it, as bytes that differ whenever its pixels may, and the version
// that its texture was left at; empty when that could not be told.
struct Shown {
  std::string bytes;
  const RenderTexture* texture = nullptr;
  uint64_t version = 0;
};

Shown windowShown;
Shown textureShown;
bool drawsOnlyChanges = true;
bool windowFrameDrawn = false;

// The frame as `Shown` tells it, or nothing where a part of it cannot be told before it is drawn: a camera with an
// effect or a listener to its drawing, a picture not wholly handed over, a shader that reads the time.
std::optional<std::string> Describe(RenderTexture* screen, const std::vector<Camera*>& cameras,
                                    const std::vector<size_t>& drawn, const std::vector<SolidPass>& passes,
                                    const std::vector<DrawList>& lists, const DrawList& overlay) {
  const GpuDevice& device = GpuDevice::Instance();
  std::string bytes;
  const auto told = [&](const auto& value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  told(screen);
  told(Screen::Size());
  told(device.KeepsStillSolids());
  told(device.KeepsStillLayers());
  told(drawn.size());
  for (const size_t i : drawn) {
    const Camera& camera = *cameras[i];
    if (!MayBeLeftOut(camera)) return std::nullopt;
    told(camera.Clear());
    told(camera.BackgroundColor());
    if (!GpuDevice::Describe(passes[i], bytes) || !GpuDevice::Describe(lists[i], bytes)) return std::nullopt;
  }
  if (!GpuDevice::Describe(overlay, bytes)) return std::nullopt;
  return bytes;
}

// `screen` is null for the window. False when the frame is the one that the screen shows already, and nothing was
// drawn.
bool DrawFrame(RenderTexture* screen) {
  GpuDevice& device = GpuDevice::Instance();
  GlyphAtlas::Instance().EmptyIfCrowded();
  GlyphAtlas::Instance().MakePageAhead();
  ++framesDrawn;

  // Textures come first, because the screen may show them.
  std::vector<Camera*> cameras = Camera::All();
  for (Camera* camera : cameras) DrawCamera(*camera);
  std::erase_if(cameras, [](const Camera* camera) { return camera->TargetTexture() != nullptr; });

  // Every camera is collected before any is drawn: one whose flat things cover the screen hides those before it, and so
  // does one that wipes the screen to its colour.
  static std::vector<DrawList> lists;
  static std::vector<SolidPass> passes;
  if (lists.size() < cameras.size()) lists.resize(cameras.size());
  if (passes.size() < cameras.size()) passes.resize(cameras.size());
  size_t covering = 0;
  for (size_t i = 0; i < cameras.size(); ++i) {
    Collect(cameras[i], lists[i]);
    // Depth left by the cameras before is kept by one that clears nothing.
    const CameraClear clear = cameras[i]->Clear();
    if ((lists[i].Covered() && clear != CameraClear::Nothing) || clear == CameraClear::Color) covering = i;
  }
  std::vector<size_t> drawn;
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (i >= covering || !MayBeLeftOut(*cameras[i])) drawn.push_back(i);
  }
  for (const size_t i : drawn) passes[i].Collect(*cameras[i]);
  DrawList& overlay = SharedList();
  Collect(nullptr, overlay);

  // A frame the same as the one the screen holds is not drawn again; the ways of drawing made ahead wait for a frame
  // that is.
  Shown& shown = screen ? textureShown : windowShown;
  std::optional<std::string> described;
  if (drawsOnlyChanges && !WarmsThisFrame()) described = Describe(screen, cameras, drawn, passes, lists, overlay);
  if (described && *described == shown.bytes && shown.texture == screen &&
      (!screen || GpuDevice::Version(*screen) == shown.version)) {
    MarkHeld();
    return false;
  }

  stats = {};
  device.SetTarget(screen);
  if (drawn.empty() || cameras[drawn.front()]->Clear() != CameraClear::Color) device.Clear(Color::Black());
  for (const size_t i : drawn) DrawCollected(screen, *cameras[i], passes[i], lists[i]);
  Submit(overlay);
  // Into the screen, whose kind of target is the one that the pairing will be shown in.
  if (!Warming().empty()) WarmOne(screen ? screen->Size() : Screen::Size());
  device.EndFrame();
  shown.bytes = described ? std::move(*described) : std::string();
  shown.texture = screen;
  shown.version = screen ? GpuDevice::Version(*screen) : 0;
  return true;
}

// The whole of `source` over a rectangle of the target's clip space, averaged as it is scaled.
void DrawShrunk(RenderTexture& source, RenderTexture& target, const Rect& where) {
  DrawList& list = SharedList();
  list.Begin(Mat4(1), target.Width(), target.Height());
  list.AddQuad(&source, where, kWholeTexture, Color::White());
  Submit(list);
  GpuDevice::Instance().FinishTarget();
}

}  // namespace

Bitmap Screenshot() { return GpuDevice::Read(DrawToTexture(), true); }

bool SaveScreenshot(const std::string& path) { return Screenshot().Save(path); }

void DrawToWindow() { windowFrameDrawn = DrawFrame(nullptr); }

bool WindowFrameDrawn() { return windowFrameDrawn; }

void DrawNextFrameWhole() { windowShown = {}; }

void SetDrawsOnlyChanges(bool only) { drawsOnlyChanges = only; }

RenderTexture& DrawToTexture() {
  static std::unique_ptr<RenderTexture> screen;
  RenderTexture& target = Resized(screen, Screen::Size(), 24);
  DrawFrame(&target);
  return target;
}

void DrawCamera(Camera& camera) {
  if (const RenderTexturePtr target = camera.TargetTexture()) DrawInto(target.get(), camera);
}

void CopyTargetTo(RenderTexture& copy) { GpuDevice::Instance().CopyTargetTo(copy); }

// Drawn as a picture rather than copied: a copy that scales makes the software renderer compile a program of its own,
// which costs a tenth of a second the first time.
void Shrink(RenderTexture& source, RenderTexture& target) {
  GpuDevice& device = GpuDevice::Instance();
  device.SetTarget(&target);
  device.Clear(Color::Clear());
  DrawShrunk(source, target, kWholeClipSpace);
}

void Shrink(RenderTexture& source, RenderTexture& target, int firstRow, int rows) {
  const int height = target.Height();
  firstRow = std::clamp(firstRow, 0, height);
  rows = std::clamp(rows, 0, height - firstRow);
  if (rows == 0) return;
  GpuDevice& device = GpuDevice::Instance();
  device.SetTarget(&target);
  device.Clear(Color::Clear(), {0, height - firstRow - rows, target.Width(), height - firstRow});
  const float top = 1 - 2.f * static_cast<float>(firstRow) / static_cast<float>(height);
  const float span = 2.f * static_cast<float>(rows) / static_cast<float>(height);
  DrawShrunk(source, target, {-1, top - span, 2, span});
}

void Collect(const Camera* camera, DrawList& list) {
  BeginFor(camera, list);
  // A drawable may collect another camera into a texture while it draws: each depth keeps an order of its own.
  static std::vector<std::vector<Drawable*>> orders;
  static size_t depth = 0;
  if (orders.size() <= depth) orders.resize(depth + 1);
  std::vector<Drawable*> ordered = std::move(orders[depth]);
  InDrawingOrder(camera, ordered);
  ++depth;
  for (Drawable* drawable : ordered) {
    list.ResetState();
    EngineErrors::Contain("Drawing", [&] { drawable->Draw(list, camera); });
  }
  --depth;
  orders[depth] = std::move(ordered);
}

void DrawUnseen(Drawable& drawable, const Camera* camera, bool lettersAhead) {
  static DrawList list;
  std::optional<GlyphAtlas::AheadOfNeed> ahead;
  std::optional<GlyphAtlas::KnownOnly> known;
  if (lettersAhead) {
    ahead.emplace();
  } else {
    known.emplace();
  }
  BeginFor(camera, list);
  EngineErrors::Contain("Drawing", [&] { drawable.Draw(list, camera); });
  if (GpuDevice::IsOpen() && !list.Batches().empty()) GpuDevice::Instance().DrawUnseen(list);
}

void Prepare(Texture& texture) {
  if (GpuDevice::IsOpen()) GpuDevice::Instance().Prepare(texture);
}

bool Prepare(Texture& texture, size_t mostBytes) {
  return !GpuDevice::IsOpen() || GpuDevice::Instance().Prepare(texture, mostBytes);
}

bool Prepare(const SolidMesh& mesh) { return GpuDevice::IsOpen() && GpuDevice::Instance().Prepare(mesh); }

void Warm(MaterialPtr material, const TexturePtr& texture) {
  if (!material || !texture) return;
  // Compiled now, so that the frame that draws the pairing does nothing more.
  if (GpuDevice::IsOpen()) GpuDevice::Instance().MakeProgram(material->GetShader());
  Warming().push_back({std::move(material), texture});
}

bool WarmsThisFrame() { return std::ranges::any_of(Warming(), &Pairing::held); }

DrawStats LastFrameStats() { return stats; }

int64_t FramesDrawn() { return framesDrawn; }

}  // namespace velmora::Rendering
