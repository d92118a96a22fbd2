// Windows over a scene: the part of a flat list from a shape over the whole target upward, kept as a picture of its own
// while it stays as it was, and shown over what lies beneath it as one copy.
//
// Blending with alpha multiplied in is the same whichever way it is grouped: a window's dim and panels drawn into a
// clear picture, and that picture drawn over the scene, give what drawing them over the scene one after another gives,
// but for a rounding step. A dim over the whole screen and the large pictures of its window cost the software renderer
// several screens of pixels a frame; their picture costs one.

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/gpu_device.h"
#include "engine/render/gpu_program.h"

namespace velmora {
namespace {

// The layer over the target pixel for pixel, blended as the lists are, by one triangle over the whole target.
constexpr const char* kLayerVertexSource = R"(#version 300 es
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
})";

constexpr const char* kLayerFragmentSource = R"(#version 300 es
precision highp float;
uniform highp sampler2D uLayer;
out vec4 pixel;
void main() {
  pixel = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
})";

// The same from a picture's pixels some rows above.
constexpr const char* kRowsAboveFragmentSource = R"(#version 300 es
precision highp float;
uniform highp sampler2D uLayer;
uniform int uRowsAbove;
out vec4 pixel;
void main() {
  pixel = texelFetch(uLayer, ivec2(gl_FragCoord.xy) + ivec2(0, uRowsAbove), 0);
})";

// Null if it does not build, which leaves every list drawn in place.
GLuint LinkLayerProgram(const char* fragmentSource = kLayerFragmentSource) {
  std::string remarks;
  const GLuint program = LinkProgram(kLayerVertexSource, fragmentSource, remarks);
  if (program == 0) return 0;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uLayer"), 0);
  return program;
}

// Colours of half floats: blended in 8 bits, the clear parts of a layer would round once more than the pixels drawn in
// place, and a pixel could come out two steps from them. Depth and stencil only for a list with masks.
struct LayerPicture {
  Vec2 size{0};
  bool masks = false;
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;

  void Make(Vec2 room, bool withMasks) {
    Release();
    size = room;
    masks = withMasks;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA16F, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (!masks) return;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(size.x),
                          static_cast<GLsizei>(size.y));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }

  void Release() {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &texture);
    texture = framebuffer = depth = 0;
  }
};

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
  // The frame that last kept or showed a layer.
  int64_t lastKept = 0;
  GLuint program = 0;
  GLuint array = 0;
};

void GpuDevice::MakeLayers() {
  _layers = new Layers;
  // Without room of half floats to draw into, every list is drawn in place.
  if (!_halfFloatTargets) return;
  _layers->program = LinkLayerProgram();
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
  const bool fits = picture.framebuffer && picture.size == size && (picture.masks || !masks);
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
    // Light added, by a colour beyond its alpha, may go past white, where the target stops each shape and the layer's
    // half floats do not: a translucent shape over it would come out lighter through the layer.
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
    picture.Make(size, masks);
    _layers->lastKept = _framesEnded;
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
    _drewThroughLayer = true;
    const size_t from = starts[first].batch, to = batchAfter(first + run);
    DrawBatches(list, firstBatch, from);
    if (make) {
      const FrameNotes::Span note("layer kept anew {}x{}", size.x, size.y);
      glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | (picture.masks ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
      DrawBatches(list, from, to);
      BindTarget();
    } else {
      FrameNotes::Note("layer shown");
    }
    ShowLayer(picture.texture);
    DrawBatches(list, to, batches.size());
  }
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
  if (!pixel.framebuffer || (masks && !pixel.masks)) pixel.Make({1, 1}, masks);
  glBindFramebuffer(GL_FRAMEBUFFER, pixel.framebuffer);
  for (size_t first = from; first < batches.size();) {
    size_t last = first;
    while (last < batches.size() && Keepable(batches[last])) ++last;
    if (last > first) DrawBatches(list, first, last);
    first = last + 1;
  }
  BindTarget();
  ShowLayer(pixel.texture);
  // Sent on at once: left with what is drawn on the target next, the layer's showing, cut away as it is, changed by a
  // rounding step how the software renderer drew some of that.
  glFlush();
}

void GpuDevice::ShowLayer(unsigned picture) {
  glUseProgram(_layers->program);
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
    if (!_target && (_windowCopy.of != &picture || _windowCopy.version != picture._deviceVersion)) {
      CopyForWindow(picture, {});
    }
    const bool fromCopy = !_target && _windowCopy.of == &picture;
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
  if (_windowCopy.of != &picture || _windowCopy.version != picture._deviceVersion) {
    const bool heldSince = _windowCopy.of == &picture && _windowCopy.version == since;
    CopyForWindow(picture, heldSince ? boxes : std::span<const DrawList::PixelBox>());
  }
  if (_windowCopy.of == &picture) {
    // The whole of it, with the scissor off, so that its rows are moved as memory.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _windowCopy.framebuffer);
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
  // Half floats of four colours, and the depth and stencil of a list with masks.
  return pixels * (8 + (room.masks ? 4 : 0));
}

void GpuDevice::LetLayerRoomGo() {
  // The room of a screen in half floats holds 8 MB of the software renderer's memory, 12 with masks. It stays while
  // windows come and go over a scene, and goes once no layer has been kept or shown for this many frames: the next
  // window to stand still makes it again, in the frame before its layer is first kept, as the first one did.
  constexpr int64_t kFramesTheRoomOutlasts = 600;
  if (!_layers || !_layers->picture.framebuffer || _framesEnded - _layers->lastKept < kFramesTheRoomOutlasts) return;
  _layers->picture.Release();
  _layers->holder = 0;
}

bool GpuDevice::DrawRowsOf(unsigned picture, int rows) {
  if (!_rowsProgramTried) {
    _rowsProgramTried = true;
    _rowsProgram = LinkLayerProgram(kRowsAboveFragmentSource);
    _rowsAbove = _rowsProgram ? glGetUniformLocation(_rowsProgram, "uRowsAbove") : -1;
  }
  if (!_rowsProgram || !_keptArray) return false;
  glUseProgram(_rowsProgram);
  glUniform1i(_rowsAbove, rows);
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
