// Windows over a scene: the part of a flat list from a shape over the whole target upward, kept as a picture of its own
// while it stays as it was, and shown over what lies beneath it as one copy.
//
// Blending with alpha multiplied in is the same whichever way it is grouped, but for rounding, and pixel by pixel the
// rounding can be told. Where an opaque shape of the window lies, the picture drawn in 8 bits holds what drawing it in
// place gives over anything, as what lies beneath no longer shows; where one shape alone lies, the picture holds its
// own colour and alpha, which blend over what lies beneath as the shape does. Only where two or more shapes and no
// opaque one lie, as at a panel's soft corners over the dim, does blending their picture once round otherwise than
// blending each in turn: there the picture is left clear and the shapes are drawn in place, within the few boxes around
// such pixels. A dim over the whole screen and the large pictures of its window cost the software renderer several
// screens of pixels a frame; their picture costs one.

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_program.h"

namespace velmora {
namespace {

// The layer over the target pixel for pixel, blended as the lists are, by one triangle over the whole target; from a
// layer drawn from its top, as the window is, by PictureCopySource.
constexpr const char* kLayerFragmentSource = R"(#version 300 es
precision highp float;
uniform highp sampler2D uPicture;
out vec4 pixel;
void main() {
  pixel = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0);
})";

// The same from a picture's pixels some rows above.
constexpr const char* kRowsAboveFragmentSource = R"(#version 300 es
precision highp float;
uniform highp sampler2D uPicture;
uniform ivec2 uPixelsBeyond;
out vec4 pixel;
void main() {
  pixel = texelFetch(uPicture, ivec2(gl_FragCoord.xy) + uPixelsBeyond, 0);
})";

// Null if it does not build, which leaves every list drawn in place.
GLuint LinkLayerProgram(const std::string& fragmentSource = kLayerFragmentSource) {
  std::string remarks;
  const GLuint program = LinkProgram(kWholeTargetVertexSource, fragmentSource, remarks);
  if (program == 0) return 0;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
  return program;
}

// Colours of 8 bits, blended as the target's are, and the same again for counting the shapes over each pixel. Depth and
// stencil, which both share, only for a list with masks.
struct LayerPicture {
  Vec2 size{0};
  bool masks = false;
  // Drawn from the top, as the window's rows run.
  bool fromTop = false;
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint counts = 0;
  GLuint countFramebuffer = 0;
  GLuint depth = 0;

  void Make(Vec2 room, bool withMasks, bool drawnFromTop) {
    Release();
    size = room;
    masks = withMasks;
    fromTop = drawnFromTop;
    const auto width = static_cast<GLsizei>(size.x), height = static_cast<GLsizei>(size.y);
    if (masks) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    for (auto [colours, target] : {std::pair(&texture, &framebuffer), std::pair(&counts, &countFramebuffer)}) {
      glGenTextures(1, colours);
      glBindTexture(GL_TEXTURE_2D, *colours);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glGenFramebuffers(1, target);
      glBindFramebuffer(GL_FRAMEBUFFER, *target);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *colours, 0);
      if (masks) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }

  void Release() {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteFramebuffers(1, &countFramebuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &counts);
    texture = framebuffer = counts = countFramebuffer = depth = 0;
  }
};

// The boxes, of tiles of the picture's own rows, around the pixels that its counts tell it cannot give as they are
// drawn in place: under two shapes or more, none of them opaque. Tiles in rows one over another that run alike make one
// box, so that no two boxes meet.
std::vector<DrawList::PixelBox> BoxesToDrawInPlace(std::span<const Color32> counts, int width, int height) {
  constexpr int kTile = 16;
  // One shape halves 255 to 128, two to 64; an opaque one leaves the alpha at 255.
  const auto drawnInPlace = [](Color32 count) { return count.a < 255 && count.r < 96; };
  const int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
  std::vector<char> marked(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  for (int y = 0; y < height; ++y) {
    const Color32* row = counts.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (drawnInPlace(row[x])) marked[static_cast<size_t>(y / kTile) * columns + x / kTile] = 1;
    }
  }
  std::vector<DrawList::PixelBox> boxes;
  // The boxes still open at the row of tiles before, by their first and last columns.
  struct Open {
    int first, last, fromRow;
  };
  std::vector<Open> open, next;
  const auto close = [&](const Open& box, int toRow) {
    boxes.push_back(
        {box.first * kTile, box.fromRow * kTile, std::min(box.last * kTile, width), std::min(toRow * kTile, height)});
  };
  for (int row = 0; row <= rows; ++row) {
    next.clear();
    for (int column = 0; row < rows && column < columns;) {
      if (!marked[static_cast<size_t>(row) * columns + column]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < columns && marked[static_cast<size_t>(row) * columns + end]) ++end;
      const auto same =
          std::ranges::find_if(open, [&](const Open& box) { return box.first == column && box.last == end; });
      next.push_back({column, end, same != open.end() ? same->fromRow : row});
      if (same != open.end()) same->first = -1;
      column = end;
    }
    for (const Open& box : open) {
      if (box.first >= 0) close(box, row);
    }
    std::swap(open, next);
  }
  return boxes;
}

template <class T>
void AppendValue(std::string& bytes, const T& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

struct GpuDevice::Layers {
  // One list drawn on one target, told from the others there by its place among them in the frame.
  struct Slot {
    const RenderTexture* target = nullptr;
    int order = 0;
    bool seen = false;
    // The list's parts in the frame before: what lies from each start to the next, or to the end, as bytes that differ
    // whenever its pixels may; empty for a part that cannot be kept.
    std::vector<std::string> parts;
    // The parts that the picture holds, one after another, while the slot holds it.
    std::vector<std::string> kept;
    int id = 0;
  };

  std::vector<Slot> slots;
  int lastId = 0;
  // One picture of the screen's size is some megabytes, and making its room some milliseconds: one list at a time
  // keeps its layer there, and the room stays for the next.
  LayerPicture picture;
  // A pixel of the same kind, for the lists drawn unseen.
  LayerPicture warmer;
  int holder = 0;
  // Where the picture is left clear and its shapes are drawn in place, in the target's pixels from its bottom left.
  std::vector<DrawList::PixelBox> inPlace;
  // The frame that last kept or showed a layer, or made the room.
  int64_t lastKept = 0;
  // Whether a layer has been kept in the room since it was made.
  bool keptInRoom = false;
  GLuint program = 0;
  GLint topRow = -1;
  GLuint array = 0;
};

void GpuDevice::MakeLayers() {
  _layers = new Layers;
  _layers->program = LinkLayerProgram(PictureCopySource());
  if (!_layers->program) return;
  _layers->topRow = glGetUniformLocation(_layers->program, "uTopRow");
  glGenVertexArrays(1, &_layers->array);
}

void GpuDevice::DrawLayered(const DrawList& list, size_t firstBatch) {
  const std::span<const DrawList::Batch> batches = list.Batches();
  const std::span<const DrawList::Start> starts = list.Starts();
  const Vec2 size = TargetSize();
  const bool sampled = _target ? _target->_sampledFramebuffer != 0 : _windowSampled;
  const bool asWindow = _target && _target->_asWindow;
  if (starts.empty() || !_keepsLayers || _within || sampled || asWindow || Vec2(list.Width(), list.Height()) != size) {
    return DrawBatches(list, firstBatch, batches.size());
  }
  // Made with the first list that may keep a layer.
  if (!_layers) {
    MakeLayers();
    BindTarget();
  }
  if (!_layers->program) return DrawBatches(list, firstBatch, batches.size());
  if (_unseen) {
    DrawBatches(list, firstBatch, batches.size());
    return WarmLayer(list);
  }

  std::vector<Layers::Slot>& slots = _layers->slots;
  const int order = static_cast<int>(
      std::ranges::count_if(slots, [&](const Layers::Slot& slot) { return slot.seen && slot.target == _target; }));
  auto found = std::ranges::find_if(
      slots, [&](const Layers::Slot& slot) { return slot.target == _target && slot.order == order; });
  if (found == slots.end()) {
    found = slots.insert(slots.end(), {.target = _target, .order = order, .id = ++_layers->lastId});
  }
  Layers::Slot& slot = *found;
  slot.seen = true;
  const bool masks = std::ranges::any_of(batches.subspan(starts.front().batch), [](const DrawList::Batch& batch) {
    return batch.state.stencil != DrawList::StencilUse::None;
  });
  LayerPicture& picture = _layers->picture;
  // Into the window, the layer's shapes are placed in its rows as the window places them.
  const bool fromTop = !_target && _clipControl;
  const bool fits =
      picture.framebuffer && picture.size == size && (picture.masks || !masks) && picture.fromTop == fromTop;
  if (_layers->holder != slot.id || !fits) slot.kept.clear();

  const auto keepable = [&](const DrawList::Batch& batch) { return Keepable(batch); };
  const auto batchAfter = [&](size_t part) { return part < starts.size() ? starts[part].batch : batches.size(); };
  const auto vertices = list.Vertices();
  std::vector<std::string> parts(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    // Below the part drawn, a kept picture holds it already.
    if (starts[i].batch < firstBatch) continue;
    const size_t firstVertex = starts[i].vertex;
    const size_t lastVertex = i + 1 < starts.size() ? starts[i + 1].vertex : vertices.size();
    const std::span<const DrawList::Batch> own = batches.subspan(starts[i].batch, batchAfter(i + 1) - starts[i].batch);
    if (!std::ranges::all_of(own, keepable)) continue;
    // Light added, by a colour beyond its alpha, may go past white, where the target stops each shape: such a part is
    // left to be drawn in place.
    const auto addsLight = [](const DrawList::DeviceVertex& vertex) {
      const Color32 color = vertex.color;
      return color.r > color.a || color.g > color.a || color.b > color.a;
    };
    if (std::ranges::any_of(vertices.subspan(firstVertex, lastVertex - firstVertex), addsLight)) continue;
    std::string& bytes = parts[i];
    AppendValue(bytes, list.Width());
    AppendValue(bytes, list.Height());
    AppendValue(bytes, lastVertex - firstVertex);
    bytes.append(reinterpret_cast<const char*>(vertices.data() + firstVertex),
                 (lastVertex - firstVertex) * sizeof(DrawList::DeviceVertex));
    for (const DrawList::Batch& batch : own) {
      const DrawList::State& state = batch.state;
      AppendValue(bytes, state.texture);
      AppendValue(bytes, state.texture->_deviceVersion);
      AppendValue(bytes, state.texture->_deviceRepeats);
      AppendValue(bytes, state.stencil);
      AppendValue(bytes, state.stencilLevel);
      AppendValue(bytes, state.clip);
      AppendValue(bytes, state.minified);
      AppendValue(bytes, batch.indices.size());
      // As from the part's first vertex, which moves with what lies beneath.
      for (const uint32_t index : batch.indices) AppendValue(bytes, static_cast<uint32_t>(index - firstVertex));
    }
  }

  // The longest run of parts that stayed as they were in the frame before: a part that changes from frame to frame is
  // never drawn twice. One quad alone costs as much drawn as shown from a picture.
  size_t first = starts.size(), run = 0;
  for (size_t i = 0; i < parts.size();) {
    size_t end = i;
    while (end < parts.size() && !parts[end].empty() && end < slot.parts.size() && parts[end] == slot.parts[end]) ++end;
    const size_t from = starts[i].batch, to = batchAfter(end);
    const bool worth = end > i && (to - from > 1 || batches[from].indices.size() > 6);
    if (worth && end - i > run) {
      first = i;
      run = end - i;
    }
    i = std::max(end, i + 1);
  }
  // The kept parts serve where they are all there still, unless more than they hold now stands.
  bool make = run > 0;
  const size_t kept = slot.kept.size();
  for (size_t i = 0; kept >= run && kept > 0 && i + kept <= parts.size(); ++i) {
    if (std::equal(slot.kept.begin(), slot.kept.end(), parts.begin() + static_cast<ptrdiff_t>(i))) {
      first = i;
      run = kept;
      make = false;
      break;
    }
  }
  // Another list's layer stays while it shows; a room that does not fit is made, and wiped, in the frame before the
  // one that first draws into it, which has enough to do.
  if (make && _layers->holder != 0 && _layers->holder != slot.id) run = 0;
  if (make && run > 0 && !fits) {
    const FrameNotes::Span note("room for a layer {}x{} made", size.x, size.y);
    picture.Make(size, masks, fromTop);
    _layers->lastKept = _framesEnded;
    _layers->keptInRoom = false;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (masks ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    BindTarget();
    run = 0;
  }
  slot.kept.clear();
  if (run > 0) {
    slot.kept.assign(parts.begin() + static_cast<ptrdiff_t>(first),
                     parts.begin() + static_cast<ptrdiff_t>(first + run));
  }
  slot.parts = std::move(parts);

  if (run == 0) {
    if (_layers->holder == slot.id) _layers->holder = 0;
    DrawBatches(list, firstBatch, batches.size());
  } else {
    _layers->holder = slot.id;
    _layers->lastKept = _framesEnded;
    _layers->keptInRoom = true;
    _drewThroughLayer = true;
    const size_t from = starts[first].batch, to = batchAfter(first + run);
    DrawBatches(list, firstBatch, from);
    if (make) {
      const FrameNotes::Span note("layer kept anew {}x{}", size.x, size.y);
      KeepLayer(list, from, to);
    } else {
      FrameNotes::Note("layer shown");
    }
    ShowLayer(picture.texture, picture.fromTop);
    for (const DrawList::PixelBox& box : _layers->inPlace) {
      _layerBox = box;
      DrawBatches(list, from, to);
    }
    _layerBox.reset();
    DrawBatches(list, to, batches.size());
  }
}

void GpuDevice::KeepLayer(const DrawList& list, size_t from, size_t to) {
  LayerPicture& picture = _layers->picture;
  const GLbitfield wipe = GL_COLOR_BUFFER_BIT | (picture.masks ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
  DrawFromTop(picture.fromTop);
  glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(wipe);
  DrawBatches(list, from, to);
  // The same shapes again, each counted where it lies, through the same masks.
  glBindFramebuffer(GL_FRAMEBUFFER, picture.countFramebuffer);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 1, 1, 0);
  glClear(wipe);
  _countsShapes = true;
  DrawBatches(list, from, to);
  _countsShapes = false;
  DrawFromTop(false);
  glBlendEquation(GL_FUNC_ADD);
  const auto width = static_cast<int>(picture.size.x), height = static_cast<int>(picture.size.y);
  std::vector<Color32> counts(static_cast<size_t>(width) * static_cast<size_t>(height));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, counts.data());
  std::vector<DrawList::PixelBox>& boxes = _layers->inPlace;
  boxes = BoxesToDrawInPlace(counts, width, height);
  // Clear there, so that showing the picture leaves what lies beneath as it is for the shapes drawn in place.
  glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  int64_t pixels = 0;
  for (DrawList::PixelBox& box : boxes) {
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
    glClear(GL_COLOR_BUFFER_BIT);
    pixels += int64_t{box.right - box.left} * (box.top - box.bottom);
    // A picture drawn from the top holds the target's rows upside down.
    if (picture.fromTop) box = {box.left, height - box.top, box.right, height - box.bottom};
  }
  FrameNotes::Note("layer drawn in place within {} boxes, {} pixels", boxes.size(), pixels);
  BindTarget();
}

bool GpuDevice::Keepable(const DrawList::Batch& batch) const {
  // Only what blends as the layer is blended over the scene can be kept: plain shapes, whose shader takes nothing
  // that changes by itself, blended by their alpha, and that add no light.
  const DrawList::State& state = batch.state;
  return !state.material && state.blend == BlendMode::Alpha && state.texture != _target;
}

// The software renderer makes a program of its own for each pairing of shader, state, kind of picture and kind of
// target the first time that it draws one, some tens of milliseconds each where it finds none made by an earlier run:
// a window over the whole screen kept as a layer for the first time made its pairings with half floats then, 0.3 s
// in one frame. A list drawn unseen ahead of need, as a window's stand-in is, makes them now: what a layer would hold
// of it into a pixel of the layer's kind, and the layer shown over the target, all cut away.
void GpuDevice::WarmLayer(const DrawList& list) {
  const std::span<const DrawList::Batch> batches = list.Batches();
  const size_t from = list.Starts().front().batch;
  const bool masks = std::ranges::any_of(batches.subspan(from), [](const DrawList::Batch& batch) {
    return batch.state.stencil != DrawList::StencilUse::None;
  });
  LayerPicture& pixel = _layers->warmer;
  if (!pixel.framebuffer || (masks && !pixel.masks)) pixel.Make({1, 1}, masks, false);
  // Drawn, and counted.
  for (const bool counts : {false, true}) {
    glBindFramebuffer(GL_FRAMEBUFFER, counts ? pixel.countFramebuffer : pixel.framebuffer);
    _countsShapes = counts;
    for (size_t first = from; first < batches.size();) {
      size_t last = first;
      while (last < batches.size() && Keepable(batches[last])) ++last;
      if (last > first) DrawBatches(list, first, last);
      first = last + 1;
    }
  }
  _countsShapes = false;
  glBlendEquation(GL_FUNC_ADD);
  BindTarget();
  ShowLayer(pixel.texture, false);
  // Sent on at once: left with what is drawn on the target next, the layer's showing, cut away as it is, changed by a
  // rounding step how the software renderer drew some of that.
  glFlush();
}

void GpuDevice::ShowLayer(unsigned picture, bool fromTop) {
  glUseProgram(_layers->program);
  glUniform1i(_layers->topRow, fromTop ? static_cast<int>(TargetSize().y) - 1 : -1);
  glBindVertexArray(_layers->array);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  if (_unseen) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

bool GpuDevice::ShowsKeptPictures() {
  if (!_keptProgramTried) {
    _keptProgramTried = true;
    _keptProgram = LinkLayerProgram();
    if (_keptProgram) glGenVertexArrays(1, &_keptArray);
    BindTarget();
  }
  const bool sampled = _target ? _target->_sampledFramebuffer != 0 : _windowSampled;
  return _keptProgram != 0 && !sampled;
}

bool GpuDevice::WindowShowsKeptPictures() {
  ShowsKeptPictures();
  return _keptProgram != 0 && !_windowSampled;
}

bool GpuDevice::ShowKept(const RenderTexture& picture) {
  DrawWaiting();
  _wiped.reset();
  _drewSinceFrameEnd = true;
  const Vec2 size = TargetSize();
  const DrawList::PixelBox whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  const DrawList::PixelBox box = _within ? *_within : whole;
  if (picture.Size() == size) {
    // A picture in the window's own order of colours is taken as it lies; another through a copy laid out so.
    const bool copied = !_target && !picture._inWindowColours;
    if (copied && (_windowCopy.of != &picture || _windowCopy.version != picture._deviceVersion)) {
      CopyForWindow(picture, {});
    }
    const bool fromCopy = copied && _windowCopy.of == &picture;
    if (_target || fromCopy || picture._asWindow) {
      // With the scissor off: a copy that it would cut is drawn by the renderer, rather than moved as memory.
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fromCopy ? _windowCopy.framebuffer : picture._framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, TargetFramebuffer());
      // The window's copy and a picture drawn as the window is lie upside down; the window itself, as the renderer
      // takes it, and other pictures upright.
      const auto rows = [&](bool upsideDown) {
        return upsideDown ? std::pair(whole.top - box.bottom, whole.top - box.top) : std::pair(box.bottom, box.top);
      };
      const auto [fromBottom, fromTop] = rows(fromCopy || picture._asWindow);
      const auto [toBottom, toTop] = rows(_target && _target->_asWindow);
      glBlitFramebuffer(box.left, fromBottom, box.right, fromTop, box.left, toBottom, box.right, toTop,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      BindTarget();
      return false;
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture._handle);
  // A picture drawn into has no smaller copies, and one that would take them from the default filter reads as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  if (_within) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(_within->left, _within->bottom, _within->right - _within->left, _within->top - _within->bottom);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  DrawPixelsOf(picture._handle);
  return true;
}

void GpuDevice::CopyIntoWindow(const RenderTexture& picture, uint64_t since,
                               std::span<const DrawList::PixelBox> boxes) {
  DrawWaiting();
  // A picture drawn as the window is lies as the window's rows do, and is its own copy.
  const bool asCopy = picture._asWindow;
  if (!asCopy && (_windowCopy.of != &picture || _windowCopy.version != picture._deviceVersion)) {
    const bool heldSince = _windowCopy.of == &picture && _windowCopy.version == since;
    CopyForWindow(picture, heldSince ? boxes : std::span<const DrawList::PixelBox>());
  }
  if (asCopy || _windowCopy.of == &picture) {
    // The whole of it, with the scissor off, so that its rows are moved as memory.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, asCopy ? picture._framebuffer : _windowCopy.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int width = picture.Width(), height = picture.Height();
    glBlitFramebuffer(0, height, width, 0, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindTarget();
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, picture.Width(), picture.Height());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture._handle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glDisable(GL_SCISSOR_TEST);
  DrawPixelsOf(picture._handle);
  BindTarget();
}

void GpuDevice::DrawPixelsOf(unsigned picture) {
  glUseProgram(_keptProgram);
  DrawPixelsWithProgramInUse(picture);
}

void GpuDevice::DrawPixelsWithProgramInUse(unsigned picture) {
  glBindVertexArray(_keptArray);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

size_t GpuDevice::LayerRoomBytes() const {
  if (!_layers || !_layers->picture.framebuffer) return 0;
  const LayerPicture& room = _layers->picture;
  const auto pixels = static_cast<size_t>(room.size.x) * static_cast<size_t>(room.size.y);
  // Two pictures of four colours of 8 bits, and the depth and stencil of a list with masks.
  return pixels * (8 + (room.masks ? 4 : 0));
}

// The room of a screen's two pictures holds 8 MB of the software renderer's memory, 12 with masks. It stays while
// windows come and go over a scene, and goes once no layer has been kept or shown for so many frames: the next window
// to stand still makes it again, in the frame before its layer is first kept, as the first one did.
void GpuDevice::LetLayerRoomGo(int64_t framesUnused) {
  // A room is made for the list whose parts stood as they were, to keep them in the next frame. Where the next frames
  // keep nothing in it, the list has moved on, as the windows in the 3D lobby's first frame from the home do, and the
  // room would stand empty until the scene changes: it goes, and a list that stands again makes it anew.
  constexpr int64_t kFramesAnEmptyRoomWaits = 3;
  if (_layers && !_layers->keptInRoom) framesUnused = std::min(framesUnused, kFramesAnEmptyRoomWaits);
  if (!_layers || !_layers->picture.framebuffer || _framesEnded - _layers->lastKept < framesUnused) return;
  _layers->picture.Release();
  _layers->holder = 0;
}

void GpuDevice::LetLayerRoomOfTheSceneLeftGo() {
  constexpr int64_t kFramesUnusedAsTheSceneGoes = 60;
  if (IsOpen()) Instance().LetLayerRoomGo(kFramesUnusedAsTheSceneGoes);
}

bool GpuDevice::DrawRowsOf(unsigned picture, int rows, int columns) {
  if (!_rowsProgramTried) {
    _rowsProgramTried = true;
    _rowsProgram = LinkLayerProgram(kRowsAboveFragmentSource);
    _rowsAbove = _rowsProgram ? glGetUniformLocation(_rowsProgram, "uPixelsBeyond") : -1;
  }
  if (!_rowsProgram || !_keptArray) return false;
  glUseProgram(_rowsProgram);
  glUniform2i(_rowsAbove, columns, rows);
  DrawPixelsWithProgramInUse(picture);
  return true;
}

int GpuDevice::RememberedLists() const { return _layers ? static_cast<int>(_layers->slots.size()) : 0; }

void GpuDevice::EndLayers() {
  // A list no longer drawn lets its layer go.
  std::erase_if(_layers->slots, [&](const Layers::Slot& slot) {
    if (!slot.seen && _layers->holder == slot.id) _layers->holder = 0;
    return !slot.seen;
  });
  for (Layers::Slot& slot : _layers->slots) slot.seen = false;
}

}  // namespace velmora
