#include "engine/render/rendering.h"
#include "engine/render/letter_pages.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_order.h"
#include "engine/render/drawable.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/kept_back_buffer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/solid_pass.h"
#include "engine/timing/time.h"

namespace velmora::Rendering {
namespace {

constexpr float kOverlayDepthRange = 10000;
constexpr Rect kWholeClipSpace{-1, -1, 2, 2};
constexpr Rect kWholeTexture{0, 0, 1, 1};
// The kind told of a 3D pass's instance that no batch draws.
constexpr auto kNoBatch = static_cast<SolidPass::Kind>(-1);

DrawStats stats;
int64_t framesDrawn = 0;
// Whether a camera's wipe leaves its colours out beneath an opaque picture over the whole target that its list begins
// with: set while a frame is drawn. In a frame with 3D things (`wipesBeneathThings`), the colours are still taken as
// wiped, since the things' kept picture is told from them.
bool wipesSparedBeneathCovers = false;
bool wipesBeneathThings = false;
int64_t framesLeft = 0;

// Reused for its memory.
DrawList& SharedList() {
  static DrawList list;
  return list;
}

RenderTexture& Resized(std::unique_ptr<RenderTexture>& texture, Vec2 size, int depthBits) {
  if (!texture || texture->Size() != size) texture = std::make_unique<RenderTexture>(size.x, size.y, depthBits);
  return *texture;
}

// The list's batches from `first` up to `last`.
void Submit(const DrawList& list, size_t first = 0, size_t last = std::numeric_limits<size_t>::max()) {
  last = std::min(last, list.Batches().size());
  if (first >= last) return;
  GpuDevice::Instance().Draw(list, first, last);
  for (const DrawList::Batch& batch : list.Batches().subspan(first, last - first)) {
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

  // A list of its own: the shared one holds what is laid over the whole screen, collected before the cameras are drawn.
  static DrawList list;
  list.Begin(Mat4(1), size.x, size.y);
  list.SetMaterial(&effect);
  list.AddQuad(copy.get(), kWholeClipSpace, kWholeTexture, Color::White());
  Submit(list);
}

// Draws a camera whose solid things `pass` holds and whose flat things `list` holds. Of a camera with neither an
// effect nor a listener to its drawing, only the batches from `first` up to `last` may be drawn, and its wipe and
// solid things left out with `wipes` false, where a kept picture beneath holds them.
void DrawCollected(RenderTexture* target, Camera& camera, const SolidPass& pass, const DrawList& list,
                   bool wipes = true, size_t first = 0, size_t last = std::numeric_limits<size_t>::max()) {
  GpuDevice& device = GpuDevice::Instance();
  device.SetTarget(target);
  if (wipes) {
    // Every pixel of the colours wiped beneath such a picture is painted over opaque, whatever it held.
    const bool hidden = wipesSparedBeneathCovers && list.Covered() && first == 0 && last > 0 && pass.batches.empty();
    if (camera.Clear() == CameraClear::Color && hidden && wipesBeneathThings) {
      device.ClearBeneathCover(camera.BackgroundColor());
    } else if (camera.Clear() == CameraClear::Color) {
      device.Clear(hidden ? std::nullopt : std::optional(camera.BackgroundColor()));
    }
    if (camera.Clear() == CameraClear::Depth) device.Clear(std::nullopt);
    DrawSolids(pass);
  }
  Submit(list, first, last);
  if (wipes && first == 0 && last >= list.Batches().size()) {
    camera.rendered();
    if (camera.Effect()) ApplyEffect(*camera.Effect(), Vec2(camera.PixelWidth(), camera.PixelHeight()));
  }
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

using PixelBox = DrawList::PixelBox;

// A part of a frame as bytes that differ whenever its pixels may, and the box of the screen's pixels it may paint:
// one of the whole screen for what may reach every pixel, such as a camera's wipe or its 3D things.
struct Part {
  std::string bytes;
  PixelBox box;
  bool whole = false;
  // For a batch: where the vertices that it draws begin among the bytes, after their count, and what tells their box.
  size_t shapes = 0;
  int width = 0, height = 0;
  PixelBox clip;
  // Whose part it is: -1 for the frame's own, else the list in the order drawn (the cameras', then the overlay's), and
  // for a batch its place in that list (-1 for the list's own part, its camera's wipe and 3D things).
  int list = -1;
  int batch = -1;
  // For a batch: whether it tests or writes depth, and whether it lies within a mask that batches before it raised.
  bool testsDepth = false;
  bool masked = false;
  // For a batch: whether a shape over the whole target that lets what lies beneath show through, such as a window's
  // dim, begins it.
  bool starts = false;
  // Whether it is a 3D thing or a shadow of a camera's pass, told apart from the rest of the pass.
  bool thing = false;
  // For a camera's own part: whether it leaves the colours as they are, its wipe of depth alone and no 3D things.
  bool coloursKept = false;
  // For a batch: the picture that it samples.
  const Texture* picture = nullptr;
  // For a batch: its sprites that leave every pixel outside boxes of their own as it was, each by the first of its two
  // triangles in the order drawn, with where its boxes lie among `spriteBoxes`.
  struct SpriteShown {
    size_t triangle = 0;
    size_t firstBox = 0, boxes = 0;
  };
  std::vector<SpriteShown> sprites;
  std::vector<PixelBox> spriteBoxes;
  // For a batch of the spotlight: its bytes told without its hole's place and size, and the box of the pixels whose
  // cover the hole may change.
  bool hole = false;
  std::string holeless;
  PixelBox holeBox;

  // The bytes of the vertices from `first` up to `last`.
  std::string_view Vertices(size_t first, size_t last) const {
    constexpr size_t kSize = sizeof(DrawList::DeviceVertex);
    return std::string_view(bytes).substr(shapes + sizeof(size_t) + first * kSize, (last - first) * kSize);
  }
  size_t VertexCount() const { return (bytes.size() - shapes - sizeof(size_t)) / sizeof(DrawList::DeviceVertex); }
};

// Over 3D things, the frames running over which what lies beneath a window must have changed little before a ground is
// kept beneath it, copied from the screen: each of them, drawn whole, copies a band of its rows, and the last the rest.
constexpr int kCalmFramesOverThings = 2;

// What lies still beneath the parts of a screen's frames that change, kept as a picture of plain pixels: the frame's
// first parts, while they stay as they were, drawn once into a picture of the screen's size and then shown from there
// with one copy. A picture of colours holds no depth: a frame with 3D things keeps one only beneath a window over them,
// with all of its 3D things, where nothing above tests their depth, and copied from the screen as the frame draws it.
struct Ground {
  std::unique_ptr<RenderTexture> picture;
  // The parts that it holds, from the frame's first; none while its room waits for the next ground.
  std::vector<Part> parts;
  // The frame in which it last held parts.
  int64_t heldAt = 0;
  // Over 3D things, the frames running in which one could have been raised beneath a window, while there was none.
  int calmFrames = 0;
  // Over 3D things, the rows from the top of the screen that the frames before the one that keeps it, drawn whole,
  // copied out of the screen ahead, a band a frame, and the frame's first parts that those rows hold as they now stand.
  int rowsAhead = 0;
  std::vector<Part> partsAhead;
  // In small frames, how many of the frame's first parts it could be raised to hold, and for how many frames running.
  size_t standingParts = 0;
  int standingFrames = 0;
  // In small frames, for how many frames running it was mended; and the frame that last kept it anew lower than the
  // parts that it mended in each of them.
  int mendedFrames = 0;
  int64_t loweredAt = std::numeric_limits<int64_t>::min() / 2;
  // The frame that last kept it of a new scene's first list, where nothing stood in the frame before, and the last
  // frame that found such a ground gone at once.
  int64_t guessedAt = -1;
  int64_t guessDroppedAt = std::numeric_limits<int64_t>::min() / 2;
  // Whether it was made for the window itself, or for the picture of the screen kept for it, and drawn as the window is
  // where the device can, rather than for a texture: each places a shape's pixels as its own target does.
  bool forWindow = false;
  // Whether it last held 3D things: its room then stays while frames show them.
  bool overThings = false;
  // A still shape drawn over the held sprite below and reaching its tiles, as an icon and its caption lie over a badge,
  // drawn into the picture within those tiles after the sprite, in the order drawn: frames drawn in part draw it only
  // outside them, the picture's copy bringing it within. By its first vertex, its batch and box, the bytes of its four
  // vertices, the picture that it samples and that picture's version.
  struct HeldShape {
    size_t vertex = 0;
    size_t batch = 0;
    PixelBox box;
    std::string corners;
    const Texture* texture = nullptr;
    uint64_t textureVersion = 0;
  };
  // A large sprite above the parts that it holds, still, and opaque in some whole tiles of the screen over what
  // changes beneath it, drawn into the picture within them (`DrawList::HoldTiles`): frames drawn in part draw it only
  // outside them, the picture's copy bringing it there. By its list in the order drawn, its first vertex and the bytes
  // of its four, the picture that it samples and that picture's version, the tiles, and the version that the ground's
  // picture was left at; and the shapes held over it.
  struct HeldSprite {
    size_t order = 0;
    size_t vertex = 0;
    std::string corners;
    const Texture* texture = nullptr;
    uint64_t textureVersion = 0;
    std::vector<PixelBox> tiles;
    uint64_t version = 0;
    std::vector<HeldShape> over;
  };
  std::optional<HeldSprite> held;
  // The sprite that could be held, and how many frames running it has stood as it is.
  HeldSprite mayHold;
  int mayHoldFrames = 0;
  // The shapes over the held sprite within its tiles, and how many frames running each has stood as it is.
  struct MayHoldShape {
    size_t vertex = 0;
    std::string corners;
    int frames = 0;
  };
  std::vector<MayHoldShape> mayHoldOver;
  // A box of the picture that holds more of the frame's first parts than the rest of it, all those beneath what changes
  // within the box, as the shade and the panel beneath a guide's breathing cat: frames drawn in part over the ground
  // draw there only the parts from the first that it does not hold. By the parts that it holds, the list and batch of
  // the first that it does not, the parts that the rest of the ground holds, and the version that it left the picture
  // at.
  struct RaisedBox {
    PixelBox box;
    size_t parts = 0;
    int list = -1, batch = -1;
    size_t groundParts = 0;
    uint64_t version = 0;
  };
  std::optional<RaisedBox> raised;
  // The box that could be raised so, around those of the frames running in which it could, the parts that it would
  // hold, the boxes of what changed beneath them in those frames, and for how many frames.
  RaisedBox mayRaise;
  std::vector<PixelBox> mayRaiseBeneath;
  int mayRaiseFrames = 0;
  // The last frame that let a raised box go.
  int64_t raisedLetGoAt = -1000;
};

// The backdrop that a frame's first list begins with, where its camera keeps it (`Camera::KeepsItsBackdrop`): the
// frame's parts up to that opaque picture over the whole screen, drawn once into a picture of their own, from which a
// ground kept anew or mended over the same parts starts, copied in as rows, rather than drawing them again. Two are
// kept, the one shown least lately giving its room to the next, as a screw level's camera is fitted one of a few ways.
struct KeptBackdrop {
  // The bytes of the parts that it holds, its camera's own and the backdrop's batch; empty while it holds none.
  std::string parts;
  std::unique_ptr<RenderTexture> picture;
  bool forWindow = false;
  int64_t shownAt = 0;
};
std::array<KeptBackdrop, 2> keptBackdrops;
// The last frame whose first camera kept its backdrop: the pictures go a while after, as the home follows a level.
int64_t backdropsAskedAt = 0;
// Whether the last frame placed its shapes as the window does, as a backdrop kept ahead is then drawn.
bool lastFrameAsWindow = false;

// What a screen showed in the last frame drawn into it, part by part, and the version that its texture was left at;
// empty when that could not be told.
struct Shown {
  std::vector<Part> parts;
  size_t count = 0;
  bool told = false;
  const RenderTexture* texture = nullptr;
  uint64_t version = 0;
  Ground ground;
  // Whether some of its pixels were drawn through a list's kept layer, by that frame or by one before it that the
  // frames drawn in part since left them from.
  bool throughLayer = false;
};

Shown windowShown;
Shown textureShown;
// Parts made for the frame being drawn, kept for their memory.
std::vector<Part> framePartsNow;
bool drawsOnlyChanges = true;
bool windowFrameDrawn = false;

KeptBackBuffer windowBackBuffer;
// Where the window's surface loses its picture at a swap, the window's frames are drawn into this picture of the
// screen, as the window is drawn but while it shows 3D things, in part where they may be, and each frame drawn is
// copied whole into the surface. Made only while it is needed.
std::unique_ptr<RenderTexture> windowPicture;
// The window is to be given the kept picture at the next frame, drawn or not, as what it showed may be gone.
bool windowCopyOwed = false;
// The frame count from which the screen is no longer held; none while it is not.
int screenHeldUntil = 0;
// What the window showed is gone, or to be read back, since the last frame drawn there.
bool windowShownLost = false;

Part& NextPart(std::vector<Part>& parts, size_t& count) {
  if (parts.size() <= count) parts.resize(count + 1);
  Part& part = parts[count++];
  part.bytes.clear();
  part.box = {};
  part.whole = false;
  part.shapes = 0;
  part.list = -1;
  part.batch = -1;
  part.testsDepth = false;
  part.masked = false;
  part.starts = false;
  part.thing = false;
  part.coloursKept = false;
  part.picture = nullptr;
  part.sprites.clear();
  part.spriteBoxes.clear();
  part.hole = false;
  part.holeless.clear();
  part.holeBox = {};
  return part;
}

// Notes the batch's sprites whose boxes the list knows, where a sprite's quad is drawn as it was filed.
void NoteSprites(const DrawList& list, const DrawList::Batch& batch, Part& part) {
  constexpr uint32_t kQuad[] = {0, 1, 2, 2, 3, 0};
  const std::vector<uint32_t>& indices = batch.indices;
  for (size_t i = 0; i + std::size(kQuad) <= indices.size(); i += 3) {
    const std::span<const PixelBox> boxes = list.SpriteBoxes(indices[i]);
    if (boxes.empty()) continue;
    const bool quad = std::ranges::equal(std::span(indices).subspan(i, std::size(kQuad)), kQuad,
                                         [&](uint32_t index, uint32_t step) { return index == indices[i] + step; });
    if (!quad) continue;
    part.sprites.push_back({i / 3, part.spriteBoxes.size(), boxes.size()});
    part.spriteBoxes.insert(part.spriteBoxes.end(), boxes.begin(), boxes.end());
    i += 3;
  }
}

// Whether a pass's things can be told apart, each with its box: not where some are outlined, whose swollen hulls reach
// past their boxes.
bool TellsThingsApart(const SolidPass& pass) {
  return !pass.instances.empty() && pass.meshes.size() == pass.instances.size() &&
         std::ranges::none_of(pass.batches,
                              [](const SolidPass::Batch& batch) { return batch.kind == SolidPass::Kind::Outline; });
}

// The pass but for its things, which are told apart, each with its mesh as drawn and the kind of its batch: its view
// and its light, so that things that come or go leave it as it was, even where no thing stood before, as a level's
// pile that shows at once over a board of none.
const SolidPass& WithoutThings(const SolidPass& pass) {
  static SolidPass bare;
  bare.worldToClip = pass.worldToClip;
  bare.lighting = pass.lighting;
  return bare;
}

// A camera's own part of the frame: its wipe and its 3D pass, less the things told apart from it.
bool DescribeOwn(const Camera& camera, const SolidPass& pass, std::string& bytes) {
  const auto told = [&](const auto& value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  told(camera.Clear());
  told(camera.BackgroundColor());
  return GpuDevice::Describe(TellsThingsApart(pass) ? WithoutThings(pass) : pass, bytes);
}

// The frame part by part, or false where a part of it cannot be told before it is drawn: a camera with an effect or a
// listener to its drawing, a picture not wholly handed over, a shader that reads the time. A camera's 3D pass is told
// with its own part, of the whole screen, and each of its things apart where they can be.
bool Describe(RenderTexture* screen, const std::vector<Camera*>& cameras, const std::vector<size_t>& drawn,
              const std::vector<SolidPass>& passes, const std::vector<DrawList>& lists, const DrawList& overlay,
              std::vector<Part>& parts, size_t& count) {
  const GpuDevice& device = GpuDevice::Instance();
  count = 0;
  const auto told = [](Part& part, const auto& value) {
    part.bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  const auto describeList = [&](const DrawList& list, int order) {
    for (size_t batch = 0; batch < list.Batches().size(); ++batch) {
      Part& part = NextPart(parts, count);
      if (!GpuDevice::Describe(list, batch, part.bytes, part.box, part.shapes)) return false;
      const DrawList::State& state = list.Batches()[batch].state;
      part.width = list.Width();
      part.height = list.Height();
      part.clip = state.clip;
      part.list = order;
      part.batch = static_cast<int>(batch);
      part.testsDepth = state.material && state.material->GetShader().depthTest;
      part.picture = state.texture;
      part.masked = state.stencilLevel > 0 || state.stencil == DrawList::StencilUse::Test ||
                    state.stencil == DrawList::StencilUse::Lower;
      part.starts =
          std::ranges::any_of(list.Starts(), [&](const DrawList::Start& start) { return start.batch == batch; });
      NoteSprites(list, list.Batches()[batch], part);
      if (GpuDevice::DescribeHole(list, batch, part.holeless, part.holeBox)) {
        part.hole = true;
        part.holeless.append(part.bytes, part.shapes);
        part.holeBox = Within(part.holeBox, part.box);
      }
    }
    return true;
  };
  // Each thing and shadow apart, with the box of the pixels that it may cover, so that a frame in which a few of them
  // move is drawn within their boxes, old and new, the rest of the pass drawn afresh there.
  const Vec2 size = screen ? screen->Size() : Screen::Size();
  const auto describeThings = [&](const SolidPass& pass, int order) {
    const SolidMesh* boundsOf = nullptr;
    Vec3 low(0), high(0);
    auto batch = pass.batches.begin();
    for (size_t slot = 0; slot < pass.instances.size(); ++slot) {
      const SolidPass::Instance& instance = pass.instances[slot];
      const SolidMesh* mesh = pass.meshes[slot];
      while (batch != pass.batches.end() && static_cast<int>(slot) >= batch->first + batch->count) ++batch;
      Part& part = NextPart(parts, count);
      part.thing = true;
      part.list = order;
      told(part, batch != pass.batches.end() && static_cast<int>(slot) >= batch->first ? batch->kind : kNoBatch);
      told(part, instance.model);
      told(part, instance.tint);
      told(part, instance.look);
      told(part, instance.outline);
      told(part, instance.order);
      told(part, mesh);
      if (!mesh) {
        part.box = BoxOf(pass.worldToClip, {}, [](size_t) { return false; }, {}, std::span(&instance, 1), size);
        continue;
      }
      GpuDevice::Describe(*mesh, part.bytes);
      // The instances come grouped by mesh.
      if (mesh != boundsOf) {
        boundsOf = mesh;
        low = Vec3(std::numeric_limits<float>::max());
        high = Vec3(std::numeric_limits<float>::lowest());
        for (const SolidMesh::Vertex& vertex : mesh->vertices) {
          low = glm::min(low, vertex.position);
          high = glm::max(high, vertex.position);
        }
      }
      ScreenBox box(size);
      const Mat4 toClip = pass.worldToClip * instance.model;
      for (int corner = 0; corner < 8; ++corner) {
        box.Take(toClip, {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
      }
      part.box = box.Box();
    }
  };
  Part& head = NextPart(parts, count);
  head.whole = true;
  told(head, screen);
  told(head, Screen::Size());
  told(head, device.KeepsStillSolids());
  told(head, device.KeepsStillLayers());
  told(head, drawn.size());
  for (size_t order = 0; order < drawn.size(); ++order) {
    const size_t i = drawn[order];
    const Camera& camera = *cameras[i];
    if (!MayBeLeftOut(camera)) return false;
    Part& own = NextPart(parts, count);
    own.whole = true;
    own.list = static_cast<int>(order);
    const SolidPass& pass = passes[i];
    if (!DescribeOwn(camera, pass, own.bytes)) return false;
    own.coloursKept = camera.Clear() != CameraClear::Color && pass.batches.empty();
    if (TellsThingsApart(pass)) describeThings(pass, static_cast<int>(order));
    if (!describeList(lists[i], static_cast<int>(order))) return false;
  }
  Part& overlayOwn = NextPart(parts, count);
  overlayOwn.whole = true;
  overlayOwn.list = static_cast<int>(drawn.size());
  return describeList(overlay, static_cast<int>(drawn.size()));
}

// Joins boxes whose box around both holds few pixels that neither holds, and then the cheapest pairs, until a few are
// left: each box draws every list again, within it.
void Join(std::vector<PixelBox>& boxes, int64_t screenPixels) {
  constexpr size_t kMostBoxes = 4;
  std::erase_if(boxes, [](const PixelBox& box) { return box.Empty(); });
  // A sprite that breathes in place gives the same boxes, or nearly, where it was and where it is: those within
  // another add no pixel, and left in they would pass the count below, as a guide's cat and arrow over a pulsing
  // button's did, and join boxes far apart over a still room.
  constexpr size_t kMostLookedOver = 512;
  DropThoseWithin(boxes, kMostLookedOver);
  // Beyond so many, one box around them all. A care home's breathing creature beneath a guide's shade, with the cat,
  // its paw and the arrow over it and the Play button pulsing, tells up to some 60 in a frame: at 48, one box of 40 %
  // of the screen took the place of three of some 22 % in one frame of seven.
  constexpr size_t kMostWeighed = 72;
  if (boxes.size() > kMostWeighed) {
    PixelBox all;
    for (const PixelBox& box : boxes) all = Around(all, box);
    boxes.assign(1, all);
  }
  // Still pixels of a twenty-fifth of the screen, some 40,000 on a phone's, cost less than drawing every list again.
  constexpr int64_t kScreenPerBox = 25;
  JoinCheapest(boxes, kMostBoxes, screenPixels / kScreenPerBox);
}

// A batch's picture, material, blending and clip, as told before its shapes: two batches alike in these draw their
// shapes the same way.
std::string_view DrawnAlike(const Part& part) { return std::string_view(part.bytes).substr(0, part.shapes); }

// The boxes around the triangles of a batch that differ from those of the same batch in the frame before, where both
// are drawn in the same way: those that stayed the same at the start and at the end are left out, and where as many
// lie between, each is told from the one in its place; where a shape came or went, the rest is walked in step. A run of
// triangles that differ takes one box, old and new.
void ChangedShapes(const Part& now, const Part& before, std::vector<PixelBox>& boxes) {
  constexpr size_t kCorners = 3;
  const auto triangle = [](const Part& part, size_t i) { return part.Vertices(i * kCorners, (i + 1) * kCorners); };
  size_t first = 0, last = now.VertexCount() / kCorners;
  size_t firstBefore = 0, lastBefore = before.VertexCount() / kCorners;
  while (first < last && firstBefore < lastBefore && triangle(now, first) == triangle(before, firstBefore)) {
    ++first;
    ++firstBefore;
  }
  while (first < last && firstBefore < lastBefore && triangle(now, last - 1) == triangle(before, lastBefore - 1)) {
    --last;
    --lastBefore;
  }
  static std::vector<DrawList::DeviceVertex> corners;
  const auto box = [](const Part& part, size_t from, size_t to) {
    const std::string_view bytes = part.Vertices(from * kCorners, to * kCorners);
    corners.resize(bytes.size() / sizeof(DrawList::DeviceVertex));
    std::memcpy(corners.data(), bytes.data(), bytes.size());
    return GpuDevice::BoxAround(corners, part.width, part.height, part.clip);
  };
  // The triangles from `from` up to `to`: a sprite whose boxes are known by those, the rest by the box around them.
  const auto take = [&](const Part& part, size_t from, size_t to) {
    auto sprite = std::ranges::lower_bound(part.sprites, from, {},
                                           [](const Part::SpriteShown& shown) { return shown.triangle + 1; });
    size_t rest = from;
    for (; sprite != part.sprites.end() && sprite->triangle < to; ++sprite) {
      if (rest < sprite->triangle) boxes.push_back(box(part, rest, sprite->triangle));
      const auto own = std::span(part.spriteBoxes).subspan(sprite->firstBox, sprite->boxes);
      boxes.insert(boxes.end(), own.begin(), own.end());
      rest = std::max(rest, sprite->triangle + 2);
    }
    if (rest < to) boxes.push_back(box(part, rest, to));
  };
  if (last - first != lastBefore - firstBefore) {
    // Walked together: a run of triangles that came or went, found within a few ahead on either side, passes by, and
    // those that differ where neither did make a run of their own, old and new.
    constexpr size_t kMostPassed = 24;
    size_t i = first, j = firstBefore, runFrom = first, runFromBefore = firstBefore;
    const auto endRun = [&] {
      if (runFrom < i) take(now, runFrom, i);
      if (runFromBefore < j) take(before, runFromBefore, j);
    };
    while (i < last && j < lastBefore) {
      if (triangle(now, i) == triangle(before, j)) {
        endRun();
        runFrom = ++i;
        runFromBefore = ++j;
        continue;
      }
      size_t came = 0, went = 0;
      for (size_t k = 1; k <= kMostPassed && came == 0 && went == 0; ++k) {
        if (j + k < lastBefore && triangle(now, i) == triangle(before, j + k)) {
          went = k;
        } else if (i + k < last && triangle(now, i + k) == triangle(before, j)) {
          came = k;
        }
      }
      if (came == 0 && went == 0) {
        ++i;
        ++j;
        continue;
      }
      endRun();
      if (came > 0) take(now, i, i + came);
      if (went > 0) take(before, j, j + went);
      runFrom = i += came;
      runFromBefore = j += went;
    }
    i = last;
    j = lastBefore;
    endRun();
    return;
  }
  const size_t offset = firstBefore - first;
  for (size_t i = first; i < last;) {
    if (triangle(now, i) == triangle(before, i + offset)) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < last && triangle(now, end) != triangle(before, end + offset)) ++end;
    take(now, i, end);
    take(before, i + offset, end + offset);
    i = end;
  }
}

// The boxes where the frame differs from the one shown, none when it is the same, or nothing when it differs in what
// reaches the whole screen. Each part of the whole screen begins a run of a list's batches, told from the same run of
// the frame before: where the two walked together differ, the boxes of both, old and new, are where it changed, and a
// pixel outside them is painted by the same batches in the same order. The boxes come in the order drawn, and
// `reached` gives for each of the frame's parts drawn as one of the frame before (the same, or told from it shape by
// shape) how many of them lie beneath it, those of the parts before it, and `paired` that part of the frame before;
// -1 for a part that came.
std::optional<std::vector<PixelBox>> Changed(const std::vector<Part>& now, size_t count, const Shown& shown,
                                             std::vector<int>& reached, std::vector<int>& paired) {
  std::vector<PixelBox> boxes;
  const std::vector<Part>& before = shown.parts;
  reached.assign(count, -1);
  paired.assign(count, -1);
  const auto reach = [&](size_t from, size_t to, size_t fromBefore) {
    for (size_t i = from; i < to; ++i) {
      reached[i] = static_cast<int>(boxes.size());
      paired[i] = static_cast<int>(fromBefore + i - from);
    }
  };
  const auto runEnd = [](const std::vector<Part>& parts, size_t from, size_t end) {
    while (from < end && !parts[from].whole) ++from;
    return from;
  };
  for (size_t i = 0, j = 0; i < count || j < shown.count;) {
    if (i >= count || j >= shown.count || !now[i].whole || !before[j].whole || now[i].bytes != before[j].bytes) {
      return std::nullopt;
    }
    reach(i, i + 1, j);
    size_t first = i + 1, last = runEnd(now, first, count);
    size_t firstBefore = j + 1, lastBefore = runEnd(before, firstBefore, shown.count);
    const size_t runEnds = last;
    i = last;
    j = lastBefore;
    while (first < last && firstBefore < lastBefore && now[first].bytes == before[firstBefore].bytes) {
      reach(first, first + 1, firstBefore);
      ++first;
      ++firstBefore;
    }
    while (first < last && firstBefore < lastBefore && now[last - 1].bytes == before[lastBefore - 1].bytes) {
      --last;
      --lastBefore;
    }
    const size_t sameFrom = last, sameFromBefore = lastBefore;
    // Walked together, a batch that came or went passed by, and one that changed told shape by shape where it is drawn
    // the same way as the one in its place.
    const auto same = [&](size_t a, size_t b) { return now[a].bytes == before[b].bytes; };
    const auto alike = [&](size_t a, size_t b) {
      return !now[a].thing && !before[b].thing && DrawnAlike(now[a]) == DrawnAlike(before[b]);
    };
    // A shade whose hole alone moved or changed size, as a guide's spotlight settles on what it shows, changed only
    // within the hole's boxes, old and new.
    const auto holeAlone = [&](size_t a, size_t b) {
      return now[a].hole && before[b].hole && now[a].holeless == before[b].holeless;
    };
    constexpr size_t kMostPassed = 4;
    while (first < last || firstBefore < lastBefore) {
      if (first == last || firstBefore == lastBefore) {
        boxes.push_back(first == last ? before[firstBefore++].box : now[first++].box);
      } else if (same(first, firstBefore)) {
        reach(first, first + 1, firstBefore);
        ++first;
        ++firstBefore;
      } else if (holeAlone(first, firstBefore)) {
        reach(first, first + 1, firstBefore);
        boxes.push_back(now[first++].holeBox);
        boxes.push_back(before[firstBefore++].holeBox);
      } else if (firstBefore + 1 < lastBefore && same(first, firstBefore + 1)) {
        boxes.push_back(before[firstBefore++].box);
      } else if (first + 1 < last && same(first + 1, firstBefore)) {
        boxes.push_back(now[first++].box);
      } else if (alike(first, firstBefore)) {
        reach(first, first + 1, firstBefore);
        ChangedShapes(now[first++], before[firstBefore++], boxes);
      } else {
        // Batches drawn another way: the nearest pair ahead that is drawn alike takes the walk up again, and those
        // passed by, which came or went, take their boxes.
        size_t came = 1, went = 1;
        bool found = false;
        for (size_t passed = 1; passed <= 2 * kMostPassed && !found; ++passed) {
          for (size_t a = passed > kMostPassed ? passed - kMostPassed : 0; a <= std::min(passed, kMostPassed); ++a) {
            if (first + a < last && firstBefore + passed - a < lastBefore &&
                alike(first + a, firstBefore + passed - a)) {
              came = a;
              went = passed - a;
              found = true;
              break;
            }
          }
        }
        for (; came > 0; --came) boxes.push_back(now[first++].box);
        for (; went > 0; --went) boxes.push_back(before[firstBefore++].box);
      }
    }
    // Those at the run's end that are as they were lie over all that changed in it.
    reach(sameFrom, runEnds, sameFromBefore);
  }
  return boxes;
}

// Boxes as a note tells them, each from its bottom left to its top right.
std::string NotedBoxes(std::span<const PixelBox> boxes) {
  std::string told;
  for (const PixelBox& box : boxes) {
    told += fmt::format("{}({}, {})-({}, {})", told.empty() ? "" : " ", box.left, box.bottom, box.right, box.top);
  }
  return told;
}

// Leaves out of the frame's boxes, joined, the pixels that a shape painting them over opaque hides, where it is drawn
// as in the frame before and all that changed there lies beneath it, as a guide's panel lies over a creature that
// breathes: such a pixel shows that shape and what lies over it, as it did. `told` holds the boxes in the order that
// Changed gave them, `reached` how many of them lie beneath each part, and `listOf` each list in the order drawn. A
// box is cut only where it spares a fiftieth of the screen for each box that it adds, as each draws every list again,
// but for the pieces within another box: pixels that the tiles of a sprite held in the ground (`held`) bring already,
// as the screw home's badge does over its turning rays, spare next to nothing.
template <typename ListOf>
void LeaveHidden(std::vector<PixelBox>& boxes, const std::vector<PixelBox>& told, const std::vector<int>& reached,
                 const std::vector<Part>& parts, size_t count, size_t lists, const ListOf& listOf,
                 std::span<const PixelBox> held, int64_t screenPixels) {
  constexpr int64_t kScreenPerBoxAdded = 50;
  bool cut = false;
  for (size_t order = 0; order <= lists; ++order) {
    for (const DrawList::OpaqueBox& opaque : listOf(order).OpaqueBoxes()) {
      const auto end = parts.begin() + static_cast<ptrdiff_t>(count);
      const auto part = std::find_if(parts.begin(), end, [&](const Part& part) {
        return part.list == static_cast<int>(order) && part.batch == static_cast<int>(opaque.batch);
      });
      if (part == end || part->masked || part->testsDepth) continue;
      const int beneath = reached[static_cast<size_t>(part - parts.begin())];
      if (beneath < 0) continue;
      const std::span<const PixelBox> over = std::span(told).subspan(static_cast<size_t>(beneath));
      for (size_t i = 0; i < boxes.size();) {
        const PixelBox hidden = Unreached(Within(boxes[i], opaque.box), over);
        const std::vector<PixelBox> pieces = Outside(boxes[i], hidden);
        const auto withinAnother = [&](const PixelBox& piece) {
          for (size_t other = 0; other < boxes.size(); ++other) {
            if (other != i && Within(piece, boxes[other]) == piece) return true;
          }
          return false;
        };
        const int64_t added = static_cast<int64_t>(std::ranges::count_if(pieces, std::not_fn(withinAnother))) - 1;
        int64_t spared = Area(hidden);
        for (const PixelBox& tile : held) spared -= Area(Within(tile, hidden));
        if (hidden.Empty() || spared * kScreenPerBoxAdded < screenPixels * added) {
          ++i;
          continue;
        }
        if (FrameNotes::Listening()) {
          FrameNotes::Note("cut around the opaque shape of list {} batch {} at {}: {} into {}", order, opaque.batch,
                           NotedBoxes(std::span(&opaque.box, 1)), NotedBoxes(std::span(&boxes[i], 1)),
                           NotedBoxes(pieces));
        }
        boxes.erase(boxes.begin() + static_cast<ptrdiff_t>(i));
        boxes.insert(boxes.end(), pieces.begin(), pieces.end());
        cut = true;
      }
    }
  }
  // A piece that lies within another box, as a sliver beside what changed over the shape, adds nothing.
  constexpr size_t kMostLookedOver = 512;
  if (cut) DropThoseWithin(boxes, kMostLookedOver);
}

// Whether the ground holds the frame's first parts as they are, with a part over them.
bool Holds(const Ground& ground, const std::vector<Part>& parts, size_t count, Vec2 size) {
  if (!ground.picture || ground.picture->Size() != size || ground.parts.empty() || ground.parts.size() >= count) {
    return false;
  }
  for (size_t i = 0; i < ground.parts.size(); ++i) {
    if (ground.parts[i].bytes != parts[i].bytes) return false;
  }
  return true;
}

// How many of the frame's first parts a ground kept anew would hold: those that the frame before drew as well, up to
// the last that can be drawn over a picture of colours alone (none within a mask raised beneath it, and none beneath it
// that leaves depth), where they paint the screen at least once over; else none.
size_t StillBeneath(const std::vector<Part>& parts, size_t count, const Shown& shown, int64_t screenPixels) {
  size_t cut = 0;
  int64_t painted = 0, paintedBeneathCut = 0;
  for (size_t i = 0; i < count && i < shown.count; ++i) {
    const Part& part = parts[i];
    if (i > 0 && !part.masked) {
      cut = i;
      paintedBeneathCut = painted;
    }
    if (part.testsDepth || part.bytes != shown.parts[i].bytes) break;
    if (part.batch >= 0) painted += Area(part.box);
  }
  return paintedBeneathCut >= screenPixels ? cut : 0;
}

// How many of the frame's first parts a ground kept anew of `held` of them holds in a frame that draws the whole screen
// again, as a scene's first frames do: with the rest of the list that its last part lies in, which that frame draws
// over it in any case, up to the last part that can be drawn over a picture of colours alone and before any shape over
// the whole screen that lets what lies beneath show through, such as a window's dim. So a level's board that has just
// come over its backdrop is kept with it, and the frames after show it from there, mending what moves in it, rather
// than drawing it again over a ground of the backdrop alone.
size_t WithRestOfItsList(const std::vector<Part>& parts, size_t count, size_t held) {
  if (held == 0 || held >= count || parts[held - 1].list < 0) return held;
  const int list = parts[held - 1].list;
  size_t cut = held;
  for (size_t i = held; i < count; ++i) {
    const Part& part = parts[i];
    const bool within = part.list == list && part.batch >= 0;
    if (!part.masked && i > held) cut = i;
    if (!within || part.testsDepth || part.starts || part.thing) break;
  }
  return cut;
}

// How many of the frame's first parts a ground kept anew in a frame drawn whole holds where none stood in the frame
// before, as in a scene's first frame: the first list's, the world beneath the interface, that the frame draws in any
// case, where they paint the screen at least once over and some of them sample a picture that the frame before did
// not, a new scene rather than the one before seen through a camera that moves; else none. The frames after
// mend what changes of it and show the rest from there, rather than draw it again into a ground kept anew.
size_t FirstListBeneath(const std::vector<Part>& parts, size_t count, const Shown& shown, int64_t screenPixels) {
  const auto first = std::ranges::find_if(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(count),
                                          [](const Part& part) { return part.batch >= 0; });
  const auto held = static_cast<size_t>(first - parts.begin()) + 1;
  if (held >= count || first->testsDepth || first->thing) return 0;
  const size_t cut = WithRestOfItsList(parts, count, held);
  if (cut >= count || parts[cut].masked) return 0;
  int64_t painted = 0;
  for (size_t i = 0; i < cut; ++i) {
    if (parts[i].batch >= 0) painted += Area(parts[i].box);
  }
  if (painted < screenPixels) return 0;
  std::set<const Texture*> drawnBefore;
  for (size_t j = 0; j < shown.count; ++j) {
    if (shown.parts[j].batch >= 0) drawnBefore.insert(shown.parts[j].picture);
  }
  const bool anew = std::any_of(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(cut), [&](const Part& part) {
    return part.batch >= 0 && !drawnBefore.contains(part.picture);
  });
  return anew ? cut : 0;
}

// Adds the boxes within which a part differs from the one in its place before: none where it is the same, a batch drawn
// the same way told shape by shape. False where the two are not parts of the same kind in the same place.
bool PartChanged(const Part& now, const Part& was, std::vector<PixelBox>& boxes) {
  if (now.bytes == was.bytes) return true;
  if (now.thing && was.thing && now.list == was.list) {
    boxes.push_back(now.box);
    boxes.push_back(was.box);
    return true;
  }
  if (now.whole || was.whole || now.thing || was.thing || now.list != was.list || now.batch != was.batch ||
      now.masked != was.masked) {
    return false;
  }
  if (now.shapes == was.shapes &&
      std::string_view(now.bytes).substr(0, now.shapes) == std::string_view(was.bytes).substr(0, was.shapes)) {
    ChangedShapes(now, was, boxes);
  } else {
    boxes.push_back(now.box);
    boxes.push_back(was.box);
  }
  return true;
}

// What drawing the ground again within some boxes makes of it: the frame's first parts, so many of them.
struct GroundMend {
  std::vector<PixelBox> boxes;
  size_t held = 0;
};

// The boxes within which the frame's first parts differ from `was`, those that a ground's picture holds, walked beside
// them as a frame is beside the one before: a batch that came or went passes by, and one in its place is told shape by
// shape. Nothing where they do not walk together, where one that it would hold tests depth, or where the part over
// them lies within a mask raised beneath it.
std::optional<GroundMend> GroundWalked(const std::vector<Part>& was, const std::vector<Part>& parts, size_t count) {
  if (was.empty()) return std::nullopt;
  GroundMend mend;
  size_t i = 0, j = 0;
  while (j < was.size()) {
    if (i >= count || parts[i].testsDepth) return std::nullopt;
    const Part& now = parts[i];
    const Part& then = was[j];
    // A 3D thing that moved in its place, as the things of a won level do beneath the window fading in over them, is
    // drawn again within its boxes, old and new; one that came or went is not walked past.
    if (now.thing || then.thing) {
      if (!now.thing || !then.thing || now.list != then.list) return std::nullopt;
      if (now.bytes != then.bytes) {
        mend.boxes.push_back(then.box);
        mend.boxes.push_back(now.box);
      }
      ++i;
      ++j;
      continue;
    }
    if (now.bytes == then.bytes) {
      ++i;
      ++j;
    } else if (now.whole != then.whole) {
      // A batch went before a list's own part, or came.
      mend.boxes.push_back(now.whole ? then.box : now.box);
      ++(now.whole ? j : i);
    } else if (now.starts != then.starts) {
      // A shape over the whole screen that lets what lies beneath show through, such as a window's dim, stands where a
      // batch beneath it went or came: the batch passes by, rather than the dim being told from it over the whole
      // screen, as where the batches of a level's bar beneath a still window change places and the last of them goes.
      mend.boxes.push_back(now.starts ? then.box : now.box);
      ++(now.starts ? j : i);
    } else if (now.whole || now.list != then.list || now.masked != then.masked) {
      return std::nullopt;
    } else if (j + 1 < was.size() && now.bytes == was[j + 1].bytes) {
      mend.boxes.push_back(then.box);
      ++j;
    } else if (i + 1 < count && parts[i + 1].bytes == then.bytes) {
      mend.boxes.push_back(now.box);
      ++i;
    } else {
      Part same = then;
      same.batch = now.batch;
      if (!PartChanged(now, same, mend.boxes)) return std::nullopt;
      ++i;
      ++j;
    }
  }
  if (i >= count || parts[i].masked) return std::nullopt;
  mend.held = i;
  return mend;
}

// The same of a ground's picture, which must be of the screen's size.
std::optional<GroundMend> GroundChanged(const std::vector<Part>& was, const RenderTexture* picture,
                                        const std::vector<Part>& parts, size_t count, Vec2 size) {
  if (!picture || picture->Size() != size) return std::nullopt;
  return GroundWalked(was, parts, count);
}

// The parts of the frame that a screen shows, as a ground would hold them: all of them but the overlay's own part where
// it ends them, which paints nothing. Empty where the frame could not be told.
std::vector<Part> ShownAsGround(const Shown& shown) {
  std::vector<Part> was(shown.parts.begin(), shown.parts.begin() + static_cast<ptrdiff_t>(shown.count));
  if (!was.empty() && was.back().whole && was.back().batch < 0 && was.back().bytes.empty()) was.pop_back();
  return was;
}

// How many of the frame's first parts a ground would hold where what changed among them since the frame before, within
// at most `mostMended` pixels, is drawn again within its boxes: up to the last shape over the whole screen that lets
// them show through, such as a window's dim, that can be drawn over a picture of colours alone, where they paint the
// screen at least once over; else none.
size_t MendableBeneath(const std::vector<Part>& parts, size_t count, const Shown& shown, int64_t screenPixels,
                       int64_t mostMended) {
  size_t cut = 0;
  int64_t painted = 0, changed = 0;
  std::vector<PixelBox> boxes, things;
  for (size_t i = 0; i < count && i < shown.count; ++i) {
    const Part& part = parts[i];
    if (i > 0 && part.starts && !part.masked && painted >= screenPixels) cut = i;
    boxes.clear();
    if (part.testsDepth || !PartChanged(part, shown.parts[i], boxes)) break;
    // A moved thing's boxes, old and new, overlap each other and its shadow's: they are counted joined.
    if (part.thing) {
      things.insert(things.end(), boxes.begin(), boxes.end());
      JoinOverlapping(things);
    } else {
      changed += Area(boxes);
    }
    if (changed + Area(things) > mostMended) break;
    if (part.batch >= 0) painted += Area(part.box);
  }
  return cut;
}

// The pixels that the batches among the frame's parts from `from` up to `to` paint within the boxes, by their boxes.
int64_t PaintedWithin(const std::vector<Part>& parts, size_t from, size_t to, std::span<const PixelBox> boxes) {
  int64_t painted = 0;
  for (size_t i = from; i < to; ++i) {
    if (parts[i].batch < 0) continue;
    for (const PixelBox& box : boxes) painted += Area(Within(parts[i].box, box));
  }
  return painted;
}

// A shape of a list's batch that paints a box of the screen over opaque.
struct Hiding {
  size_t order = 0;
  size_t batch = 0;
  PixelBox box;
};

// Of the shapes above the ground that paint a box of the screen over opaque, the one of the largest box, where what
// comes from its batch on neither tests depth, nor is a 3D thing or pass, nor lies within a mask, which might have been
// raised beneath it; else none. `held` gives the batches of each list in the order drawn that the ground holds, -1 for
// none, `listOf` each list and `solid` whether a list's camera has 3D things.
template <typename ListOf, typename Solid>
std::optional<Hiding> HidingAbove(const std::vector<Part>& parts, size_t count, size_t lists,
                                  const std::vector<int>& held, const ListOf& listOf, const Solid& solid) {
  std::optional<Hiding> best;
  for (size_t order = 0; order <= lists; ++order) {
    for (const DrawList::OpaqueBox& opaque : listOf(order).OpaqueBoxes()) {
      if (held[order] >= 0 && opaque.batch < static_cast<size_t>(held[order])) continue;
      if (!best || Area(opaque.box) > Area(best->box)) best = Hiding{order, opaque.batch, opaque.box};
    }
  }
  if (!best) return std::nullopt;
  const auto from =
      std::ranges::find_if(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(count), [&](const Part& part) {
        return part.list == static_cast<int>(best->order) && part.batch == static_cast<int>(best->batch);
      });
  if (from == parts.begin() + static_cast<ptrdiff_t>(count)) return std::nullopt;
  const bool plain = std::all_of(from, parts.begin() + static_cast<ptrdiff_t>(count), [&](const Part& part) {
    const bool solidOwn = part.batch < 0 && part.list >= 0 && solid(static_cast<size_t>(part.list));
    return !part.testsDepth && !part.thing && !part.masked && !solidOwn;
  });
  return plain ? best : std::nullopt;
}

// The bytes of the four vertices of a sprite's quad from `vertex` on; empty where the list has no such four.
std::string CornerBytes(const DrawList& list, size_t vertex) {
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  if (vertex + 4 > vertices.size()) return {};
  return {reinterpret_cast<const char*>(vertices.data() + vertex), 4 * sizeof(DrawList::DeviceVertex)};
}

// Whether those bytes are `corners`.
bool SameCorners(const DrawList& list, size_t vertex, const std::string& corners) {
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  if (vertex + 4 > vertices.size()) return corners.empty();
  return corners.size() == 4 * sizeof(DrawList::DeviceVertex) &&
         std::memcmp(vertices.data() + vertex, corners.data(), corners.size()) == 0;
}

// The list, in the order drawn, that the first shapes drawn over a ground holding `held` of each list's batches lie
// in: the first one that it does not hold whole, where it holds some of it; none where there is no such list.
template <typename ListOf>
std::optional<size_t> ListOverGround(const std::vector<int>& held, const ListOf& listOf) {
  for (size_t order = 0; order < held.size(); ++order) {
    if (held[order] >= 0 && static_cast<size_t>(held[order]) == listOf(order).Batches().size()) continue;
    if (held[order] >= 0) return order;
    return std::nullopt;
  }
  return std::nullopt;
}

// Whether the sprite held in a ground holding `held` of each list's batches stays held: as it was, opaque in the same
// tiles, and every shape drawn before it there leaving them to it.
template <typename ListOf>
bool HeldStays(const Ground::HeldSprite& sprite, const std::vector<int>& held, const ListOf& listOf) {
  if (ListOverGround(held, listOf) != sprite.order) return false;
  const DrawList& list = listOf(sprite.order);
  const std::span<const DrawList::Hider> hiders = list.Hiders();
  const auto found = std::ranges::find(hiders, sprite.vertex, &DrawList::Hider::vertex);
  if (found == hiders.end() || found->batch >= list.Batches().size() ||
      !SameCorners(list, sprite.vertex, sprite.corners)) {
    return false;
  }
  const Texture* texture = list.Batches()[found->batch].state.texture;
  if (texture != sprite.texture || GpuDevice::Version(*texture) != sprite.textureVersion) return false;
  return list.LeavesTo(sprite.vertex, static_cast<size_t>(held[sprite.order]), sprite.tiles);
}

// Whether the shapes held over a sprite that stays held stay so: as they were, and each still one that may be held
// there, in the same order.
bool OverStays(const Ground::HeldSprite& sprite, const DrawList& list) {
  static std::vector<size_t> vertices;
  static std::vector<DrawList::Over> over;
  vertices.clear();
  for (const Ground::HeldShape& shape : sprite.over) {
    if (shape.batch >= list.Batches().size() || !SameCorners(list, shape.vertex, shape.corners)) return false;
    const Texture* sampled = list.Batches()[shape.batch].state.texture;
    if (sampled != shape.texture || GpuDevice::Version(*sampled) != shape.textureVersion) return false;
    vertices.push_back(shape.vertex);
  }
  if (!list.ShapesOver(sprite.vertex, sprite.tiles, vertices, over) || over.size() != sprite.over.size()) return false;
  for (size_t i = 0; i < over.size(); ++i) {
    const Ground::HeldShape& shape = sprite.over[i];
    if (over[i].vertex != shape.vertex || over[i].batch != shape.batch || over[i].box != shape.box) return false;
  }
  return true;
}

// A ground drawn ahead beneath the held screen (`HoldScreenWhileItsGroundIsDrawn`): the parts that the bands drawn so
// far hold, and the rows of the ground that they cover, from its bottom; the screen that they were drawn for, the
// window (null) or a texture, and the frame that drew the last.
struct GroundAhead {
  bool wanted = false;
  std::vector<Part> parts;
  int rows = 0;
  const RenderTexture* screen = nullptr;
  int64_t bandAt = -1;
};
GroundAhead groundAhead;

// What a frame draws, collected before any of it is drawn: the cameras that draw the screen, the ones of them drawn,
// and each one's 3D pass and flat list; the overlay's list is the shared one.
struct Collected {
  std::vector<Camera*> cameras;
  std::vector<size_t> drawn;
  std::vector<DrawList> lists;
  std::vector<SolidPass> passes;
  // Whether a camera drawn has 3D things.
  bool solid = false;
};

// Draws the cameras that draw into textures, and collects the frame.
Collected& CollectFrame() {
  static Collected frame;
  // Textures come first, because the screen may show them.
  std::vector<Camera*>& cameras = frame.cameras;
  cameras = Camera::All();
  for (Camera* camera : cameras) DrawCamera(*camera);
  std::erase_if(cameras, [](const Camera* camera) { return camera->TargetTexture() != nullptr; });

  // Every camera is collected before any is drawn: one whose flat things cover the screen hides those before it, and so
  // does one that wipes the screen to its colour.
  std::vector<DrawList>& lists = frame.lists;
  if (lists.size() < cameras.size()) lists.resize(cameras.size());
  if (frame.passes.size() < cameras.size()) frame.passes.resize(cameras.size());
  size_t covering = 0;
  for (size_t i = 0; i < cameras.size(); ++i) {
    Collect(cameras[i], lists[i]);
    // Depth left by the cameras before is kept by one that clears nothing.
    const CameraClear clear = cameras[i]->Clear();
    if ((lists[i].Covered() && clear != CameraClear::Nothing) || clear == CameraClear::Color) covering = i;
  }
  frame.drawn.clear();
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (i >= covering || !MayBeLeftOut(*cameras[i])) frame.drawn.push_back(i);
  }
  for (const size_t i : frame.drawn) frame.passes[i].Collect(*cameras[i]);
  Collect(nullptr, SharedList());
  frame.solid = std::ranges::any_of(frame.drawn, [&](size_t i) { return !frame.passes[i].batches.empty(); });
  return frame;
}

// Of each list, the cameras' and then the overlay's, the batches that a ground of so many of the frame's first parts
// holds, or -1 where it holds none, nor the camera's wipe.
void HeldIn(const std::vector<Part>& parts, size_t partsHeld, size_t lists, std::vector<int>& held) {
  held.assign(lists + 1, -1);
  for (size_t i = 0; i < partsHeld; ++i) {
    if (parts[i].list >= 0) held[parts[i].list] = parts[i].batch + 1;
  }
}

std::vector<int> HeldIn(const std::vector<Part>& parts, size_t partsHeld, size_t lists) {
  std::vector<int> held;
  HeldIn(parts, partsHeld, lists, held);
  return held;
}

// What the ground holds is drawn in place, never through a kept layer, whose pixels round otherwise than the lists
// drawn in place: they would stay in the ground beneath every frame drawn over it.
template <class Draw>
void InPlace(const Draw& draw) {
  GpuDevice& device = GpuDevice::Instance();
  const bool keeps = device.KeepsStillLayers();
  device.SetKeepsStillLayers(false);
  draw();
  device.SetKeepsStillLayers(keeps);
}

// The bytes of the frame's parts up to the backdrop that its first list begins with, a flat list whose camera keeps
// it, where a ground holding `upTo` of each list holds it; empty where there is none.
std::string BackdropParts(const Collected& frame, const std::vector<Part>& parts, size_t count,
                          const std::vector<int>& upTo) {
  std::string bytes;
  if (frame.solid || frame.drawn.empty() || upTo.front() < 1 || count < 3) return bytes;
  const size_t first = frame.drawn.front();
  if (!frame.cameras[first]->KeepsItsBackdrop() || !frame.lists[first].Covered() ||
      !frame.passes[first].batches.empty()) {
    return bytes;
  }
  if (parts[1].list != 0 || parts[1].batch != -1 || parts[2].list != 0 || parts[2].batch != 0) return bytes;
  bytes = parts[1].bytes + parts[2].bytes;
  return bytes;
}

// What a ground holding `upTo` of each list holds of the frame, drawn into `target`: the ground's picture, or the
// screen over 3D things. Into the ground's picture, a kept backdrop of the same parts is copied in rather than drawn;
// one drawn there over the whole of it, as a ground kept anew is, is kept for the next.
void DrawGround(const Collected& frame, const std::vector<Part>& parts, size_t count, const Ground& ground, Vec2 size,
                const std::vector<int>& upTo, RenderTexture* target, bool whole) {
  GpuDevice& device = GpuDevice::Instance();
  const std::vector<Camera*>& cameras = frame.cameras;
  const std::vector<size_t>& drawn = frame.drawn;
  InPlace([&] {
    device.SetTarget(target);
    const std::string backdrop =
        target == ground.picture.get() ? BackdropParts(frame, parts, count, upTo) : std::string();
    const auto kept = std::ranges::find_if(keptBackdrops, [&](const KeptBackdrop& one) {
      return !backdrop.empty() && one.parts == backdrop && one.forWindow == ground.forWindow &&
             one.picture->Size() == size;
    });
    size_t backdropBatches = 0;
    if (kept != keptBackdrops.end()) {
      FrameNotes::Note("backdrop shown from its kept picture");
      device.Clear(std::nullopt);
      device.ShowKept(*kept->picture);
      kept->shownAt = framesDrawn;
      backdropBatches = 1;
    } else {
      if (drawn.empty() || cameras[drawn.front()]->Clear() != CameraClear::Color) device.Clear(Color::Black());
      if (!backdrop.empty() && whole) {
        const FrameNotes::Span note("backdrop kept apart");
        const size_t i = drawn.front();
        DrawCollected(target, *cameras[i], frame.passes[i], frame.lists[i], true, 0, 1);
        KeptBackdrop& room = *std::ranges::min_element(keptBackdrops, {}, &KeptBackdrop::shownAt);
        room.parts = backdrop;
        room.forWindow = ground.forWindow;
        room.shownAt = framesDrawn;
        device.DrawAsWindow(Resized(room.picture, size, 0), room.forWindow);
        device.CopyTargetInto(*room.picture, {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
        backdropBatches = 1;
      }
    }
    for (size_t order = 0; order < drawn.size() && upTo[order] >= 0; ++order) {
      const size_t i = drawn[order];
      const size_t first = order == 0 ? backdropBatches : 0;
      DrawCollected(target, *cameras[i], frame.passes[i], frame.lists[i], first == 0, first,
                    static_cast<size_t>(upTo[order]));
    }
    if (upTo.back() >= 0) Submit(SharedList(), 0, upTo.back());
    device.FinishTarget();
  });
}

// Holds in the ground, drawn into its picture, the largest sprite opaque in some of its blocks over the ground, where
// it has stood as it is for a few frames and is opaque in enough whole tiles of the screen within the frame's boxes,
// each shape drawn before it leaving those tiles to it. `held` gives the batches of each list that the ground holds.
template <typename ListOf>
void HoldStillSprite(Ground& ground, const std::vector<int>& held, const ListOf& listOf,
                     const std::vector<PixelBox>& boxes, RenderTexture* screen) {
  const std::optional<size_t> order = ListOverGround(held, listOf);
  if (!order || !ground.picture) return;
  DrawList& list = listOf(*order);
  std::optional<DrawList::Hider> best;
  for (const DrawList::Hider& hider : list.Hiders()) {
    if (hider.batch < static_cast<size_t>(held[*order])) continue;
    if (!best || Area(hider.own) > Area(best->own)) best = hider;
  }
  if (!best) return;
  const bool same = ground.mayHold.order == *order && ground.mayHold.vertex == best->vertex &&
                    SameCorners(list, best->vertex, ground.mayHold.corners);
  ground.mayHoldFrames = same ? ground.mayHoldFrames + 1 : 0;
  if (!same) ground.mayHold = {.order = *order, .vertex = best->vertex, .corners = CornerBytes(list, best->vertex)};
  // Held once it has stood for a few frames, as the home's badge does beneath its turning rays; a sprite that moves
  // on, as one sliding in does, is not.
  constexpr int kFramesStoodBeforeHeld = 8;
  if (ground.mayHoldFrames < kFramesStoodBeforeHeld) return;
  GpuDevice& device = GpuDevice::Instance();
  device.SetTarget(screen);
  std::vector<PixelBox> tiles;
  if (!list.OpaqueTiles(best->vertex, GpuDevice::kTileSide, device.TilesOrigin(), tiles)) return;
  // Fewer pixels than some calls more cost, as its runs of tiles are cut around them, spare nothing.
  constexpr int64_t kLeastHeldPixels = 128 * 128;
  int64_t drawnThere = 0;
  for (const PixelBox& tile : tiles) {
    for (const PixelBox& box : boxes) drawnThere += Area(Within(tile, box));
  }
  if (drawnThere < kLeastHeldPixels || !list.LeavesTo(best->vertex, static_cast<size_t>(held[*order]), tiles)) return;
  const FrameNotes::Span note("a sprite held in the ground within {} tiles of {} pixels", tiles.size(), Area(tiles));
  InPlace([&] {
    const uint64_t version = GpuDevice::Version(*ground.picture);
    device.SetTarget(ground.picture.get());
    device.DrawSpriteWithin(list, best->batch, best->vertex, tiles);
    device.FinishTarget();
    device.KeptRedrawnWithin(*ground.picture, version, tiles);
  });
  device.SetTarget(screen);
  Ground::HeldSprite sprite = ground.mayHold;
  const Texture* texture = list.Batches()[best->batch].state.texture;
  sprite.texture = texture;
  sprite.textureVersion = GpuDevice::Version(*texture);
  sprite.tiles = std::move(tiles);
  sprite.version = GpuDevice::Version(*ground.picture);
  ground.held = std::move(sprite);
}

// Lets go the shapes held over the ground's held sprite: within their pixels in its tiles, the ground is drawn again as
// it holds its parts (`drawGroundWithin`), and the sprite over it there, as when it was first held.
template <typename DrawGroundWithin>
void LetShapesOverGo(Ground& ground, const DrawList& list, const DrawGroundWithin& drawGroundWithin) {
  Ground::HeldSprite& sprite = *ground.held;
  std::vector<PixelBox> boxes;
  for (const Ground::HeldShape& shape : sprite.over) {
    for (const PixelBox& tile : sprite.tiles) {
      if (const PixelBox part = Within(shape.box, tile); !part.Empty()) boxes.push_back(part);
    }
  }
  sprite.over.clear();
  ground.mayHoldOver.clear();
  const std::span<const DrawList::Hider> hiders = list.Hiders();
  const auto found = std::ranges::find(hiders, sprite.vertex, &DrawList::Hider::vertex);
  if (boxes.empty() || found == hiders.end()) return;
  // Kept apart, each within a tile, where the sprite is opaque: one around two would reach beyond them, where the
  // ground holds none of it. Drawn twice where two overlap, it paints the same pixels over.
  const FrameNotes::Span note("shapes over a held sprite let go within {} boxes of {} pixels", boxes.size(),
                              Area(boxes));
  GpuDevice& device = GpuDevice::Instance();
  InPlace([&] {
    const uint64_t version = GpuDevice::Version(*ground.picture);
    for (const PixelBox& box : boxes) drawGroundWithin(box);
    device.SetTarget(ground.picture.get());
    device.DrawSpriteWithin(list, found->batch, sprite.vertex, boxes);
    device.FinishTarget();
    device.KeptRedrawnWithin(*ground.picture, version, boxes);
  });
  sprite.version = GpuDevice::Version(*ground.picture);
}

// Holds in the ground, over the sprite that it holds, the shapes drawn after that sprite that lie in part within its
// tiles, have stood as they are for a few frames, and that nothing else drawn since the sprite reaches: drawn into its
// picture within the tiles in the order drawn, over the sprite, they give there what drawing them over it gives.
template <typename ListOf>
void HoldShapesOverHeld(Ground& ground, const ListOf& listOf, RenderTexture* screen) {
  Ground::HeldSprite& sprite = *ground.held;
  const DrawList& list = listOf(sprite.order);
  // Kept from frame to frame for their memory.
  static std::vector<DrawList::Over> within, taken;
  static std::vector<Ground::MayHoldShape> stood;
  static std::vector<size_t> mayHold;
  if (!list.ShapesWithin(sprite.vertex, sprite.tiles, within)) return;
  stood.clear();
  for (const DrawList::Over& one : within) {
    const auto before = std::ranges::find(ground.mayHoldOver, one.vertex, &Ground::MayHoldShape::vertex);
    if (before == ground.mayHoldOver.end()) {
      stood.push_back({one.vertex, CornerBytes(list, one.vertex), 0});
      continue;
    }
    Ground::MayHoldShape& now = stood.emplace_back(std::move(*before));
    if (SameCorners(list, one.vertex, now.corners)) {
      ++now.frames;
      continue;
    }
    // Into the room of the bytes before, as an icon that pulses changes them in every frame.
    const std::span<const DrawList::DeviceVertex> corners = list.Vertices().subspan(one.vertex, 4);
    now.corners.assign(reinterpret_cast<const char*>(corners.data()), corners.size_bytes());
    now.frames = 0;
  }
  ground.mayHoldOver.swap(stood);
  // Held once every shape over the sprite there has stood for as many frames as the sprite beneath them, as a badge's
  // icon and caption do between the icon's pulses: one that pulses over another's pixels would take it from the
  // ground at each pulse.
  constexpr int kFramesStoodBeforeHeld = 8;
  if (std::ranges::any_of(ground.mayHoldOver,
                          [](const Ground::MayHoldShape& one) { return one.frames < kFramesStoodBeforeHeld; })) {
    return;
  }
  const auto isHeld = [&](size_t vertex) {
    return std::ranges::find(sprite.over, vertex, &Ground::HeldShape::vertex) != sprite.over.end();
  };
  // Fewer pixels than its batch's call cut in two, and its calls around the tiles, cost spare nothing.
  constexpr int64_t kLeastHeldPixels = 32 * 32;
  mayHold.clear();
  bool anyNew = false;
  for (const DrawList::Over& one : within) {
    const bool held = isHeld(one.vertex);
    if (!held && one.within < kLeastHeldPixels) continue;
    anyNew = anyNew || !held;
    mayHold.push_back(one.vertex);
  }
  if (!anyNew || !list.ShapesOver(sprite.vertex, sprite.tiles, mayHold, taken)) return;
  // Each one held already stays so, and none new lies beneath one of them, which the picture holds drawn before it.
  if (std::ranges::count_if(taken, [&](const DrawList::Over& one) { return isHeld(one.vertex); }) !=
      static_cast<ptrdiff_t>(sprite.over.size())) {
    return;
  }
  for (size_t i = 0; i < taken.size(); ++i) {
    if (isHeld(taken[i].vertex)) continue;
    for (size_t j = i + 1; j < taken.size(); ++j) {
      if (isHeld(taken[j].vertex) && !Within(taken[i].box, taken[j].box).Empty()) return;
    }
  }
  std::erase_if(taken, [&](const DrawList::Over& one) { return isHeld(one.vertex); });
  if (taken.empty()) return;
  // Each within the tiles, which its box may reach beyond.
  std::vector<std::vector<PixelBox>> inTiles(taken.size());
  std::vector<PixelBox> boxes;
  for (size_t i = 0; i < taken.size(); ++i) {
    for (const PixelBox& tile : sprite.tiles) {
      if (const PixelBox part = Within(taken[i].box, tile); !part.Empty()) inTiles[i].push_back(part);
    }
    boxes.insert(boxes.end(), inTiles[i].begin(), inTiles[i].end());
  }
  const FrameNotes::Span note("{} shapes over a held sprite held in the ground within {} pixels", taken.size(),
                              Area(boxes));
  GpuDevice& device = GpuDevice::Instance();
  InPlace([&] {
    const uint64_t version = GpuDevice::Version(*ground.picture);
    device.SetTarget(ground.picture.get());
    for (size_t i = 0; i < taken.size(); ++i)
      device.DrawSpriteWithin(list, taken[i].batch, taken[i].vertex, inTiles[i]);
    device.FinishTarget();
    device.KeptRedrawnWithin(*ground.picture, version, boxes);
  });
  device.SetTarget(screen);
  for (const DrawList::Over& one : taken) {
    const Texture* texture = list.Batches()[one.batch].state.texture;
    sprite.over.push_back({.vertex = one.vertex,
                           .batch = one.batch,
                           .box = one.box,
                           .corners = CornerBytes(list, one.vertex),
                           .texture = texture,
                           .textureVersion = GpuDevice::Version(*texture)});
  }
  // In the order drawn, as the frames that check them take them.
  std::ranges::sort(sprite.over, {},
                    [](const Ground::HeldShape& shape) { return std::pair{shape.batch, shape.vertex}; });
  sprite.version = GpuDevice::Version(*ground.picture);
}

// Whether a box of the ground raised to hold the frame's first `raisedTo` parts within `box`, over the `groundParts`
// that the ground holds, shows them as they are: the part from which it holds none is the one in its place in the frame
// before, those between are batches of one list that a picture of colours alone holds, with its camera's own part where
// that leaves the colours as they are (as where the ground ends before that camera, as the tile home's does under its
// guides to choose and to play a game), and nothing beneath that part that changed reaches the box. `told` holds the
// frame's boxes in the order that Changed gave them, with `reached` and `paired`.
bool RaisesWithin(const PixelBox& box, size_t raisedTo, size_t groundParts, const std::vector<Part>& parts,
                  size_t count, const std::vector<int>& reached, const std::vector<int>& paired,
                  std::span<const PixelBox> told) {
  if (groundParts == 0 || raisedTo <= groundParts || raisedTo >= count) return false;
  if (reached[raisedTo] < 0 || paired[raisedTo] != static_cast<int>(raisedTo)) return false;
  const int list = parts[groundParts].list;
  for (size_t i = groundParts; i < raisedTo; ++i) {
    const Part& part = parts[i];
    const bool own = part.batch < 0;
    if (part.list != list || (own && !part.coloursKept) || part.masked || part.testsDepth || part.thing) return false;
  }
  return std::ranges::none_of(told.first(static_cast<size_t>(reached[raisedTo])),
                              [&](const PixelBox& changed) { return !Within(changed, box).Empty(); });
}

// The most of the frame's first parts that a box of the ground could be raised to hold within `box`, as RaisesWithin
// tells, and about how many pixels they paint there; none where it could hold no more than the ground.
template <typename ListOf>
std::pair<size_t, int64_t> RaisableWithin(const PixelBox& box, size_t groundParts, const std::vector<Part>& parts,
                                          size_t count, const std::vector<int>& reached, const std::vector<int>& paired,
                                          std::span<const PixelBox> told, const ListOf& listOf) {
  for (size_t raisedTo = count - 1; raisedTo > groundParts && groundParts > 0; --raisedTo) {
    if (!RaisesWithin(box, raisedTo, groundParts, parts, count, reached, paired, told)) continue;
    int64_t painted = 0;
    for (size_t i = groundParts; i < raisedTo; ++i) {
      if (parts[i].batch < 0) continue;
      const DrawList& list = listOf(static_cast<size_t>(parts[i].list));
      painted += list.PixelsWithin(list.Batches()[static_cast<size_t>(parts[i].batch)], box);
    }
    return {raisedTo, painted};
  }
  return {0, 0};
}

// `screen` is null for the window, or is the window's kept picture where `keptForWindow` is set: each frame drawn
// there is then copied into the window. False when the frame is the one that the screen shows already, and nothing
// was drawn.
bool DrawFrame(RenderTexture* screen, bool keptForWindow = false) {
  GpuDevice& device = GpuDevice::Instance();
  letterPages->BetweenFrames();
  ++framesDrawn;
  groundAhead = {};

  Collected& frame = CollectFrame();
  std::vector<Camera*>& cameras = frame.cameras;
  const std::vector<size_t>& drawn = frame.drawn;
  std::vector<DrawList>& lists = frame.lists;
  std::vector<SolidPass>& passes = frame.passes;
  DrawList& overlay = SharedList();
  const bool solid = frame.solid;
  constexpr int64_t kFramesBackdropsKept = 120;
  if (!drawn.empty() && cameras[drawn.front()]->KeepsItsBackdrop()) {
    backdropsAskedAt = framesDrawn;
  } else if (framesDrawn - backdropsAskedAt > kFramesBackdropsKept) {
    for (KeptBackdrop& kept : keptBackdrops) kept = {};
  }
  // Whether the screen places shapes as the window does. The picture of the screen kept for the window is drawn so,
  // from its top, 3D things and their kept picture with it, so that it holds what drawing the frame there gives.
  const bool asWindow = !screen || (keptForWindow && device.DrawAsWindow(*screen, true));
  lastFrameAsWindow = asWindow;

  // A frame the same as the one the screen holds is not drawn again, and one that differs only in a few flat parts is
  // drawn only within the boxes around them, old and new. A way of drawing made ahead is drawn unseen in any of them,
  // since it changes no pixel: a frame drawn whole for it would draw every pixel again for nothing.
  Shown& shown = screen && !keptForWindow ? textureShown : windowShown;
  // What the screen's picture held before this frame, for the window's copy of it.
  const uint64_t versionBefore = screen ? GpuDevice::Version(*screen) : 0;
  std::vector<Part>& parts = framePartsNow;
  size_t count = 0;
  const bool told = drawsOnlyChanges && Describe(screen, cameras, drawn, passes, lists, overlay, parts, count);
  const bool holds = shown.told && shown.texture == screen && (!screen || GpuDevice::Version(*screen) == shown.version);
  const Vec2 size = screen ? screen->Size() : Screen::Size();
  const PixelBox everything{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  std::optional<std::vector<PixelBox>> changed;
  // Kept from frame to frame for their memory.
  static std::vector<int> reached, paired;
  static std::vector<PixelBox> toldBoxes;
  toldBoxes.clear();
  if (told && holds) changed = Changed(parts, count, shown, reached, paired);
  if (changed && changed->empty()) {
    ++framesLeft;
    if (WarmsThisFrame()) {
      // Into the screen, whose kind of target is the one that the pairing will be shown in; its picture stays as it
      // was.
      device.SetTarget(screen);
      WarmOne(size);
      if (screen) shown.version = GpuDevice::Version(*screen);
    } else {
      MarkHeld();
    }
    return false;
  }
  // A frame of 3D things with a window over them draws the window in place within each box, several screens of its
  // pictures there, where a frame drawn whole shows it from its kept layer in one copy: it is drawn in part only within
  // a quarter of the screen.
  wipesSparedBeneathCovers = true;
  wipesBeneathThings = solid;
  device.SetFrameHasThings(solid);
  const auto layered = [](const DrawList& list) { return !list.Starts().empty(); };
  const bool underWindow =
      solid && (layered(overlay) || std::ranges::any_of(drawn, [&](size_t i) { return layered(lists[i]); }));
  if (changed) {
    toldBoxes = *changed;
    Join(*changed, Area(everything));
    // Over 3D things, the boxes of those that moved mend their kept picture as well.
    if (!solid) {
      const Ground& kept = shown.ground;
      LeaveHidden(
          *changed, toldBoxes, reached, parts, count, drawn.size(),
          [&](size_t order) -> const DrawList& { return order < drawn.size() ? lists[drawn[order]] : overlay; },
          kept.held ? std::span<const PixelBox>(kept.held->tiles) : std::span<const PixelBox>(), Area(everything));
    }
  }
  // The still parts beneath what changes come from the ground where it holds them as they are, and else from one kept
  // anew in this frame where they are many. What the ground holds that changed only within small boxes, such as a
  // board where a screw turns beneath a dim that fades in, is drawn again within them, and where a large part of the
  // frame changes over such parts, the ground is raised to hold them: the parts between drawn over it.
  Ground& ground = shown.ground;
  size_t groundParts = 0, groundRaisedFrom = 0;
  // Whether the ground is taken from the screen as the frame before left it.
  bool groundTaken = false;
  bool groundMade = false;
  std::optional<GroundMend> groundMends;
  // Of a frame that may copy a band of the ground over 3D things ahead, the parts that the ground would hold.
  size_t partsCopiedAhead = 0;
  const int rowsAheadBefore = std::exchange(ground.rowsAhead, 0);
  if (told) {
    const int calmBefore = std::exchange(ground.calmFrames, 0);
    device.SetTarget(screen);
    if (device.ShowsKeptPictures()) {
      const int64_t screenPixels = Area(everything);
      // Mended within at most a third of the screen, or two thirds of the boxes that the frame is drawn in where they
      // take half of the screen or more, as a window opening over a level does; raised there over parts that changed
      // within a third of those boxes.
      constexpr int64_t kMostMendedShare = 3, kLeastRaisedShare = 2;
      const int64_t frameArea = changed ? Area(*changed) : 0;
      const bool toldFromBefore = shown.told && shown.texture == screen;
      const bool large = changed && frameArea >= screenPixels / kLeastRaisedShare;
      // Over 3D things, what is mended is drawn on the screen again and copied, over a fifth of it at most, and the
      // ground is made only over things that the frame before showed from their kept picture as it stood: where it
      // was made anew or mended, the things' own picture has enough to do in that frame.
      constexpr int64_t kMostMendedOverThingsShare = 5;
      const int64_t mostMended = solid
                                     ? std::min(frameArea / kMostMendedShare, screenPixels / kMostMendedOverThingsShare)
                                     : frameArea / kMostMendedShare;
      const size_t raised = large && toldFromBefore && (!solid || device.ShowedThingsFromKeptPicture())
                                ? MendableBeneath(parts, count, shown, screenPixels, mostMended)
                                : 0;
      // In a small frame, what stands over the ground up to a shape over the whole screen that lets it show through,
      // as a window that has opened over it does, is raised into it once it has stood so for a while: the first large
      // frame over it, as another window above it closes, then draws only what changes.
      constexpr int kFramesStoodBeforeRaised = 10;
      const size_t standing =
          changed && !large && toldFromBefore && (!solid || device.ShowedThingsFromKeptPicture())
              ? MendableBeneath(parts, count, shown, screenPixels,
                                screenPixels / (solid ? kMostMendedOverThingsShare : kMostMendedShare))
              : 0;
      // A ground kept lower than what it had to mend in every frame is not raised back over it for a while.
      constexpr int64_t kFramesLoweredKept = 300;
      const bool loweredLately = framesDrawn - ground.loweredAt < kFramesLoweredKept;
      ground.standingFrames =
          standing > 0 && standing == ground.standingParts && !loweredLately ? ground.standingFrames + 1 : 0;
      ground.standingParts = standing;
      const size_t raisedTo = std::max(raised, ground.standingFrames >= kFramesStoodBeforeRaised ? standing : 0);
      const auto mendable = [&](GroundMend& mend) {
        Join(mend.boxes, screenPixels);
        if (solid) return Area(mend.boxes) <= screenPixels / kMostMendedOverThingsShare;
        // A frame drawn within the whole screen, as beneath a dim that fades, draws what the ground holds there again
        // in any case: mended within up to three quarters of it, as where a layer's veil goes beneath the dim, the
        // ground costs that frame about what one kept lower would, and the frames after it keep the ground as high.
        // Past that, as where all that it holds moves, it is dropped.
        constexpr int64_t kMostMendedOfWhole = 3, kWholeInQuarters = 4;
        if (frameArea >= screenPixels) return Area(mend.boxes) * kWholeInQuarters <= frameArea * kMostMendedOfWhole;
        constexpr int64_t kLargeFrameShare = 2;
        return Area(mend.boxes) <= std::max(screenPixels, large ? frameArea * kLargeFrameShare : 0) / kMostMendedShare;
      };
      if (ground.forWindow != asWindow) ground.parts.clear();
      if (Holds(ground, parts, count, size)) {
        groundParts = ground.parts.size();
      } else if ((groundMends = GroundChanged(ground.parts, ground.picture.get(), parts, count, size)) &&
                 mendable(*groundMends)) {
        groundParts = groundMends->held;
      } else {
        groundMends.reset();
      }
      // Over 3D things, where a window comes over what the frame before showed, as the window of a won level comes
      // over its things, the screen holds what the frame's first parts were then: it is taken as the ground as it
      // stands, and what changed beneath the window since is mended within its boxes, rather than the frame drawn whole
      // and the ground copied out of the screen a band a frame after it.
      if (groundParts == 0 && underWindow && large && toldFromBefore && !shown.throughLayer &&
          (screen || windowBackBuffer.Keeps()) && device.ShowedThingsFromKeptPicture()) {
        std::vector<Part> was = ShownAsGround(shown);
        if ((groundMends = GroundWalked(was, parts, count)) && mendable(*groundMends)) {
          groundParts = groundMends->held;
          groundTaken = true;
          ground.parts = std::move(was);
        } else {
          groundMends.reset();
        }
      }
      // A ground kept where its parts stood for a frame, and then mended in every small frame, as a care home's
      // breathing creature held in it as a guide's shade came over it, draws all that lies beneath what changes again
      // within the mend's boxes in each of them. Where drawing the parts from the first that changed on, over a ground
      // of those still beneath them, within the frame's boxes paints fewer pixels, the ground is kept anew of those,
      // and what changes is drawn over it as a part of the frame.
      constexpr int kFramesMendedBeforeLowered = 30;
      const bool mended = !solid && changed && !large && groundMends && !groundMends->boxes.empty();
      ground.mendedFrames = mended ? ground.mendedFrames + 1 : 0;
      if (ground.mendedFrames >= kFramesMendedBeforeLowered) {
        const size_t still = StillBeneath(parts, count, shown, screenPixels);
        if (still > 0 && still < groundParts &&
            PaintedWithin(parts, still, groundParts, *changed) <
                PaintedWithin(parts, 0, groundParts, groundMends->boxes)) {
          FrameNotes::Note("ground of {} parts lowered to {}", groundParts, still);
          groundMends.reset();
          groundParts = 0;
          ground.mendedFrames = 0;
          ground.loweredAt = framesDrawn;
        }
      }
      if (groundParts > 0 && raisedTo > groundParts) {
        groundRaisedFrom = groundParts;
        groundParts = raisedTo;
      } else if (groundParts == 0 && toldFromBefore) {
        // Over 3D things the screen's copy costs a frame's drawing, and is made only where what lies beneath the
        // window has changed little for two frames running, rather than in a pause between the lobby's moves: the
        // first copies half of its rows ahead, and the second the rest.
        ground.calmFrames = solid && raised > 0 ? calmBefore + 1 : 0;
        if (solid && ground.calmFrames < kCalmFramesOverThings) {
          groundParts = 0;
          partsCopiedAhead = ground.calmFrames > 0 ? raised : 0;
        } else {
          groundParts = solid ? raised : std::max(StillBeneath(parts, count, shown, screenPixels), raised);
        }
        if (!solid && (!changed || frameArea >= screenPixels))
          groundParts = WithRestOfItsList(parts, count, groundParts);
        // A ground so kept that the next frame finds gone, as beneath a film that plays over the whole screen, is not
        // kept so again for a second.
        constexpr int64_t kFramesAfterAGuessGone = 60;
        if (ground.guessedAt == framesDrawn - 1) ground.guessDroppedAt = framesDrawn;
        if (!solid && groundParts == 0 && !changed && framesDrawn - ground.guessDroppedAt > kFramesAfterAGuessGone) {
          groundParts = FirstListBeneath(parts, count, shown, screenPixels);
          if (groundParts > 0) ground.guessedAt = framesDrawn;
        }
        groundMade = groundParts > 0;
      }
    }
  }
  // Over 3D things the ground holds them all, and what lies above it neither is one nor tests their depth; what it
  // raises over is flat.
  const auto flat = [&](size_t from, size_t to) {
    return std::ranges::all_of(std::span(parts).subspan(from, to - from), [&](const Part& part) {
      const bool ownPass = part.whole && part.list >= 0 && static_cast<size_t>(part.list) < drawn.size() &&
                           !passes[drawn[part.list]].batches.empty();
      return !part.thing && !part.testsDepth && !ownPass;
    });
  };
  if (solid && groundParts > 0) {
    if (!flat(groundParts, count) || (groundRaisedFrom > 0 && !flat(groundRaisedFrom, groundParts))) {
      groundParts = groundRaisedFrom = 0;
      groundMade = false;
      groundMends.reset();
    }
  }
  if (partsCopiedAhead > 0 && !flat(partsCopiedAhead, count)) partsCopiedAhead = 0;
  // A sprite held in the ground stays while the ground is shown as it was and the sprite stands as it was; else,
  // where the ground is shown, its tiles are drawn again as the ground holds them. A frame that shows no ground leaves
  // it as it was, unless it lets the ground go.
  const auto listOf = [&](size_t order) -> DrawList& { return order < drawn.size() ? lists[drawn[order]] : overlay; };
  // A held sprite and a raised box lie apart in the ground's picture: what draws one of them into it leaves the other
  // as it was, at the picture's new version.
  const auto drawnBesideRaised = [&](const auto& draw) {
    const uint64_t before = ground.picture ? GpuDevice::Version(*ground.picture) : 0;
    draw();
    if (ground.raised && ground.picture && ground.raised->version == before) {
      ground.raised->version = GpuDevice::Version(*ground.picture);
    }
  };
  if (ground.held && groundParts > 0) {
    const bool asItWas = ground.picture && GpuDevice::Version(*ground.picture) == ground.held->version;
    // Kept from frame to frame for its memory.
    static std::vector<int> heldNow;
    HeldIn(parts, groundParts, drawn.size(), heldNow);
    const bool stays = !solid && asItWas && !groundMade && !groundMends && groundRaisedFrom == 0 &&
                       HeldStays(*ground.held, heldNow, listOf);
    // Where a shape held over it moves on or is reached by another, the shapes held over it are let go, and the
    // ground drawn again within their pixels in the tiles, with the sprite over it there.
    if (stays && !ground.held->over.empty() && !OverStays(*ground.held, listOf(ground.held->order))) {
      drawnBesideRaised([&] {
        LetShapesOverGo(ground, listOf(ground.held->order), [&](const PixelBox& box) {
          device.DrawOnlyWithin(box);
          DrawGround(frame, parts, count, ground, size, heldNow, ground.picture.get(), false);
          device.DrawOnlyWithin(std::nullopt);
        });
      });
      device.SetTarget(screen);
    }
    if (!stays) {
      if (asItWas && !groundMade) {
        if (!groundMends) groundMends = GroundMend{{}, groundParts};
        groundMends->boxes.insert(groundMends->boxes.end(), ground.held->tiles.begin(), ground.held->tiles.end());
      }
      ground.held.reset();
    }
  } else if (ground.held && told) {
    ground.held.reset();
  }
  // A box of the ground raised over what lies beneath what changes within it stays while the ground is shown as it was
  // and nothing beneath the parts that it holds changed within it; else, where the ground is shown, it is drawn again
  // there as the ground holds its parts.
  if (ground.raised && groundParts > 0) {
    const Ground::RaisedBox& raised = *ground.raised;
    const bool asItWas = ground.picture && GpuDevice::Version(*ground.picture) == raised.version;
    const bool clearOfHeld = !ground.held || std::ranges::none_of(ground.held->tiles, [&](const PixelBox& tile) {
      return !Within(tile, raised.box).Empty();
    });
    const bool stays = !solid && changed && asItWas && !groundMade && !groundMends && groundRaisedFrom == 0 &&
                       clearOfHeld && groundParts == raised.groundParts && raised.parts < count &&
                       parts[raised.parts].list == raised.list && parts[raised.parts].batch == raised.batch &&
                       RaisesWithin(raised.box, raised.parts, groundParts, parts, count, reached, paired, toldBoxes);
    if (!stays) {
      const FrameNotes::Span note("a raised box of the ground let go at {}, of {} parts over {}",
                                  NotedBoxes(std::span(&raised.box, 1)), raised.parts, raised.groundParts);
      if (asItWas && !groundMade && groundMends) {
        groundMends->boxes.push_back(raised.box);
      } else if (asItWas && !groundMade) {
        // Drawn again there at once, where no mend would keep a sprite held apart from it as it stands, as the ground
        // held its parts before this frame raises it over more: the raise adds those over the whole picture.
        const PixelBox box = raised.box;
        const uint64_t version = GpuDevice::Version(*ground.picture);
        const size_t heldBefore = groundRaisedFrom > 0 ? groundRaisedFrom : groundParts;
        device.DrawOnlyWithin(box);
        DrawGround(frame, parts, count, ground, size, HeldIn(parts, heldBefore, drawn.size()), ground.picture.get(),
                   false);
        device.DrawOnlyWithin(std::nullopt);
        device.KeptRedrawnWithin(*ground.picture, version, std::span(&box, 1));
        device.SetTarget(screen);
        if (ground.held && ground.held->version == version) ground.held->version = GpuDevice::Version(*ground.picture);
      }
      ground.raised.reset();
      ground.raisedLetGoAt = framesDrawn;
    }
  } else if (ground.raised && told) {
    ground.raised.reset();
  }
  // Over 3D things, the ground is made as the frame is drawn whole, and what it holds that changed is drawn on the
  // screen within its boxes and copied: drawn into a picture of their own, the things would be lit afresh there. The
  // screen shows those boxes again over the ground.
  if (solid && groundMade) changed.reset();
  if (solid && changed && groundMends) {
    changed->insert(changed->end(), groundMends->boxes.begin(), groundMends->boxes.end());
    Join(*changed, Area(everything));
  }
  // A frame drawn whole on purpose, told from nothing, leaves the ground for the frames after it. A frame told without
  // one drops what it held, and its room stays a while for the next, as a level's second frame keeps the ground that
  // its first, a new scene, dropped: made anew, its room and the renderer's first drawing into it cost that frame some
  // milliseconds more of its own.
  // Over 3D things its room stays while they are shown: made in the frame that first copies the ground out of the
  // screen, as a window fades in over a level's things, it cost that frame as much again as the copy.
  constexpr int64_t kFramesRoomKept = 120;
  if (groundParts > 0) {
    ground.heldAt = framesDrawn;
    ground.overThings = solid;
  } else if (told) {
    ground.parts.clear();
    if (framesDrawn - ground.heldAt > kFramesRoomKept && !(solid && ground.overThings) && partsCopiedAhead == 0) {
      ground.picture.reset();
    }
  }
  // Where 3D things moved, those that stand still come from their kept picture within the boxes, and the rest are lit
  // over it there, as a frame drawn whole draws them; the picture serves only while what lies beneath the things, the
  // parts before the first of them, is as it was.
  bool thingsMoved = false, beneathAsBefore = true;
  if (changed || groundMends) {
    bool pastBeneath = false;
    for (size_t i = 0; i < count; ++i) {
      const Part& part = parts[i];
      const bool same = i < shown.count && shown.parts[i].thing == part.thing && part.bytes == shown.parts[i].bytes;
      pastBeneath = pastBeneath || part.thing;
      if (part.thing && !same) thingsMoved = true;
      if (!pastBeneath && !same) beneathAsBefore = false;
    }
  }
  if (changed) {
    const int64_t area = Area(*changed);
    // Beyond this, the lists drawn again for each box cost more than the pixels spared; over the ground, each box
    // costs no more than its pixels. Where 3D things moved over their kept picture, the boxes cost about what a frame
    // drawn whole from it does only past eight tenths of the screen, as a settling pile's many small moves take.
    constexpr double kMostShareInBoxes = 0.6, kMostShareOverKeptThings = 0.8, kMostShareUnderWindow = 0.25;
    const double most = underWindow                      ? kMostShareUnderWindow
                        : thingsMoved && beneathAsBefore ? kMostShareOverKeptThings
                                                         : kMostShareInBoxes;
    if (groundParts == 0 && static_cast<double>(area) > most * static_cast<double>(Area(everything))) {
      changed.reset();
    }
  }
  // Pixels drawn through a kept layer round otherwise than the list drawn in place, as the boxes of a frame drawn in
  // part draw it: over the ground, where the boxes cost only what lies above it, the frame is drawn within the whole
  // screen, so that none of them stays beside those drawn in place, as where a home's first frames drew the room
  // through a layer for a frame and the next kept the ground anew.
  if (changed && groundParts > 0 && shown.throughLayer) {
    FrameNotes::Note("a kept layer's pixels drawn again over the ground");
    changed = std::vector<PixelBox>{everything};
  }
  // The window tells whether its surface keeps its picture through a swap, as a texture does, at the first frame that
  // could be drawn in part: that one is drawn whole and some of it read, and the next compares that with the surface.
  if (!screen && changed) {
    if (!windowBackBuffer.MayDrawInPart(*changed, Vec2Int(size), GpuDevice::ReadWindowPixels)) changed.reset();
  } else {
    windowBackBuffer.Pass();
  }

  stats = {};
  const std::vector<PixelBox> boxes = changed ? std::move(*changed) : std::vector<PixelBox>{everything};
  if (changed && FrameNotes::Listening()) {
    int64_t pixels = 0;
    for (const PixelBox& box : boxes) pixels += Area(box);
    FrameNotes::Note("drawn within {} boxes of {} pixels", boxes.size(), pixels);
    FrameNotes::Note("the boxes {}", NotedBoxes(boxes));
  }
  // Of each list, the cameras' and then the overlay's, the batches that a ground of so many parts holds, or -1 where it
  // holds none, nor the camera's wipe.
  const auto heldIn = [&](size_t partsHeld) { return HeldIn(parts, partsHeld, drawn.size()); };
  const std::vector<int> held = heldIn(groundParts);
  // Over 3D things the ground is copied out of the screen as a frame drawn whole draws it, on one of the renderer's
  // threads: each frame drawn whole while what lies beneath the window stays calm copies a band of its rows ahead, with
  // what changed since in the rows copied before, and the frame that keeps it copies the rest so, rather than the whole
  // screen. What it then holds is what the copy of the whole gives.
  std::vector<PixelBox> groundCopies{everything};
  size_t partsBanded = 0;
  if (solid && (groundMade || (partsCopiedAhead > 0 && !changed))) {
    const size_t partsHeld = groundMade ? groundParts : partsCopiedAhead;
    const int width = everything.right, height = everything.top;
    int from = 0;
    std::vector<PixelBox> copies;
    if (rowsAheadBefore > 0 && ground.forWindow == asWindow) {
      const std::optional<GroundMend> mend = GroundChanged(ground.partsAhead, ground.picture.get(), parts, count, size);
      if (mend && mend->held == partsHeld) {
        from = rowsAheadBefore;
        for (const PixelBox& box : mend->boxes) copies.push_back(Within(box, {0, height - from, width, height}));
      }
    }
    const int bandRows = (height + kCalmFramesOverThings - 1) / kCalmFramesOverThings;
    const int to = groundMade ? height : std::min(height, from + bandRows);
    copies.push_back({0, height - to, width, height - from});
    Join(copies, Area(everything));
    groundCopies = std::move(copies);
    if (!groundMade) {
      partsBanded = partsHeld;
      ground.rowsAhead = to;
      ground.partsAhead.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(partsHeld));
    }
  }
  if (partsBanded == 0) ground.partsAhead.clear();
  // Set where every piece of the frame over the ground has been given the ground's pixels before any is drawn.
  bool groundShownAhead = false;
  // The frame, over the ground if `overGround`; and the ground itself, what it holds of the frame.
  const auto drawFrame = [&](bool overGround, const std::vector<int>* heldThere = nullptr) {
    const std::vector<int>& below = heldThere ? *heldThere : held;
    device.SetTarget(screen);
    if (overGround) {
      device.Clear(std::nullopt);
      if (!groundShownAhead) stats.drawCalls += device.ShowKept(*ground.picture);
    } else if (drawn.empty() || cameras[drawn.front()]->Clear() != CameraClear::Color) {
      device.Clear(Color::Black());
    }
    for (size_t order = 0; order < drawn.size(); ++order) {
      const size_t i = drawn[order];
      const int from = overGround ? below[order] : -1;
      DrawCollected(screen, *cameras[i], passes[i], lists[i], from < 0, std::max(from, 0));
    }
    Submit(overlay, overGround ? std::max(below.back(), 0) : 0);
  };
  const auto inPlace = [](const auto& draw) { InPlace(draw); };
  const auto drawGround = [&](const std::vector<int>& upTo, RenderTexture* target, bool whole = false) {
    DrawGround(frame, parts, count, ground, size, upTo, target, whole);
  };
  // The frame drawn whole on the screen, the ground copied from it once what it holds is drawn.
  const auto drawCopyingGround = [&](const std::vector<int>& held) {
    const auto copy = [&] {
      const FrameNotes::Span note("ground copied out of the screen within {} boxes of {} pixels", groundCopies.size(),
                                  Area(groundCopies));
      for (const PixelBox& box : groundCopies) device.CopyTargetInto(*ground.picture, box);
    };
    device.SetTarget(screen);
    if (drawn.empty() || cameras[drawn.front()]->Clear() != CameraClear::Color) device.Clear(Color::Black());
    for (size_t order = 0; order < drawn.size(); ++order) {
      const size_t i = drawn[order];
      if (held[order] < 0) {
        DrawCollected(screen, *cameras[i], passes[i], lists[i]);
        continue;
      }
      if (held[order + 1] >= 0) {
        inPlace([&] { DrawCollected(screen, *cameras[i], passes[i], lists[i]); });
        continue;
      }
      const auto upTo = static_cast<size_t>(held[order]);
      inPlace([&] { DrawCollected(screen, *cameras[i], passes[i], lists[i], true, 0, upTo); });
      copy();
      DrawCollected(screen, *cameras[i], passes[i], lists[i], false, upTo);
    }
    if (held.back() >= 0) {
      inPlace([&] { Submit(overlay, 0, held.back()); });
      copy();
    }
    Submit(overlay, std::max(held.back(), 0));
  };
  // The parts from `from` up to `to` over the ground, which holds those before them: the ground then holds those too.
  const auto raiseGround = [&](size_t from, size_t to) {
    inPlace([&] {
      RenderTexture* const picture = ground.picture.get();
      device.SetTarget(picture);
      for (size_t i = from; i < to;) {
        const int order = parts[i].list;
        size_t end = i;
        while (end < to && parts[end].list == order) ++end;
        if (order >= 0) {
          const bool own = parts[i].batch < 0;
          const size_t first = own ? 0 : static_cast<size_t>(parts[i].batch);
          const size_t last = static_cast<size_t>(parts[end - 1].batch + 1);
          if (static_cast<size_t>(order) < drawn.size()) {
            const size_t camera = drawn[order];
            DrawCollected(picture, *cameras[camera], passes[camera], lists[camera], own, first, last);
          } else {
            Submit(overlay, first, last);
          }
        }
        i = end;
      }
      device.FinishTarget();
    });
  };
  bool groundMendWantsWhole = false;
  if (partsBanded > 0) {
    const FrameNotes::Span note("ground of {} parts copied ahead to row {}", partsBanded, ground.rowsAhead);
    ground.forWindow = asWindow;
    device.DrawAsWindow(Resized(ground.picture, size, 24), ground.forWindow);
    drawCopyingGround(heldIn(partsBanded));
  } else if (groundMade) {
    const FrameNotes::Span note("ground kept anew of {} parts", groundParts);
    ground.forWindow = asWindow;
    device.DrawAsWindow(Resized(ground.picture, size, 24), ground.forWindow);
    if (solid) {
      drawCopyingGround(held);
    } else {
      drawGround(held, ground.picture.get(), true);
    }
    ground.parts.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(groundParts));
  } else if (groundParts > 0) {
    const size_t before = groundRaisedFrom > 0 ? groundRaisedFrom : groundParts;
    if (groundTaken) {
      const FrameNotes::Span note("ground of {} parts taken from the screen", ground.parts.size());
      ground.forWindow = asWindow;
      device.DrawAsWindow(Resized(ground.picture, size, 24), ground.forWindow);
      device.SetTarget(screen);
      device.CopyTargetInto(*ground.picture, everything);
    }
    if (groundMends && !groundMends->boxes.empty()) {
      Join(groundMends->boxes, Area(everything));
      const FrameNotes::Span note("ground of {} parts mended within {} boxes of {} pixels", before,
                                  groundMends->boxes.size(), Area(groundMends->boxes));
      if (FrameNotes::Listening()) FrameNotes::Note("the ground's mended boxes {}", NotedBoxes(groundMends->boxes));
      const std::vector<int> upTo = heldIn(before);
      const uint64_t version = GpuDevice::Version(*ground.picture);
      for (const PixelBox& box : groundMends->boxes) {
        // Things that moved are lit over their kept picture there, as a frame drawn within boxes lights them.
        device.DrawOnlyWithin(box, thingsMoved, beneathAsBefore);
        if (solid) {
          drawGround(upTo, screen);
          device.CopyTargetInto(*ground.picture, box);
        } else {
          drawGround(upTo, ground.picture.get());
        }
      }
      device.DrawOnlyWithin(std::nullopt);
      device.KeptRedrawnWithin(*ground.picture, version, groundMends->boxes);
      if (!changed) device.DrawWholeAfterBoxes();
      // Where the moved things' kept picture was to be kept anew rather than shown or mended, the pass drew nothing
      // within the boxes: the ground is dropped and the frame drawn whole.
      if (thingsMoved && device.TakeWholeFrameWanted()) {
        FrameNotes::Note("ground dropped for things kept anew");
        groundMendWantsWhole = true;
        ground.parts.clear();
        groundParts = groundRaisedFrom = 0;
        device.DrawWholeAfterBoxes();
      }
    }
    if (groundRaisedFrom > 0) {
      const FrameNotes::Span note("ground raised from {} parts to {}", groundRaisedFrom, groundParts);
      raiseGround(groundRaisedFrom, groundParts);
    }
    if (!groundMendWantsWhole && (groundMends || groundRaisedFrom > 0)) {
      ground.parts.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(groundParts));
    }
    if (!groundMendWantsWhole) FrameNotes::Note("ground shown of {} parts", groundParts);
  }
  // Within the pixels that a shape above the ground paints over opaque, as the middle of a window's panel does over
  // the window beneath it, nothing that comes before that shape shows: there the frame is drawn from its batch on
  // alone, over neither the ground nor what lies between.
  const std::optional<Hiding> hiding =
      changed && groundParts > 0 && !(solid && groundMade)
          ? HidingAbove(
                parts, count, drawn.size(), held,
                [&](size_t order) -> const DrawList& { return order < drawn.size() ? lists[drawn[order]] : overlay; },
                [&](size_t order) { return order < drawn.size() && !passes[drawn[order]].batches.empty(); })
          : std::nullopt;
  int64_t hiddenPixels = 0;
  if (hiding) {
    for (const PixelBox& box : boxes) hiddenPixels += Area(Within(box, hiding->box));
    constexpr int64_t kLeastHiddenShare = 20;
    if (hiddenPixels < Area(everything) / kLeastHiddenShare) hiddenPixels = 0;
  }
  // The frame from the hiding shape's batch on.
  const auto drawFromHiding = [&] {
    device.SetTarget(screen);
    device.Clear(std::nullopt);
    for (size_t order = hiding->order; order < drawn.size(); ++order) {
      const size_t i = drawn[order];
      const bool own = order == hiding->order;
      DrawCollected(screen, *cameras[i], passes[i], lists[i], !own, own ? hiding->batch : 0);
    }
    Submit(overlay, hiding->order == drawn.size() ? hiding->batch : 0);
  };
  if (hiddenPixels > 0) FrameNotes::Note("{} pixels drawn from a shape that hides all beneath", hiddenPixels);
  // Where a large sprite over the ground stands still, opaque over what changes beneath it, it is drawn into the ground
  // within its whole opaque tiles once it has stood so for a few frames, and frames drawn in part over the ground draw
  // it only outside them: there the ground's copy shows it as drawing it gives, opaque over whatever lay beneath.
  const bool overGroundInPart = changed && groundParts > 0 && !solid && hiddenPixels == 0 && !groundMendWantsWhole;
  if (overGroundInPart && !ground.held && !ground.raised && !groundMade && !groundMends && groundRaisedFrom == 0) {
    HoldStillSprite(ground, held, listOf, boxes, screen);
  }
  // Where the parts beneath what changes within one of the frame's boxes, over the ground, have stood there for a few
  // frames, as the shade and the panel beneath a guide's breathing cat, the ground is raised within the box around
  // those frames' boxes to hold them, drawn there into its picture: frames drawn in part draw only the parts above them
  // there. Not soon again after one was let go, as something beneath came to move within it.
  constexpr int kFramesStoodBeforeRaised = 8;
  constexpr int64_t kFramesAfterLetGo = 60, kScreenPerRaised = 50;
  constexpr size_t kMostBeneathWeighed = 1024;
  if (overGroundInPart && !ground.raised && !groundMade && !groundMends && groundRaisedFrom == 0 &&
      framesDrawn - ground.raisedLetGoAt > kFramesAfterLetGo) {
    size_t raisedTo = 0;
    int64_t best = 0;
    PixelBox within;
    for (const PixelBox& box : boxes) {
      const auto [to, painted] = RaisableWithin(box, groundParts, parts, count, reached, paired, toldBoxes, listOf);
      if (to > 0 && painted > best) {
        raisedTo = to;
        best = painted;
        within = box;
      }
    }
    Ground::RaisedBox& may = ground.mayRaise;
    if (raisedTo == 0 || best * kScreenPerRaised < Area(everything)) {
      ground.mayRaiseFrames = 0;
    } else {
      const auto beneath = std::span(toldBoxes).first(static_cast<size_t>(reached[raisedTo]));
      const bool same = ground.mayRaiseFrames > 0 && may.parts == raisedTo && may.list == parts[raisedTo].list &&
                        may.batch == parts[raisedTo].batch && !Within(may.box, within).Empty() &&
                        ground.mayRaiseBeneath.size() + beneath.size() <= kMostBeneathWeighed;
      if (same) {
        ++ground.mayRaiseFrames;
        may.box = Around(may.box, within);
      } else {
        ground.mayRaiseFrames = 1;
        may = {.box = within, .parts = raisedTo, .list = parts[raisedTo].list, .batch = parts[raisedTo].batch};
        ground.mayRaiseBeneath.clear();
      }
      ground.mayRaiseBeneath.insert(ground.mayRaiseBeneath.end(), beneath.begin(), beneath.end());
      // Clear of a sprite held in the ground, which its tiles there hold over what lies beneath.
      PixelBox box = Unreached(may.box, ground.mayRaiseBeneath);
      if (ground.held) box = Unreached(box, ground.held->tiles);
      const auto [to, painted] = RaisableWithin(box, groundParts, parts, count, reached, paired, toldBoxes, listOf);
      if (ground.mayRaiseFrames >= kFramesStoodBeforeRaised && to == raisedTo &&
          painted * kScreenPerRaised >= Area(everything)) {
        const FrameNotes::Span note("a box of the ground raised to {} parts within {} pixels at {}", raisedTo,
                                    Area(box), NotedBoxes(std::span(&box, 1)));
        const uint64_t version = GpuDevice::Version(*ground.picture);
        device.DrawOnlyWithin(box);
        raiseGround(groundParts, raisedTo);
        device.DrawOnlyWithin(std::nullopt);
        device.KeptRedrawnWithin(*ground.picture, version, std::span(&box, 1));
        device.SetTarget(screen);
        if (ground.held && ground.held->version == version) ground.held->version = GpuDevice::Version(*ground.picture);
        ground.raised = may;
        ground.raised->box = box;
        ground.raised->groundParts = groundParts;
        ground.raised->version = GpuDevice::Version(*ground.picture);
        ground.mayRaiseFrames = 0;
        ground.mayRaiseBeneath.clear();
      }
    }
  } else if (!overGroundInPart || ground.raised) {
    ground.mayRaiseFrames = 0;
  }
  if (overGroundInPart && ground.held && !groundMade && !groundMends && groundRaisedFrom == 0) {
    drawnBesideRaised([&] { HoldShapesOverHeld(ground, listOf, screen); });
  }
  if (overGroundInPart && ground.held) {
    DrawList& list = listOf(ground.held->order);
    list.HoldTiles(ground.held->vertex, ground.held->tiles);
    // Kept from frame to frame for its memory.
    static std::vector<DrawList::Over> shapes;
    shapes.clear();
    for (const Ground::HeldShape& shape : ground.held->over) {
      shapes.push_back({.vertex = shape.vertex, .batch = shape.batch, .box = shape.box});
    }
    list.HoldShapes(shapes);
    if (!shapes.empty()) FrameNotes::Note("{} shapes over a held sprite left to the ground", shapes.size());
  }
  // Within a raised box of the ground, only the parts above those that it holds there.
  const bool raisedShown = ground.raised && groundParts > 0;
  const std::vector<int> heldRaised = raisedShown ? heldIn(ground.raised->parts) : std::vector<int>{};
  if (raisedShown && FrameNotes::Listening()) {
    int64_t pixels = 0;
    for (const PixelBox& box : boxes) pixels += Area(Within(box, ground.raised->box));
    FrameNotes::Note("{} pixels drawn over a raised box of the ground", pixels);
  }
  // The pieces that the frame is drawn within, in the order drawn: over the ground, over the raised box of it, or from
  // the hiding shape on.
  enum class PieceOver { Ground, Raised, Hiding };
  struct Piece {
    PixelBox box;
    PieceOver over;
  };
  std::vector<Piece> pieces;
  if (!((solid && groundMade) || groundMendWantsWhole || partsBanded > 0)) {
    for (const PixelBox& box : boxes) {
      const PixelBox hidden = hiddenPixels > 0 ? Within(box, hiding->box) : PixelBox{};
      for (const PixelBox& part : Outside(box, hidden)) {
        const PixelBox raisedThere = raisedShown ? Within(part, ground.raised->box) : PixelBox{};
        for (const PixelBox& piece : Outside(part, raisedThere)) pieces.push_back({piece, PieceOver::Ground});
        if (!raisedThere.Empty()) pieces.push_back({raisedThere, PieceOver::Raised});
      }
      if (!hidden.Empty()) pieces.push_back({hidden, PieceOver::Hiding});
    }
  }
  // The renderer moves the ground's rows into a piece only once all drawn before into the target is shaded, its threads
  // woken and waited for: copied between pieces, the ground has them shade the frame piece by piece. With no 3D things,
  // the ground is copied into all of them first and the frame shaded at once. Pieces that meet, as two boxes do where
  // one reaches a row into the other, would have the lists drawn within both blended twice there: each is first cut
  // apart from those before it, so that every pixel is still drawn once over the ground. Pieces that meet are of one
  // kind, as each box is cut alike around what a shape hides and around the raised box, and a pixel is drawn the same
  // within either.
  const auto cutApart = [&] {
    std::vector<Piece> apart;
    std::vector<PixelBox> before;
    for (const Piece& piece : pieces) {
      for (const PixelBox& part : Outside(piece.box, std::span<const PixelBox>(before))) {
        apart.push_back({part, piece.over});
      }
      before.push_back(piece.box);
    }
    pieces = std::move(apart);
  };
  // So too the kept picture of 3D things that moved over it: its copies into the pieces of the frame, each of which
  // would have the renderer shade all drawn before it, are made into every piece as the first is drawn. The pieces are
  // cut apart the same way, as each is then drawn over what the copies left rather than wiped first.
  const bool stillAhead =
      solid && groundParts == 0 && changed && thingsMoved && beneathAsBefore && pieces.size() > 1 &&
      std::ranges::all_of(pieces, [](const Piece& piece) { return piece.over == PieceOver::Ground; });
  if (stillAhead) {
    cutApart();
    std::vector<PixelBox> boxesOf;
    for (const Piece& piece : pieces) boxesOf.push_back(piece.box);
    device.ShowStillAheadWithin(boxesOf);
  }
  if (groundParts > 0 && !solid && (changed || raisedShown) && pieces.size() > 1) {
    cutApart();
    size_t shownWithin = 0;
    for (const Piece& piece : pieces) {
      if (piece.over == PieceOver::Hiding) continue;
      device.DrawOnlyWithin(piece.box, thingsMoved, beneathAsBefore);
      device.SetTarget(screen);
      stats.drawCalls += device.ShowKept(*ground.picture);
      ++shownWithin;
    }
    groundShownAhead = true;
    FrameNotes::Note("the ground shown within {} pieces before any was drawn", shownWithin);
  }
  for (const Piece& piece : pieces) {
    if (changed || raisedShown || piece.over != PieceOver::Ground) {
      device.DrawOnlyWithin(piece.box, thingsMoved, beneathAsBefore);
    }
    switch (piece.over) {
      case PieceOver::Ground: drawFrame(groundParts > 0); break;
      case PieceOver::Raised: drawFrame(true, &heldRaised); break;
      case PieceOver::Hiding: drawFromHiding(); break;
    }
  }
  groundShownAhead = false;
  if (stillAhead) device.ShowStillAheadWithin({});
  device.DrawOnlyWithin(std::nullopt);
  // A 3D pass whose moved things could not be drawn over their kept picture as it stands, whose picture would be kept
  // anew or mended, has its frame drawn whole.
  const bool wholeAfterAll = groundMendWantsWhole || (changed && device.TakeWholeFrameWanted());
  if (wholeAfterAll) {
    FrameNotes::Note("drawn whole after all");
    drawFrame(false);
  }
  // Into the screen, whose kind of target is the one that the pairing will be shown in.
  WarmOne(size);
  if (keptForWindow) {
    FrameNotes::Note("kept picture of the screen copied into the window");
    const bool inBoxes = changed && !wholeAfterAll;
    device.CopyIntoWindow(*screen, versionBefore, inBoxes ? std::span(boxes) : std::span<const PixelBox>());
  }
  const bool throughLayer = device.DrewThroughLayer();
  wipesSparedBeneathCovers = wipesBeneathThings = false;
  device.EndFrame();
  if (!screen) windowBackBuffer.Drawn(GpuDevice::ReadWindowPixels);
  // A frame that could not be told before it was drawn for what drawing it handed over, such as a 3D thing's mesh that
  // no frame had drawn yet, is told as it was drawn, so that the frame after it is told from it rather than drawn whole
  // too.
  const bool toldOnceDrawn =
      !told && drawsOnlyChanges && Describe(screen, cameras, drawn, passes, lists, overlay, parts, count);
  std::swap(shown.parts, parts);
  shown.count = told || toldOnceDrawn ? count : 0;
  shown.told = told || toldOnceDrawn;
  shown.texture = screen;
  shown.version = screen ? GpuDevice::Version(*screen) : 0;
  const bool leftSome = changed && !wholeAfterAll && !(boxes.size() == 1 && boxes.front() == everything);
  shown.throughLayer = throughLayer || (shown.throughLayer && leftSome);
  return true;
}

// A band of the ground that the frame ending the hold would keep, drawn into the ground's picture while the screen is
// held for it, as that frame would draw it there; what changed since in the rows drawn before is mended within its
// boxes, as a ground is. With the last band the ground holds those parts, and the frame that ends the hold shows them
// from there. Nothing over 3D things, or where the frame cannot be told before it is drawn.
void DrawGroundAhead(RenderTexture* screen) {
  GroundAhead& ahead = groundAhead;
  if (!ahead.wanted || !drawsOnlyChanges || (ahead.rows > 0 && ahead.screen != screen)) return;
  if (ahead.bandAt == Time::FrameCount()) return;
  ahead.bandAt = Time::FrameCount();
  GpuDevice& device = GpuDevice::Instance();
  Shown& shown = screen ? textureShown : windowShown;
  device.SetTarget(screen);
  if (!device.ShowsKeptPictures() || !shown.told || shown.texture != screen) return;
  letterPages->BetweenFrames();
  const Collected& frame = CollectFrame();
  std::vector<Part>& parts = framePartsNow;
  size_t count = 0;
  const Vec2 size = screen ? screen->Size() : Screen::Size();
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  const int64_t screenPixels = int64_t{width} * height;
  // As the frame drawn whole after the one shown would keep it.
  size_t held = 0;
  bool guessed = false;
  if (!frame.solid &&
      Describe(screen, frame.cameras, frame.drawn, frame.passes, frame.lists, SharedList(), parts, count)) {
    held = WithRestOfItsList(parts, count, StillBeneath(parts, count, shown, screenPixels));
    if (held == 0) {
      held = FirstListBeneath(parts, count, shown, screenPixels);
      guessed = held > 0;
    }
  }
  Ground& ground = shown.ground;
  const bool asWindow = !screen;
  std::vector<PixelBox> boxes;
  if (ahead.rows > 0) {
    const std::optional<GroundMend> mend = held > 0 && ground.forWindow == asWindow
                                               ? GroundChanged(ahead.parts, ground.picture.get(), parts, count, size)
                                               : std::nullopt;
    if (mend && mend->held == held) {
      for (const PixelBox& box : mend->boxes) {
        const PixelBox drawnBefore = Within(box, {0, 0, width, ahead.rows});
        if (!drawnBefore.Empty()) boxes.push_back(drawnBefore);
      }
    } else {
      ahead.rows = 0;
    }
  }
  if (held == 0) return;
  if (ahead.rows == 0) {
    ground.parts.clear();
    ground.forWindow = asWindow;
    ahead.screen = screen;
    device.DrawAsWindow(Resized(ground.picture, size, 24), asWindow);
  }
  const int bandRows = (height + kGroundBands - 1) / kGroundBands;
  boxes.push_back({0, ahead.rows, width, std::min(height, ahead.rows + bandRows)});
  const int rows = boxes.back().top;
  Join(boxes, screenPixels);
  {
    const FrameNotes::Span note("ground of {} parts drawn ahead within {} boxes of {} pixels", held, boxes.size(),
                                Area(boxes));
    const uint64_t version = GpuDevice::Version(*ground.picture);
    const std::vector<int> upTo = HeldIn(parts, held, frame.drawn.size());
    wipesSparedBeneathCovers = true;
    for (const PixelBox& box : boxes) {
      device.DrawOnlyWithin(box);
      DrawGround(frame, parts, count, ground, size, upTo, ground.picture.get(), false);
    }
    wipesSparedBeneathCovers = false;
    device.DrawOnlyWithin(std::nullopt);
    device.DrawWholeAfterBoxes();
    device.KeptRedrawnWithin(*ground.picture, version, boxes);
  }
  ahead.parts.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(held));
  ahead.rows = rows;
  if (rows < height) return;
  ground.parts = std::move(ahead.parts);
  ground.heldAt = framesDrawn;
  if (guessed) ground.guessedAt = framesDrawn;
  ahead = {};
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

namespace {

// The cameras held ahead, as the window's frame would draw them once they are not: the first wipes the screen to its
// colour, those after it add their flat things, and the first with 3D things has the device draw their kept picture
// over what those lie on, a band of it in each frame, as the frame that first shows them would keep it. Only where
// that frame would draw them so: straight into the window, the first camera wiping its colours and none of them
// passing its picture through an effect or to a listener.
void DrawViewAhead() {
  const std::vector<Camera*> ahead = Camera::Ahead();
  if (ahead.empty() || ahead.front()->Clear() != CameraClear::Color) return;
  static std::vector<DrawList> beneath;
  static SolidPass pass;
  beneath.clear();
  for (Camera* camera : ahead) {
    if (camera->TargetTexture() || !MayBeLeftOut(*camera)) return;
    if (camera != ahead.front() && camera->Clear() == CameraClear::Color) return;
    pass.Collect(*camera);
    if (!pass.batches.empty()) {
      GpuDevice::Instance().DrawViewAhead(pass, ahead.front()->BackgroundColor(), beneath,
                                          camera->HeldAheadWithShadows());
      return;
    }
    Collect(camera, beneath.emplace_back());
    if (beneath.back().Batches().empty()) beneath.pop_back();
  }
}

}  // namespace

static_assert(kViewBands == GpuDevice::kBandsAhead);

void DrawToWindow() {
  // Through the kept picture only where frames are drawn in part: a frame drawn whole goes as well into the surface.
  GpuDevice& device = GpuDevice::Instance();
  const bool throughPicture = windowBackBuffer.Loses() && drawsOnlyChanges && device.WindowShowsKeptPictures();
  // A held window keeps what it shows; one that lost it, and has no kept picture of its size to be given it again from,
  // is drawn.
  const bool pictureHeld = windowPicture && windowPicture->Size() == Screen::Size();
  if (ScreenHeld() && (throughPicture ? !pictureHeld : windowShownLost)) EndScreenHold();
  if (ScreenHeld()) {
    windowFrameDrawn = false;
    if (throughPicture && windowCopyOwed) {
      FrameNotes::Note("kept picture of the screen copied into the window");
      device.CopyIntoWindow(*windowPicture);
      windowFrameDrawn = true;
    }
    windowCopyOwed = false;
    // Each held frame ends as a drawn one does, for what the device does from one frame to the next: a band of a view
    // drawn ahead in each, and the plain copies of pictures made in turn. With no swap to wait for its drawing, it
    // waits for it here: else the renderer was still drawing the last band as the frame that ends the hold began, which
    // took that frame's time, one of the dearest of a passage, where the held frame had time to spare.
    if (!throughPicture) {
      DrawGroundAhead(nullptr);
      DrawViewAhead();
    }
    device.EndFrame();
    device.WaitForFramesEnded();
    return;
  }
  windowShownLost = false;
  if (!throughPicture) {
    windowPicture.reset();
    windowCopyOwed = false;
    windowFrameDrawn = DrawFrame(nullptr);
    DrawViewAhead();
    return;
  }
  RenderTexture& picture = Resized(windowPicture, Screen::Size(), 24);
  windowFrameDrawn = DrawFrame(&picture, true);
  if (!windowFrameDrawn && windowCopyOwed) {
    FrameNotes::Note("kept picture of the screen copied into the window");
    device.CopyIntoWindow(picture);
    windowFrameDrawn = true;
  }
  windowCopyOwed = false;
}

bool WindowFrameDrawn() { return windowFrameDrawn; }

void HoldScreen() {
  constexpr int kMostFramesHeld = 60;
  screenHeldUntil = Time::FrameCount() + kMostFramesHeld;
}

void HoldScreenWhileItsGroundIsDrawn() {
  screenHeldUntil = Time::FrameCount() + kGroundBands;
  groundAhead = {};
  groundAhead.wanted = true;
}

void EndScreenHold() { screenHeldUntil = 0; }

bool ScreenHeld() { return Time::FrameCount() < screenHeldUntil; }

void DrawNextFrameWhole() {
  // The kept picture holds the frame whole: a copy of it shows it again, and a picture of another size is made anew.
  if (windowPicture) {
    windowCopyOwed = true;
    return;
  }
  windowShown.told = false;
  windowShown.count = 0;
  windowBackBuffer.Forget();
  windowShownLost = true;
}

void SetDrawsOnlyChanges(bool only) { drawsOnlyChanges = only; }

RenderTexture& DrawToTexture() {
  static std::unique_ptr<RenderTexture> screen;
  const bool held = ScreenHeld() && screen && screen->Size() == Screen::Size();
  RenderTexture& target = Resized(screen, Screen::Size(), 24);
  if (held) {
    DrawGroundAhead(&target);
  } else {
    DrawFrame(&target);
  }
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

namespace {

// While it lasts, what is drawn is drawn unseen, its letters not drawn yet left out unless `lettersAhead`.
struct Unseen {
  explicit Unseen(bool ahead) : lettersAhead(ahead) { letterPages->BeginUnseen(lettersAhead); }
  ~Unseen() { letterPages->EndUnseen(lettersAhead); }
  Unseen(const Unseen&) = delete;
  Unseen& operator=(const Unseen&) = delete;
  const bool lettersAhead;
};

}  // namespace

void DrawUnseen(Drawable& drawable, const Camera* camera, bool lettersAhead) {
  static DrawList list;
  const Unseen unseen(lettersAhead);
  BeginFor(camera, list);
  EngineErrors::Contain("Drawing", [&] { drawable.Draw(list, camera); });
  if (GpuDevice::IsOpen() && !list.Batches().empty()) {
    GpuDevice::Instance().DrawUnseen(list);
    GpuDevice::Instance().EarnCopiesAhead(list);
  }
}

namespace {

bool RoomFor(const KeptBackdrop& room, Vec2 size, bool forWindow) {
  return room.picture && room.picture->Size() == size && room.forWindow == forWindow;
}

void MakeRoom(KeptBackdrop& room, Vec2 size, bool forWindow) {
  const FrameNotes::Span note("room for a backdrop kept ahead");
  GpuDevice& device = GpuDevice::Instance();
  room = {};
  room.forWindow = forWindow;
  device.DrawAsWindow(Resized(room.picture, size, 0), forWindow);
  device.SetTarget(room.picture.get());
  device.Clear(Color::Black());
  device.FinishTarget();
}

}  // namespace

void MakeRoomForABackdropAhead() {
  if (!GpuDevice::IsOpen() || !drawsOnlyChanges) return;
  KeptBackdrop& room = *std::ranges::min_element(keptBackdrops, {}, &KeptBackdrop::shownAt);
  backdropsAskedAt = framesDrawn;
  if (!RoomFor(room, Screen::Size(), lastFrameAsWindow)) MakeRoom(room, Screen::Size(), lastFrameAsWindow);
}

bool KeepBackdropAhead(const Camera& camera, Drawable& backdrop) {
  if (!GpuDevice::IsOpen() || !drawsOnlyChanges || !camera.KeepsItsBackdrop()) return true;
  GpuDevice& device = GpuDevice::Instance();
  static SolidPass pass;
  pass.Collect(camera);
  // A list of its own, the shared one holding the overlay of the frame before.
  static DrawList list;
  BeginFor(&camera, list);
  list.ResetState();
  backdrop.Draw(list, &camera);
  std::string parts;
  DrawList::PixelBox box;
  size_t shapes = 0;
  std::string batch;
  if (!pass.batches.empty() || !list.Covered() || list.Batches().size() != 1 || !DescribeOwn(camera, pass, parts) ||
      !GpuDevice::Describe(list, 0, batch, box, shapes)) {
    return true;
  }
  parts += batch;
  // As the frames are drawn: as the window is, or as a texture is.
  const bool forWindow = lastFrameAsWindow;
  const Vec2 size = Screen::Size();
  const auto held = [&](const KeptBackdrop& one) {
    return one.parts == parts && one.forWindow == forWindow && one.picture->Size() == size;
  };
  if (std::ranges::any_of(keptBackdrops, held)) return true;
  KeptBackdrop& room = *std::ranges::min_element(keptBackdrops, {}, &KeptBackdrop::shownAt);
  backdropsAskedAt = framesDrawn;
  const Color wiped = camera.Clear() == CameraClear::Color ? camera.BackgroundColor() : Color::Black();
  if (!RoomFor(room, size, forWindow)) {
    MakeRoom(room, size, forWindow);
    return false;
  }
  const FrameNotes::Span note("backdrop kept ahead");
  room.parts = std::move(parts);
  room.shownAt = framesDrawn;
  device.SetTarget(room.picture.get());
  device.Clear(wiped);
  Submit(list);
  device.FinishTarget();
  return true;
}

void EarnCopiesAhead(const Camera& camera) {
  if (!GpuDevice::IsOpen()) return;
  static DrawList list;
  {
    const Unseen unseen(false);
    Collect(&camera, list);
  }
  GpuDevice::Instance().EarnCopiesAhead(list, true);
}

void EarnCopyAhead(Texture& page) {
  if (GpuDevice::IsOpen()) GpuDevice::Instance().EarnCopyAhead(page);
}

void EarnCopyOfSpriteAhead(const Sprite& sprite) {
  if (GpuDevice::IsOpen()) GpuDevice::Instance().EarnCopyOfSpriteAhead(sprite);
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

int64_t FramesLeftAsTheyWere() { return framesLeft; }

}  // namespace velmora::Rendering
