#include "engine/render/gpu_device.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/render/block_picture.h"
#include "engine/render/gpu/gl_context.h"
#include "engine/render/gpu_pixel_boxes.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"

namespace velmora {
namespace {

using StencilUse = DrawList::StencilUse;

// Blocks of 4 x 4 pixels with eight levels of alpha, as BlockPicture holds them; named by the extension that brings it.
constexpr GLenum kRgbaBlocks = 0x83F3;

// The texture times the colour, whatever its blend: one program serves them all.
bool Plain(const Shader& shader) { return shader.source.empty() && shader.shapeValues.empty(); }

// Masks cut along the half-opaque line of their picture.
const Shader& MaskShader() {
  static const Shader shader{
      .name = "Mask", .source = "vec4 Shade() { if (texture(uTexture, vUv).a < 0.5) discard; return vec4(0.0); }"};
  return shader;
}

// The colour alone, for the plain white picture, whose every sample is one: the same pixels as the texture times the
// colour, without the sampling, which is most of a pixel's work on the software renderer. Dims and flat panels are
// drawn so.
const Shader& ColourShader() {
  static const Shader shader{.name = "Colour", .source = "vec4 Shade() { return vColor; }"};
  return shader;
}

// The device holds rows from the bottom up, with alpha multiplied in.
void FlipRows(Bitmap& bitmap) {
  for (int top = 0, bottom = bitmap.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(&bitmap.At(0, top), &bitmap.At(0, top) + bitmap.width, &bitmap.At(0, bottom));
  }
}

void ToDeviceForm(Bitmap& bitmap) {
  FlipRows(bitmap);
  for (Color32& pixel : bitmap.pixels) {
    if (pixel.a == 255) continue;
    // What the scaling gives, sooner: most of what is not opaque in art is clear.
    if (pixel.a == 0) {
      pixel = {};
      continue;
    }
    const auto scale = [&](uint8_t value) { return static_cast<uint8_t>((value * pixel.a + 127) / 255); };
    pixel = {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
  }
}

void FromDeviceForm(Bitmap& bitmap) {
  FlipRows(bitmap);
  for (Color32& pixel : bitmap.pixels) {
    if (pixel.a == 255 || pixel.a == 0) continue;
    const auto scale = [&](uint8_t value) { return static_cast<uint8_t>(std::min(value * 255 / pixel.a, 255)); };
    pixel = {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
  }
}

// Each pixel the average of the four that it covers; an odd last row or column is left out, as the device does.
Bitmap Halved(const Bitmap& bitmap) {
  Bitmap half(std::max(1, bitmap.width / 2), std::max(1, bitmap.height / 2));
  for (int y = 0; y < half.height; ++y) {
    const int top = std::min(2 * y, bitmap.height - 1), bottom = std::min(2 * y + 1, bitmap.height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int left = std::min(2 * x, bitmap.width - 1), right = std::min(2 * x + 1, bitmap.width - 1);
      const Color32 a = bitmap.At(left, top), b = bitmap.At(right, top), c = bitmap.At(left, bottom),
                    d = bitmap.At(right, bottom);
      const auto mean = [](int p, int q, int r, int s) { return static_cast<uint8_t>((p + q + r + s + 2) / 4); };
      half.At(x, y) = {mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b),
                       mean(a.a, b.a, c.a, d.a)};
    }
  }
  return half;
}

// Made here from the pixels at hand: the software renderer compiles a program of its own to make them, which costs
// the first picture shown small a tenth of a second. Gives the bytes that they take.
size_t UploadSmallerCopies(const Bitmap& bitmap) {
  size_t bytes = 0;
  Bitmap level = Halved(bitmap);
  for (int depth = 1; depth <= GpuDevice::kDeepestMipmap; ++depth, level = Halved(level)) {
    glTexImage2D(GL_TEXTURE_2D, depth, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.pixels.data());
    bytes += level.pixels.size() * sizeof(Color32);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GpuDevice::kDeepestMipmap);
  return bytes;
}

size_t PixelBytes(int width, int height) {
  return size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height);
}

void SetWrap(bool repeats) {
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glTexParameteri(GL_TEXTURE_2D, axis, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
}

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetBlend(BlendMode mode) {
  Switch(GL_BLEND, mode != BlendMode::Opaque);
  switch (mode) {
    case BlendMode::Additive: return glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    case BlendMode::Multiply: return glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    default: return glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void SetStencil(StencilUse use, int level) {
  Switch(GL_STENCIL_TEST, use != StencilUse::None);
  glStencilFunc(GL_EQUAL, level, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, use == StencilUse::Raise ? GL_INCR : use == StencilUse::Lower ? GL_DECR : GL_KEEP);
}

// For telling which pixels of a layer come out of it as drawn in place: each shape halves the colours where it lies,
// whatever its own, and the alpha keeps that of the most opaque one there.
void CountShapes() {
  glBlendColor(0.5f, 0.5f, 0.5f, 0.5f);
  glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
  glBlendFuncSeparate(GL_ZERO, GL_CONSTANT_COLOR, GL_ONE, GL_ONE);
}

void SetState(const DrawList::State& state) {
  SetBlend(state.blend);
  SetStencil(state.stencil, state.stencilLevel);
  Switch(GL_DEPTH_TEST, state.material && state.material->GetShader().depthTest);
  glEnable(GL_SCISSOR_TEST);
}

// Where clip space's top and bottom land in the target's rows, and its depth from -1 to 1, as OpenGL ES has it.
constexpr GLenum kClipFromBottom = 0x8CA1, kClipFromTop = 0x8CA2, kClipDepthBothWays = 0x935E;

constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT

GLuint NewFramebuffer() {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return framebuffer;
}

GLuint AttachBuffer(GLenum attachment, GLenum format, int samples, int width, int height) {
  GLuint buffer = 0;
  glGenRenderbuffers(1, &buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
  return buffer;
}

void Blit(GLuint from, Vec2 fromSize, GLuint to, Vec2 toSize) {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                    fromSize == toSize ? GL_NEAREST : GL_LINEAR);
}

// A byte of pixels costs the software renderer some four times what a byte of blocks does, to make room for and to take
// (they are converted on the way): a picture handed over in bands counts each of its bytes four times.
constexpr size_t kPixelByteCost = 4;

// Textures' device versions are drawn from one count, so that no two textures ever share one.
uint64_t lastVersion = 0;

// What the device holds of every texture, in bytes.
size_t pictureBytes = 0;
int64_t depthWipes = 0;
int64_t colourWipes = 0;
bool unpacksBlocks = false;

template <class T>
void Append(std::string& bytes, const T& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void DescribeAttribute(GpuProgram::Attribute attribute, int parts, GLenum type, size_t offset) {
  LayVertexPart(attribute, parts, type, sizeof(DrawList::DeviceVertex), offset);
}

}  // namespace

namespace {

bool deviceOpen = false;
// Whether the device has lists waiting, known without the device, which may be gone as the program ends.
bool listsWait = false;

// The pictures that have a plain copy of their blocks, and those that earned one in the frame being drawn; never freed,
// since a texture may go after the device as the program ends.
std::vector<Texture*>& PlainCopied() {
  static auto* copied = new std::vector<Texture*>;
  return *copied;
}
std::vector<Texture*>& CopiesEarned() {
  static auto* earned = new std::vector<Texture*>;
  return *earned;
}
// Those of them earned ahead of a window that will show them.
std::vector<Texture*>& CopiesEarnedAhead() {
  static auto* earned = new std::vector<Texture*>;
  return *earned;
}
// Those earned ahead of a view to be made one a frame, in turn, from the end of the frame counted here on.
std::vector<Texture*>& CopiesEarnedInTurn() {
  static auto* earned = new std::vector<Texture*>;
  return *earned;
}
int64_t copiesInTurnFrom = 0;
// The pictures whose plain copies were made so.
std::vector<Texture*>& CopiesMadeInTurn() {
  static auto* made = new std::vector<Texture*>;
  return *made;
}

}  // namespace

GpuDevice& GpuDevice::Instance() {
  static GpuDevice device;
  return device;
}

bool GpuDevice::IsOpen() { return deviceOpen; }

GpuDevice::GpuDevice() {
  deviceOpen = true;
  GlContext::EnsureOpen();
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  _flatVertices = buffers[0];
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  DescribeAttribute(GpuProgram::kPosition, 4, GL_FLOAT, offsetof(DrawList::DeviceVertex, position));
  DescribeAttribute(GpuProgram::kUv, 2, GL_FLOAT, offsetof(DrawList::DeviceVertex, uv));
  DescribeAttribute(GpuProgram::kColor, 4, GL_UNSIGNED_BYTE, offsetof(DrawList::DeviceVertex, color));
  DescribeAttribute(GpuProgram::kShape, 2, GL_FLOAT, offsetof(DrawList::DeviceVertex, shape));
  DescribeAttribute(GpuProgram::kSlot, 1, GL_FLOAT, offsetof(DrawList::DeviceVertex, slot));
  glDisable(GL_DITHER);
  glDepthFunc(GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const auto bits = [](GLenum attachment, GLenum size) {
    GLint kind = GL_NONE, count = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    if (kind != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &count);
    return count;
  };
  GLint sampled = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampled);
  _windowSampled = sampled != 0;
  _windowKeeps = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
                 bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8 && sampled == 0;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  _samplesBlocks = extensions && std::strstr(extensions, "GL_EXT_texture_compression_s3tc");
  _bgraPictures = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
  _interpolatesFlat = extensions && std::strstr(extensions, "GL_NV_shader_noperspective_interpolation");
  if (extensions && std::strstr(extensions, "GL_EXT_clip_control")) {
    _clipControl = reinterpret_cast<decltype(_clipControl)>(GlContext::Function("glClipControlEXT"));
  }
}

void GpuDevice::Release(Texture& texture) {
  // A list that waits may show it.
  if (listsWait) Instance().DrawWaiting();
  // A picture handed over in part is handed over again whole.
  if (texture._handing) texture._file = std::move(texture._handing->file);
  texture._handing.reset();
  // One that earned a copy ahead waits for it in these lists though no frame has drawn it within boxes yet.
  std::erase(CopiesEarned(), &texture);
  std::erase(CopiesEarnedAhead(), &texture);
  std::erase(CopiesEarnedInTurn(), &texture);
  if (texture._plainCopy || texture._lastFrameInBoxes >= 0 || texture._lastFrameCopySampled >= 0) {
    DropPlainCopy(texture);
    std::erase(PlainCopied(), &texture);
    texture._framesInBoxes = 0;
    texture._lastFrameInBoxes = -1;
    texture._lastFrameCopySampled = -1;
    texture._rowsInBoxes.clear();
    texture._areasInBoxes.clear();
  }
  if (texture._handle) glDeleteTextures(1, &texture._handle);
  texture._handle = 0;
  texture._stale = true;
  texture._sampledAsBlocks = false;
  SetDeviceBytes(texture, 0);
}

size_t GpuDevice::PictureBytes() { return pictureBytes; }

void GpuDevice::SetUnpacksBlocks(bool unpacks) { unpacksBlocks = unpacks; }

void GpuDevice::SetFrameHasThings(bool has) {
  _frameHasThings = has;
  // Made before the lists beneath the first things that the device shows, which note them and wait for them with it.
  if (has && !_solid) MakeSolidState();
}

bool GpuDevice::SamplesBlocks() const { return _samplesBlocks && !unpacksBlocks; }

void GpuDevice::SetDeviceBytes(Texture& texture, size_t bytes) {
  pictureBytes += bytes - texture._deviceBytes;
  texture._deviceBytes = bytes;
}

void GpuDevice::ReleaseTarget(RenderTexture& target) {
  if (listsWait) Instance().DrawWaiting();
  // Drawing may stop in a texture that goes before the next frame names its own target, as a camera's drawn into one
  // outside the frames; what binds the target until then binds the window's.
  if (Instance()._target == &target) Instance()._target = nullptr;
  if (Instance()._windowCopy.of == &target) Instance().DropWindowCopy();
  if (target.HasStorage()) {
    const GLuint framebuffers[] = {target._framebuffer, target._sampledFramebuffer};
    const GLuint buffers[] = {target._depthBuffer, target._sampledColors};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(2, buffers);
    target._framebuffer = target._sampledFramebuffer = target._depthBuffer = target._sampledColors = 0;
  }
  Release(target);
}

namespace {

Bitmap ReadFramebuffer(GLuint framebuffer, int width, int height, bool opaque) {
  Bitmap bitmap(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
  if (opaque) {
    for (Color32& pixel : bitmap.pixels) pixel.a = 255;
  }
  FromDeviceForm(bitmap);
  return bitmap;
}

}  // namespace

Bitmap GpuDevice::Read(const RenderTexture& target, bool opaque) {
  if (listsWait) Instance().DrawWaiting();
  return ReadFramebuffer(target._framebuffer, target.Width(), target.Height(), opaque);
}

Bitmap GpuDevice::ReadWindow(int width, int height) {
  if (listsWait) Instance().DrawWaiting();
  return ReadFramebuffer(0, width, height, true);
}

void GpuDevice::Bind(Texture& texture, bool withMipmaps) {
  if (!texture._handle) glGenTextures(1, &texture._handle);
  glBindTexture(GL_TEXTURE_2D, texture._handle);
  if (texture._stale) Upload(texture, withMipmaps);
  if (texture._handing) HandOver(texture, SIZE_MAX);
  if (texture._deviceRepeats != texture._repeats) SetWrap(texture._deviceRepeats = texture._repeats);
  if (!texture._patches.empty()) {
    const bool beside = PatchesGoBeside(texture);
    const uint64_t told = ToldBeforePatches(texture);
    texture._deviceVersion = ++lastVersion;
    texture._onlyPatched = beside;
    if (beside) {
      texture._toldBeforePatches = told;
      texture._patchedInto = texture._deviceVersion;
      for (const auto& [x, y, part] : texture._patches) {
        texture._patchedBoxes[y][x] = {x, y, x + part.width, y + part.height};
      }
    } else {
      texture._patchedBoxes.clear();
    }
    // Its smaller copies would show the picture as it was: they are made again from it when it is next shown small.
    if (texture._canMakeMipmaps) texture._hasMipmaps = false;
  }
  for (auto& [x, y, part] : texture._patches) {
    ToDeviceForm(part);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, texture._height - y - part.height, part.width, part.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, part.pixels.data());
  }
  texture._patches.clear();
}

void GpuDevice::Upload(Texture& texture, bool withMipmaps) {
  texture._deviceVersion = ++lastVersion;
  // The bytes held are counted afresh below, and a copy of the picture before would be outdated.
  DropPlainCopy(texture);
  texture._sampledAsBlocks = false;
  texture._stale = texture._hasMipmaps = false;
  texture._holdsPicture = texture.HasFile() || !texture._pixels.Empty();
  texture._canMakeMipmaps = texture._holdsPicture;
  texture._onlyPatched = !texture._holdsPicture;
  texture._patchedBoxes.clear();
  texture._patchedInto = 0;
  // Known again below, from the pixels that the device is handed.
  texture._opaque = false;
  SetWrap(texture._deviceRepeats = texture._repeats);
  if (!texture._holdsPicture) {
    const FrameNotes::Span note("room for {} {}x{} made on the renderer", texture._name, texture._width,
                                texture._height);
    // A target in the window's order of colours has its room made in that order as its storage is made, at once.
    if (_roomInWindowColours) {
      SetDeviceBytes(texture, PixelBytes(texture._width, texture._height));
      return;
    }
    // The device wipes its own room: a cleared picture handed to it would be read through and copied, which costs the
    // software renderer half as much again as the room itself.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture._width, texture._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetDeviceBytes(texture, PixelBytes(texture._width, texture._height));
    Wipe(texture);
    return;
  }

  const FrameNotes::Span note("picture {} {}x{} handed to the renderer{}", texture._name, texture._width,
                              texture._height, texture.HasFile() ? ", read first" : "");
  Bitmap bitmap = std::move(texture._pixels);
  texture._pixels = {};
  if (texture.HasFile()) {
    const std::string bytes = texture.TakeFile();
    if (BlockPicture::IsOne(bytes)) return UploadBlocks(texture, bytes);
    std::optional<Bitmap> decoded = Bitmap::Decode(bytes);
    if (!decoded) EngineErrors::Report("The texture \"{}\" is not a picture", texture._name);
    bitmap = decoded ? std::move(*decoded) : Bitmap(texture._width, texture._height);
  }
  texture._opaque = bitmap.Opaque();
  ToDeviceForm(bitmap);
  texture._width = bitmap.width;
  texture._height = bitmap.height;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bitmap.pixels.data());
  SetDeviceBytes(texture, PixelBytes(bitmap.width, bitmap.height));
  if (withMipmaps) {
    SetDeviceBytes(texture, texture._deviceBytes + UploadSmallerCopies(bitmap));
    texture._hasMipmaps = true;
  }
}

void GpuDevice::UploadBlocks(Texture& texture, std::string_view bytes) {
  texture._canMakeMipmaps = false;
  const std::optional<BlockPicture> picture = BlockPicture::Parse(bytes);
  if (!picture || picture->width != texture._width || picture->height != texture._height) {
    EngineErrors::Report("The texture \"{}\" is no whole block picture of its size", texture._name);
    const Bitmap clear(texture._width, texture._height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, clear.width, clear.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.pixels.data());
    SetDeviceBytes(texture, PixelBytes(clear.width, clear.height));
    return;
  }
  const int levels = static_cast<int>(picture->levels.size());
  size_t held = 0;
  for (int level = 0; level < levels; ++level) {
    const int width = picture->LevelWidth(level), height = picture->LevelHeight(level);
    if (SamplesBlocks()) {
      texture._sampledAsBlocks = true;
      const std::string_view blocks = picture->levels[level];
      glCompressedTexImage2D(GL_TEXTURE_2D, level, kRgbaBlocks, width, height, 0, static_cast<GLsizei>(blocks.size()),
                             blocks.data());
      held += blocks.size();
    } else {
      const Bitmap unpacked = picture->DeviceLevel(level);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, unpacked.pixels.data());
      held += PixelBytes(width, height);
    }
  }
  SetDeviceBytes(texture, held);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  texture._hasMipmaps = levels > 1;
}

bool GpuDevice::PatchesGoBeside(const Texture& texture) {
  if (!texture._onlyPatched) return false;
  const auto meet = [](const Texture::PatchedBox& a, const Texture::PatchedBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (size_t i = 0; i < texture._patches.size(); ++i) {
    const auto& [x, y, part] = texture._patches[i];
    const Texture::PatchedBox box{x, y, x + part.width, y + part.height};
    if (part.width < 2 || part.height < 2) return false;
    for (int row = 0; row < part.height; ++row) {
      const bool rim = row == 0 || row == part.height - 1;
      for (int column = 0; column < part.width; column += rim ? 1 : part.width - 1) {
        if (part.At(column, row) != Color32{0, 0, 0, 0}) return false;
      }
    }
    for (size_t j = 0; j < i; ++j) {
      const auto& [otherX, otherY, other] = texture._patches[j];
      if (meet(box, {otherX, otherY, otherX + other.width, otherY + other.height})) return false;
    }
    for (const auto& [top, row] : texture._patchedBoxes) {
      if (top >= box.bottom) break;
      for (const auto& [left, earlier] : row) {
        if (meet(box, earlier)) return false;
      }
    }
  }
  return true;
}

uint64_t GpuDevice::ToldBeforePatches(const Texture& texture) {
  const bool patchedBeside = texture._patchedInto != 0 && texture._deviceVersion == texture._patchedInto;
  return patchedBeside ? texture._toldBeforePatches : texture._deviceVersion;
}

bool GpuDevice::SamplesOnlyWithinPatches(const DrawList& list, const DrawList::Batch& batch) {
  const DrawList::State& state = batch.state;
  const Texture& texture = *state.texture;
  const bool masks = state.stencil == StencilUse::Raise || state.stencil == StencilUse::Lower;
  if (!texture._onlyPatched || state.minified || masks || texture._deviceRepeats ||
      (state.material && !Plain(state.material->GetShader())) || batch.indices.empty() ||
      (!texture._patches.empty() && !PatchesGoBeside(texture))) {
    return false;
  }
  // Filtering reads a pixel beyond the box of a triangle's picture coordinates, within the patch's clear rim.
  const auto within = [&](float left, float top, float right, float bottom) {
    constexpr float kSlack = 1.f / 256;
    const auto holds = [&](int boxLeft, int boxTop, int boxRight, int boxBottom) {
      return left >= static_cast<float>(boxLeft) - kSlack && top >= static_cast<float>(boxTop) - kSlack &&
             right <= static_cast<float>(boxRight) + kSlack && bottom <= static_cast<float>(boxBottom) + kSlack;
    };
    for (const auto& [x, y, part] : texture._patches) {
      if (holds(x, y, x + part.width, y + part.height)) return true;
    }
    auto row = texture._patchedBoxes.upper_bound(static_cast<int>(std::floor(top + kSlack)));
    if (row == texture._patchedBoxes.begin()) return false;
    --row;
    auto box = row->second.upper_bound(static_cast<int>(std::floor(left + kSlack)));
    if (box == row->second.begin()) return false;
    --box;
    return holds(box->second.left, box->second.top, box->second.right, box->second.bottom);
  };
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  const auto width = static_cast<float>(texture._width), height = static_cast<float>(texture._height);
  for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
    const Vec2 a = vertices[batch.indices[i]].uv, b = vertices[batch.indices[i + 1]].uv,
               c = vertices[batch.indices[i + 2]].uv;
    // The picture's coordinates run up from its bottom row; the boxes, down from its top.
    if (!within(std::min({a.x, b.x, c.x}) * width, (1 - std::max({a.y, b.y, c.y})) * height,
                std::max({a.x, b.x, c.x}) * width, (1 - std::min({a.y, b.y, c.y})) * height)) {
      return false;
    }
  }
  return true;
}

void GpuDevice::Wipe(Texture& texture) {
  if (!_workFramebuffer) glGenFramebuffers(1, &_workFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _workFramebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture._handle, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  BindTarget();
}

bool GpuDevice::Prepare(Texture& texture, size_t mostBytes) {
  if (texture._handing) return HandOver(texture, mostBytes);
  // A picture decoded ahead goes a band of its rows at a time too, from the pixels that it keeps until the last band.
  if (texture._stale && !texture._pixels.Empty() && !texture.HasFile() && texture._patches.empty()) {
    if (!texture._handle) glGenTextures(1, &texture._handle);
    glBindTexture(GL_TEXTURE_2D, texture._handle);
    texture._deviceVersion = ++lastVersion;
    texture._stale = texture._hasMipmaps = false;
    texture._holdsPicture = texture._canMakeMipmaps = true;
    DropPlainCopy(texture);
    texture._sampledAsBlocks = false;
    SetWrap(texture._deviceRepeats = texture._repeats);
    texture._width = texture._pixels.width;
    texture._height = texture._pixels.height;
    {
      const FrameNotes::Span note("room for {} {}x{} made on the renderer", texture._name, texture._width,
                                  texture._height);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture._width, texture._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      SetDeviceBytes(texture, PixelBytes(texture._width, texture._height));
    }
    texture._handing = Texture::Handing{};
    // The room is the call's share when it is as large: it costs about what handing over as many bytes does.
    const size_t room = kPixelByteCost * texture._pixels.pixels.size() * sizeof(Color32);
    return room < mostBytes && HandOver(texture, mostBytes - room);
  }
  // A file that was let go is read again first, so that it too can go a band at a time.
  if (texture._stale && texture._file.empty() && texture._source && texture._pixels.Empty()) {
    texture._file = texture.TakeFile();
  }
  const bool inBands = texture._stale && SamplesBlocks() && texture._pixels.Empty() && texture._patches.empty() &&
                       BlockPicture::IsOne(texture._file);
  const std::optional<BlockPicture> picture = inBands ? BlockPicture::Parse(texture._file) : std::nullopt;
  // Anything else goes whole, and a damaged picture is reported as it goes.
  if (!picture || picture->width != texture._width || picture->height != texture._height) {
    Bind(texture);
    return true;
  }
  if (!texture._handle) glGenTextures(1, &texture._handle);
  glBindTexture(GL_TEXTURE_2D, texture._handle);
  texture._stale = false;
  texture._holdsPicture = true;
  texture._canMakeMipmaps = false;
  texture._opaque = false;
  DropPlainCopy(texture);
  texture._sampledAsBlocks = true;
  SetWrap(texture._deviceRepeats = texture._repeats);
  // Room for every level first, the rows to come.
  const int levels = static_cast<int>(picture->levels.size());
  size_t bytes = 0;
  for (int level = 0; level < levels; ++level) {
    glCompressedTexImage2D(GL_TEXTURE_2D, level, kRgbaBlocks, picture->LevelWidth(level), picture->LevelHeight(level),
                           0, static_cast<GLsizei>(picture->levels[level].size()), nullptr);
    bytes += picture->levels[level].size();
  }
  SetDeviceBytes(texture, bytes);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  texture._hasMipmaps = levels > 1;
  texture._handing = Texture::Handing{texture.TakeFile()};
  return HandOver(texture, mostBytes);
}

bool GpuDevice::HandOver(Texture& texture, size_t mostBytes) {
  constexpr int kBlockSide = 4;
  Texture::Handing& handing = *texture._handing;
  texture._deviceVersion = ++lastVersion;
  const FrameNotes::Span note("picture {} {}x{} handed to the renderer in part", texture._name, texture._width,
                              texture._height);
  if (handing.file.empty()) return HandOverRows(texture, mostBytes);
  // Whole when the band began.
  const BlockPicture picture = *BlockPicture::Parse(handing.file);
  glBindTexture(GL_TEXTURE_2D, texture._handle);
  size_t handed = 0;
  for (; handing.level < static_cast<int>(picture.levels.size()); ++handing.level, handing.blockRow = 0) {
    const std::string_view blocks = picture.levels[handing.level];
    const int width = picture.LevelWidth(handing.level), height = picture.LevelHeight(handing.level);
    const int blockRows = (height + kBlockSide - 1) / kBlockSide;
    const size_t rowBytes = blocks.size() / blockRows;
    while (handing.blockRow < blockRows) {
      if (handed >= mostBytes) return false;
      const size_t left = static_cast<size_t>(blockRows - handing.blockRow);
      const size_t rows = std::clamp<size_t>((mostBytes - handed) / rowBytes, 1, left);
      const int y = handing.blockRow * kBlockSide;
      const int bandHeight = std::min(static_cast<int>(rows) * kBlockSide, height - y);
      glCompressedTexSubImage2D(GL_TEXTURE_2D, handing.level, 0, y, width, bandHeight, kRgbaBlocks,
                                static_cast<GLsizei>(rows * rowBytes), blocks.data() + handing.blockRow * rowBytes);
      handed += rows * rowBytes;
      handing.blockRow += static_cast<int>(rows);
    }
  }
  texture._handing.reset();
  return true;
}

// A decoded picture's handing holds no file: its rows come from the texture's own pixels, `blockRow` counting them
// from the top.
bool GpuDevice::HandOverRows(Texture& texture, size_t mostBytes) {
  const Bitmap& picture = texture._pixels;
  int& row = texture._handing->blockRow;
  const size_t rowBytes = kPixelByteCost * picture.width * sizeof(Color32);
  glBindTexture(GL_TEXTURE_2D, texture._handle);
  for (size_t handed = 0; row < picture.height && handed < mostBytes;) {
    const size_t left = static_cast<size_t>(picture.height - row);
    const int rows = static_cast<int>(std::clamp<size_t>((mostBytes - handed) / rowBytes, 1, left));
    Bitmap band(picture.width, rows);
    std::copy_n(&picture.At(0, row), band.pixels.size(), band.pixels.begin());
    ToDeviceForm(band);
    // The device counts its rows from the bottom.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, picture.height - row - rows, band.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    band.pixels.data());
    handed += rows * rowBytes;
    row += rows;
  }
  if (row < picture.height) return false;
  texture._pixels = {};
  texture._handing.reset();
  return true;
}

void GpuDevice::DrawOnlyWithin(std::optional<DrawList::PixelBox> box, bool thingsMoved, bool beneathAsBefore) {
  _within = box;
  _thingsMoved = thingsMoved;
  _beneathAsBefore = beneathAsBefore;
  if (box) _partFrame = true;
}

void GpuDevice::ShowStillAheadWithin(std::span<const DrawList::PixelBox> pieces) {
  // The depth still waiting in the last piece is tested by nothing more in this frame, whose pieces are drawn.
  if (_stillAhead.given) _stillDepth = {};
  _stillAhead.pieces.assign(pieces.begin(), pieces.end());
  _stillAhead.given = false;
  _stillAhead.waiting.clear();
}

void GpuDevice::ShowStillAhead() {
  _stillAhead.given = true;
  const std::span<const DrawList::PixelBox> pieces = _stillAhead.pieces;
  FrameNotes::Note("the kept picture shown within {} pieces before any was drawn", pieces.size());
  // The first piece was wiped as it always is; each of the rest has its depth and stencil wiped now, as its own wipe
  // would, and its colours copied in whole. Its own wipe is then left out.
  TouchDepth();
  BindTarget();
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  for (const DrawList::PixelBox& piece : pieces.subspan(1)) {
    Scissor(piece);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++depthWipes;
  }
  glDisable(GL_SCISSOR_TEST);
  _stillAhead.waiting.clear();
  for (const DrawList::PixelBox& piece : pieces) {
    FrameNotes::Note("kept colours copied in {}x{}", piece.right - piece.left, piece.top - piece.bottom);
    CopyStillIn(piece, false);
    _stillAhead.waiting.push_back({piece, std::nullopt, {}});
  }
  BindTarget();
  glEnable(GL_SCISSOR_TEST);
  Scissor(*_within);
}

void GpuDevice::TakeStillAheadBack() {
  StillAhead::Waiting* ahead = _stillAhead.Of(_within);
  if (!ahead) return;
  const StillAhead::Waiting taken = *ahead;
  std::erase_if(_stillAhead.waiting, [&](const StillAhead::Waiting& one) { return one.piece == taken.piece; });
  FrameNotes::Note("the kept picture shown ahead taken back from a piece");
  BindTarget();
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  Scissor(taken.piece);
  if (taken.wipe) {
    const Color color = *taken.wipe;
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  }
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (taken.wipe ? GL_COLOR_BUFFER_BIT : 0));
}

std::vector<Color32> GpuDevice::ReadWindowPixels(const DrawList::PixelBox& box) {
  if (box.Empty()) return {};
  const int width = box.right - box.left, height = box.top - box.bottom;
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(box.left, box.bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool GpuDevice::Holds(const Texture& texture) {
  return texture._handle && !texture._stale && !texture._handing && texture._patches.empty();
}

Bitmap GpuDevice::ReadBack(Texture& texture) {
  RenderTexture copy(texture.Width(), texture.Height(), 0);
  DrawList list;
  list.Begin(Mat4(1), copy.Width(), copy.Height());
  list.AddQuad(&texture, Rect(-1, -1, 2, 2), Rect(0, 0, 1, 1), Color::White());
  RenderTexture* const target = _target;
  SetTarget(&copy);
  Clear(Color{0, 0, 0, 0});
  Draw(list);
  Bitmap bitmap = Read(copy);
  SetTarget(target);
  return bitmap;
}

void GpuDevice::MakeMipmaps(Texture& texture) {
  // Blocks hold their own; a patch lets go of those made here.
  if (texture._hasMipmaps || !texture._canMakeMipmaps) return;
  const FrameNotes::Span note("smaller copies of {} made", texture._name);
  // The picture is read back and halved here, as at its upload: asked to make them itself, the software renderer would
  // first compile a program for it, a tenth of a second in the frame that first shows such a picture small.
  if (!_readFramebuffer) glGenFramebuffers(1, &_readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _readFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture._handle, 0);
  Bitmap picture(texture._width, texture._height);
  glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  BindTarget();
  SetDeviceBytes(texture, PixelBytes(picture.width, picture.height) + UploadSmallerCopies(picture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  texture._hasMipmaps = true;
  texture._deviceVersion = ++lastVersion;
}

void GpuDevice::MakeStorage(RenderTexture& target) {
  if (target.HasStorage()) return;
  _roomInWindowColours = target._inWindowColours;
  Bind(target);
  _roomInWindowColours = false;
  target._framebuffer = NewFramebuffer();
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target._handle, 0);
  if (target._inWindowColours) {
    // The room made again in the window's order of colours, where the renderer draws into one; else as it was.
    glBindTexture(GL_TEXTURE_2D, target._handle);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), target._width, target._height, 0, kBgra, GL_UNSIGNED_BYTE,
                 nullptr);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      target._inWindowColours = false;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target._width, target._height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glClearColor(0, 0, 0, 0);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  GLint samples = 0;
  if (target._antiAliasing > 1) {
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    samples = std::min(samples, target._antiAliasing);
    target._sampledFramebuffer = NewFramebuffer();
    target._sampledColors = AttachBuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, samples, target._width, target._height);
  }
  if (target._depthBits > 0) {
    target._depthBuffer =
        AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, samples, target._width, target._height);
  }
}

void GpuDevice::BindTarget() const {
  const Vec2 size = TargetSize();
  const GLuint sampled = _target ? _target->_sampledFramebuffer : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, sampled ? sampled : TargetFramebuffer());
  glViewport(0, 0, size.x, size.y);
}

Vec2 GpuDevice::TargetSize() const { return _target ? _target->Size() : Screen::Size(); }

unsigned GpuDevice::TargetFramebuffer() const { return _target ? _target->_framebuffer : 0; }

void GpuDevice::SetTarget(RenderTexture* target) {
  if (target != _target) {
    DrawWaiting();
    CopyStillDepth();
    // On the target that it was owed to; within a box it is not needed there, each box being wiped before it is
    // drawn in.
    if (!_within) PayDepthWipe();
    _depthWipeOwed = _depthAsWiped = false;
    _wiped.reset();
  }
  _target = target;
  if (target) {
    MakeStorage(*target);
    // What is drawn into it next changes the picture.
    target->_deviceVersion = ++lastVersion;
    target->_opaque = false;
  }
  BindTarget();
}

void GpuDevice::FinishTarget() {
  if (!_target || !_target->_sampledFramebuffer) return;
  Blit(_target->_sampledFramebuffer, _target->Size(), _target->_framebuffer, _target->Size());
  BindTarget();
}

void GpuDevice::CopyTargetTo(RenderTexture& copy) {
  DrawWaiting();
  FinishTarget();
  MakeStorage(copy);
  copy._deviceVersion = ++lastVersion;
  copy._opaque = false;
  Blit(TargetFramebuffer(), TargetSize(), copy._framebuffer, copy.Size());
  BindTarget();
}

void GpuDevice::CopyForWindow(const RenderTexture& picture, std::span<const DrawList::PixelBox> boxes) {
  const FrameNotes::Span note("the window's copy of a kept picture made");
  WindowCopy& copy = _windowCopy;
  const Vec2 size = picture.Size();
  if (copy.size != size) {
    DropWindowCopy();
    glGenTextures(1, &copy.texture);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    const GLsizei width = static_cast<GLsizei>(size.x), height = static_cast<GLsizei>(size.y);
    copy.framebuffer = NewFramebuffer();
    const auto make = [&](GLenum format, GLenum kind) {
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, kind, GL_UNSIGNED_BYTE, nullptr);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
      return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!(_bgraPictures && make(kBgra, kBgra)) && !make(GL_RGBA8, GL_RGBA)) {
      DropWindowCopy();
      BindTarget();
      return;
    }
    copy.size = size;
    pictureBytes += PixelBytes(width, height);
    boxes = {};
  }
  if (copy.of != &picture) boxes = {};
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture._framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
  const DrawList::PixelBox whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  for (const DrawList::PixelBox& box : boxes.empty() ? std::span(&whole, 1) : boxes) {
    const int bottom = whole.top - box.bottom, top = whole.top - box.top;
    if (picture._asWindow) {
      glBlitFramebuffer(box.left, top, box.right, bottom, box.left, top, box.right, bottom, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    } else {
      glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, bottom, box.right, top, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
  }
  copy.of = &picture;
  copy.version = picture._deviceVersion;
  BindTarget();
}

void GpuDevice::DropWindowCopy() {
  WindowCopy& copy = _windowCopy;
  if (copy.framebuffer) glDeleteFramebuffers(1, &copy.framebuffer);
  if (copy.texture) glDeleteTextures(1, &copy.texture);
  if (copy.size.x > 0) pictureBytes -= PixelBytes(static_cast<int>(copy.size.x), static_cast<int>(copy.size.y));
  copy = {};
}

void GpuDevice::KeptRedrawnWithin(const RenderTexture& picture, uint64_t since,
                                  std::span<const DrawList::PixelBox> boxes) {
  if (_windowCopy.of == &picture && _windowCopy.version == since && !boxes.empty()) CopyForWindow(picture, boxes);
}

void GpuDevice::CopyTargetInto(RenderTexture& copy, const DrawList::PixelBox& box) {
  DrawWaiting();
  FinishTarget();
  MakeStorage(copy);
  copy._deviceVersion = ++lastVersion;
  copy._opaque = false;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy._framebuffer);
  // The box's rows as each side lays them out: a picture drawn as the window is holds them upside down. Into such a
  // picture where the target lies upright, or the other way, they are turned.
  const auto rows = [&](bool fromTop, int height) {
    return fromTop ? std::pair(height - box.top, height - box.bottom) : std::pair(box.bottom, box.top);
  };
  const bool targetFromTop = _target && _target->_asWindow;
  const auto [fromBottom, fromTop] = rows(targetFromTop, static_cast<int>(TargetSize().y));
  auto [toBottom, toTop] = rows(copy._asWindow, copy.Height());
  if (copy._asWindow != targetFromTop) std::swap(toBottom, toTop);
  glBlitFramebuffer(box.left, fromBottom, box.right, fromTop, box.left, toBottom, box.right, toTop, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  BindTarget();
}

void GpuDevice::Clear(std::optional<Color> color) {
  if (_within) return Clear(color, *_within);
  // Wiped along with the rest; what waits is hidden by new colours.
  _stillDepth = {};
  if (color) DropWaiting();
  const bool paints = color && !_coloursCovered;
  if (!paints && _defersDepthWipes) {
    // A wipe already owed stays owed: the depth is as wiped only once it is made.
    _depthWipeOwed = _depthWipeOwed || !_depthAsWiped;
    _depthAsWiped = true;
    if (color) _wiped = Wiped{*color, {}, {}};
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  if (paints) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (paints ? GL_COLOR_BUFFER_BIT : 0));
  ++depthWipes;
  if (paints) ++colourWipes;
  _depthWipeOwed = false;
  _depthAsWiped = _defersDepthWipes;
  // Wiping depth and stencil alone leaves the colours as they were.
  if (color) _wiped = Wiped{*color, {}, {}};
}

void GpuDevice::ClearBeneathCover(Color color) {
  _coloursCovered = true;
  Clear(color);
  _coloursCovered = false;
}

void GpuDevice::SetDefersDepthWipes(bool defers) {
  if (!defers) PayDepthWipe();
  _defersDepthWipes = defers;
  _depthAsWiped = false;
}

int64_t GpuDevice::DepthWipes() { return depthWipes; }

int64_t GpuDevice::ColourWipes() { return colourWipes; }

void GpuDevice::PayDepthWipe() {
  if (!_depthWipeOwed) return;
  TakeStillAheadBack();
  _depthWipeOwed = false;
  BindTarget();
  glDepthMask(GL_TRUE);
  // Within the box of a frame drawn in part that it was owed in; else over the whole target, which a scissor left on by
  // the last box drawn, as by a frame in part before a frame drawn whole, would cut to that box, and the pass over a
  // kept picture takes the depth outside the picture's box to be as wiped.
  if (_within) {
    glEnable(GL_SCISSOR_TEST);
    Scissor(*_within);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  ++depthWipes;
}

void GpuDevice::TouchDepth() {
  PayDepthWipe();
  _depthAsWiped = false;
}

void GpuDevice::Clear(std::optional<Color> color, const DrawList::PixelBox& box) {
  // Within the boxes of a frame whose 3D things moved, what lies beneath them waits for their pass, whose kept picture
  // may hold it; depth alone wiped does not change it.
  const bool beneathMayWait = _within && _thingsMoved && _beneathAsBefore;
  if (color || !beneathMayWait) DrawWaiting();
  // A piece that holds the kept picture already, given it with the rest ahead, holds what this wipe and the picture
  // copied in after it would leave there: the wipe is left out, and made only if something comes between.
  if (StillAhead::Waiting* ahead = _stillAhead.Of(_within)) {
    if (box == *_within) {
      if (color && !_coloursCovered) ahead->wipe = color;
      _stillDepth = {};
      _depthWipeOwed = false;
      _depthAsWiped = _defersDepthWipes;
      _wiped.reset();
      if (color && beneathMayWait) _wiped = Wiped{*color, {}, {}};
      return;
    }
    TakeStillAheadBack();
  }
  // The kept depth that waits goes in first where the wipe leaves it; where the wipe covers all of it, it would be
  // wiped at once: as a camera over the 3D things wipes depth within a box of a frame drawn in part.
  if (!_stillDepth.Empty() && Within(_stillDepth, box) == _stillDepth) {
    _stillDepth = {};
  } else {
    CopyStillDepth();
  }
  // Within the box that the frame is drawn in, a wipe of depth alone is put off as over the whole target, and left out
  // where nothing has drawn depth since the box's own wipe.
  const bool wholeBox = _within && box == *_within;
  if (!color && wholeBox && _defersDepthWipes) {
    _depthWipeOwed = _depthWipeOwed || !_depthAsWiped;
    _depthAsWiped = true;
    _wiped.reset();
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  Scissor(box);
  const bool paints = color && !_coloursCovered;
  if (paints) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (paints ? GL_COLOR_BUFFER_BIT : 0));
  ++depthWipes;
  if (paints) ++colourWipes;
  // A wipe owed in a box before is made by this one, or was of another box, which is drawn.
  if (wholeBox) _depthWipeOwed = false;
  _depthAsWiped = wholeBox && _defersDepthWipes;
  // The rest of the target holds what it held; within the box, what a whole wipe leaves, where the lists drawn over it
  // may wait.
  _wiped.reset();
  if (color && beneathMayWait) _wiped = Wiped{*color, {}, {}};
}

const GpuProgram& GpuDevice::ProgramFor(const DrawList::State& state, bool even) {
  const bool masking = state.stencil == StencilUse::Raise || state.stencil == StencilUse::Lower;
  const Shader& chosen = masking ? MaskShader() : state.material ? state.material->GetShader() : Shader::Default();
  const Shader& shader = Plain(chosen) && state.texture == Texture::White().get() ? ColourShader() : chosen;
  const bool lean = even && ShadesEven(shader);
  std::map<const Shader*, GpuProgram>& programs = lean ? _evenPrograms : _programs;
  if (const auto made = programs.find(&shader); made != programs.end()) return made->second;
  MakeProgram(shader, lean);
  return programs.at(&shader);
}

const GpuProgram& GpuDevice::ColourProgram(bool even) {
  const bool lean = even && ShadesEven(ColourShader());
  std::map<const Shader*, GpuProgram>& programs = lean ? _evenPrograms : _programs;
  if (const auto made = programs.find(&ColourShader()); made != programs.end()) return made->second;
  MakeProgram(ColourShader(), lean);
  return programs.at(&ColourShader());
}

bool GpuDevice::ShadesEven(const Shader& shader) const {
  return _shadesEven && _interpolatesFlat && (Plain(shader) || &shader == &ColourShader());
}

bool GpuDevice::MakeProgram(const Shader& shader) { return MakeProgram(shader, ShadesEven(shader)); }

bool GpuDevice::MakeProgram(const Shader& shader, bool even) {
  std::map<const Shader*, GpuProgram>& programs = even ? _evenPrograms : _programs;
  if (programs.contains(&shader)) return false;
  const FrameNotes::Span note("shader {} made", shader.name);
  programs.try_emplace(&shader, shader, false, even);
  // A plain shader draws the white picture with the colour's program: both are made together. Most of their batches
  // are even, so that their other programs are made only once a batch that is not needs one.
  if (Plain(shader) || &shader == &ColourShader()) {
    for (const Shader* other : {&Shader::Default(), &ColourShader()}) programs.try_emplace(other, *other, false, even);
  }
  return true;
}

void GpuDevice::UploadGeometry(const DrawList& list) {
  _indices.clear();
  for (const DrawList::Batch& batch : list.Batches()) {
    _indices.insert(_indices.end(), batch.indices.begin(), batch.indices.end());
  }
  // A list drawn in parts, or again within another box, is handed over once: the driver's command thread takes a call
  // of more than a few kilobytes only once it has carried out all that is queued, and has this thread carry out what
  // waits behind it.
  const std::span<const std::byte> vertices = std::as_bytes(list.Vertices());
  const std::span<const std::byte> indices = std::as_bytes(std::span(_indices));
  // By the library's comparison of memory: compared a byte at a time, a list that changes only near its end, as the
  // care home's does, cost the game's thread more than the rest of handing it over.
  const auto same = [](std::span<const std::byte> now, const std::vector<std::byte>& handed) {
    return now.size() == handed.size() && (now.empty() || std::memcmp(now.data(), handed.data(), now.size()) == 0);
  };
  if (same(vertices, _handedVertices) && same(indices, _handedIndices)) return;
  _handedVertices.assign(vertices.begin(), vertices.end());
  _handedIndices.assign(indices.begin(), indices.end());
  glBufferData(GL_ARRAY_BUFFER, list.Vertices().size_bytes(), list.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, _indices.size() * sizeof(uint32_t), _indices.data(), GL_STREAM_DRAW);
}

void GpuDevice::NoteDrawn(const DrawList& list) {
  // Beyond this, telling one frame's lists from another's costs more than the kept picture saves.
  constexpr size_t kMostNotedBytes = 64 << 10;
  if (!_wiped) return;
  // Plain: no shader of its own, whose values may change with time, and nothing that writes depth or stencil.
  const auto plain = [&](const DrawList::Batch& batch) {
    return !batch.state.material && batch.state.stencil == StencilUse::None && batch.state.texture != _target;
  };
  size_t bytes = list.Vertices().size_bytes();
  for (const DrawList::Batch& batch : list.Batches()) bytes += batch.indices.size() * sizeof(uint32_t) + 64;
  if (!std::ranges::all_of(list.Batches(), plain) || _wiped->drawn.size() + bytes > kMostNotedBytes) {
    _wiped.reset();
    return;
  }
  if (!_target && _solid && KeepsStillOnTarget()) _wiped->lists.push_back(list);
  std::string& drawn = _wiped->drawn;
  Append(drawn, list.Width());
  Append(drawn, list.Height());
  Append(drawn, list.Vertices().size());
  drawn.append(reinterpret_cast<const char*>(list.Vertices().data()), list.Vertices().size_bytes());
  for (const DrawList::Batch& batch : list.Batches()) {
    const DrawList::State& state = batch.state;
    Append(drawn, state.texture);
    Append(drawn, state.texture->_deviceVersion);
    Append(drawn, state.blend);
    Append(drawn, state.clip);
    Append(drawn, state.minified);
    Append(drawn, batch.indices.size());
    drawn.append(reinterpret_cast<const char*>(batch.indices.data()), batch.indices.size() * sizeof(uint32_t));
  }
}

void GpuDevice::BindPictures(std::span<const DrawList::Batch> batches) {
  std::vector<const Texture*> minified;
  for (const DrawList::Batch& batch : batches) {
    if (batch.state.minified) minified.push_back(batch.state.texture);
  }
  for (const DrawList::Batch& batch : batches) {
    Bind(*batch.state.texture, std::ranges::find(minified, batch.state.texture) != minified.end());
    if (batch.state.minified) MakeMipmaps(*batch.state.texture);
  }
}

void GpuDevice::Draw(const DrawList& list) {
  if (list.Batches().empty()) return;
  _drewSinceFrameEnd = true;
  // Changing a texture makes the device finish what it is drawing, so all changes come before the first call; they
  // are made before the list is noted too, which tells the pictures apart by what the device holds of them.
  BindPictures(list.Batches());
  const bool first = !_wiped || _wiped->drawn.empty();
  NoteDrawn(list);
  if (MayWait()) {
    if (_waiting.empty()) _waitingFromStart = first;
    _waiting.push_back(list);
    listsWait = true;
    return;
  }
  DrawWaiting();
  DrawReady(list);
}

void GpuDevice::Draw(const DrawList& list, size_t first, size_t last) {
  const std::span<const DrawList::Batch> batches = list.Batches();
  last = std::min(last, batches.size());
  if (first == 0 && last == batches.size()) return Draw(list);
  if (first >= last) return;
  _drewSinceFrameEnd = true;
  const std::span<const DrawList::Batch> part = batches.subspan(first, last - first);
  BindPictures(part);
  // What the target holds is no longer what was wiped and drawn over it since.
  DrawWaiting();
  _wiped.reset();
  UploadGeometry(list);
  const auto testsDepth = [](const DrawList::Batch& batch) {
    const DrawList::State& state = batch.state;
    return state.stencil != StencilUse::None || (state.material && state.material->GetShader().depthTest);
  };
  if (std::ranges::any_of(part, testsDepth)) {
    CopyStillDepth();
    TouchDepth();
  }
  if (last == batches.size()) return DrawLayered(list, first);
  DrawBatches(list, first, last);
}

Vec2Int GpuDevice::TilesOrigin() const {
  const bool fromTop = !_target || _target->_asWindow;
  return {0, fromTop ? static_cast<int>(TargetSize().y) : 0};
}

void GpuDevice::DrawSpriteWithin(const DrawList& list, size_t batch, size_t vertex,
                                 std::span<const DrawList::PixelBox> boxes) {
  if (batch >= list.Batches().size() || boxes.empty() || !list.TellsTilesShown()) return;
  _drewSinceFrameEnd = true;
  BindPictures(list.Batches().subspan(batch, 1));
  DrawWaiting();
  _wiped.reset();
  UploadGeometry(list);
  DrawList::PixelBox around = boxes.front();
  for (const DrawList::PixelBox& box : boxes) around = Around(around, box);
  const std::optional<DrawList::PixelBox> within = std::exchange(_within, around);
  _spriteAlone = vertex;
  _spriteAloneWithin = boxes;
  DrawBatches(list, batch, batch + 1);
  _spriteAlone.reset();
  _spriteAloneWithin = {};
  _within = within;
}

void GpuDevice::DrawWaiting() {
  if (_waiting.empty()) return;
  const std::vector<DrawList> waiting = std::exchange(_waiting, {});
  listsWait = false;
  for (const DrawList& list : waiting) DrawReady(list);
}

void GpuDevice::DropWaiting() {
  _waiting.clear();
  listsWait = false;
}

void GpuDevice::DrawReady(const DrawList& list) {
  UploadGeometry(list);
  const auto testsDepth = [](const DrawList::Batch& batch) {
    const DrawList::State& state = batch.state;
    return state.stencil != StencilUse::None || (state.material && state.material->GetShader().depthTest);
  };
  if (std::ranges::any_of(list.Batches(), testsDepth)) {
    CopyStillDepth();
    TouchDepth();
  }
  DrawLayered(list);
}

void GpuDevice::DrawBatches(const DrawList& list, size_t first, size_t last) {
  TakeStillAheadBack();
  const std::span<const DrawList::Batch> batches = list.Batches();
  PlaceShapesForTarget();
  size_t offset = 0;
  for (size_t i = 0; i < first; ++i) offset += batches[i].indices.size() * sizeof(uint32_t);
  for (const DrawList::Batch& batch : batches.subspan(first, last - first)) {
    const DrawList::State& state = batch.state;
    Vec2 scale(1);
    const unsigned sampled = SampledFor(list, batch, scale);
    const GpuProgram& program = scale != Vec2(1) ? ScalingProgramFor(state, batch.even) : ProgramFor(state, batch.even);
    // A camera cannot show the texture that it is drawing into.
    const bool touches = !_layerBox || list.PixelsWithin(batch, *_layerBox) > 0;
    // Within a box of a frame drawn in part, a batch with no shape there is left out: the scissor would leave it no
    // pixel, yet each call costs the renderer its change of state, and a frame of several boxes draws every batch again
    // within each of them. Its picture's copy stays as kept as if it had drawn.
    const bool inBox = !_within || _unseen || list.PixelsWithin(batch, *_within) > 0;
    if (!inBox && touches && program.Valid() && state.texture != _target) {
      FrameNotes::Note("a batch with nothing within the box left out");
      if (sampled != state.texture->_handle) NoteCopySampled(*state.texture);
    }
    if (program.Valid() && state.texture != _target && (!_unseen || Holds(*state.texture)) && touches && inBox) {
      program.Use();
      if (program.Even()) FrameNotes::Note("a batch shaded as even");
      if (scale != Vec2(1)) program.SetUvScale(scale);
      if (state.material)
        program.SetValues(*state.material, batch.canvasToClip, Vec2(list.Width(), list.Height()), batch.shapeValues);
      SetState(state);
      if (_countsShapes) CountShapes();
      const std::optional<DrawList::PixelBox>& box = _within ? _within : _layerBox;
      const DrawList::PixelBox cut = box ? Within(state.clip, *box) : state.clip;
      if (_unseen) {
        glScissor(0, 0, 0, 0);
      } else {
        Scissor(cut);
      }
      if (_within && !_unseen && state.texture->_sampledAsBlocks) {
        if (const int64_t pixels = list.PixelsWithin(batch, *_within)) NoteDrawnInBox(list, batch, pixels);
      }
      if (sampled != state.texture->_handle && !_unseen) {
        _sampledPlainCopies = true;
        NoteCopySampled(*state.texture);
      }
      glBindTexture(GL_TEXTURE_2D, sampled);
      const bool mipmapped = state.minified && state.texture->_hasMipmaps;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
      const bool masking = state.stencil == StencilUse::Raise || state.stencil == StencilUse::Lower;
      const bool spotlight =
          !_unseen && !masking && scale == Vec2(1) && state.material && CutsOneHole(state.material->GetShader());
      if (spotlight) {
        DrawShade(list, batch, program, cut, offset);
      } else if (_within && !_unseen && list.TellsTilesShown()) {
        DrawInTiles(list, batch, offset, last);
      } else {
        glDrawElements(GL_TRIANGLES, batch.indices.size(), GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
      }
    }
    offset += batch.indices.size() * sizeof(uint32_t);
  }
  PlaceShapesFromBottom();
}

void GpuDevice::DrawShade(const DrawList& list, const DrawList::Batch& batch, const GpuProgram& program,
                          const DrawList::PixelBox& cut, size_t offset) {
  // Beyond its hole's rim the shade covers whole, and its program gives each pixel its colour times one, the colour
  // itself: there it is drawn with the colour's program, the same pixels for a fraction of the work. Within the hole,
  // where it covers naught, each pixel is its colour times naught, which every blend but the opaque adds as nothing to
  // what lies beneath: there nothing is drawn. Its own program draws only the rim between.
  const DrawList::PixelBox hole = Within(HoleBox(batch, list.Width(), list.Height()), cut);
  const auto draw = [&] {
    glDrawElements(GL_TRIANGLES, batch.indices.size(), GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
  };
  if (!cut.Empty()) {
    const std::vector<DrawList::PixelBox> whole = Outside(cut, hole);
    if (!whole.empty()) {
      ColourProgram(batch.even).Use();
      for (const DrawList::PixelBox& part : whole) {
        Scissor(part);
        draw();
      }
      program.Use();
    }
  }
  if (!hole.Empty()) {
    std::vector<DrawList::PixelBox> inside;
    if (batch.state.blend != BlendMode::Opaque) {
      for (const DrawList::PixelBox& box : HoleInside(batch, list.Width(), list.Height())) {
        if (const DrawList::PixelBox within = Within(box, hole); !within.Empty()) inside.push_back(within);
      }
    }
    const std::vector<DrawList::PixelBox> rim = Outside(hole, std::span<const DrawList::PixelBox>(inside));
    if (FrameNotes::Listening()) {
      FrameNotes::Note("a shade drawn around its hole within {} pixels, {} left inside it", Area(rim),
                       Area(hole) - Area(rim));
    }
    for (const DrawList::PixelBox& part : rim) {
      Scissor(part);
      draw();
    }
  }
  Scissor(cut);
}

void GpuDevice::PlaceShapesFromBottom() {
  if (_clipFromTop && !_drawingFromTop) {
    _clipControl(kClipFromBottom, kClipDepthBothWays);
    _clipFromTop = false;
  }
}

void GpuDevice::PlaceShapesForTarget() {
  const bool fromTop = (_target && _target->_asWindow) || _drawingFromTop;
  if (fromTop == _clipFromTop) return;
  _clipControl(fromTop ? kClipFromTop : kClipFromBottom, kClipDepthBothWays);
  _clipFromTop = fromTop;
}

void GpuDevice::DrawFromTop(bool fromTop) {
  _drawingFromTop = fromTop && _clipControl;
  PlaceShapesForTarget();
}

void GpuDevice::Scissor(const DrawList::PixelBox& box) const {
  const int width = std::max(0, box.right - box.left), height = std::max(0, box.top - box.bottom);
  const bool fromTop = (_target && _target->_asWindow) || _drawingFromTop;
  const int bottom = fromTop ? static_cast<int>(TargetSize().y) - box.bottom - height : box.bottom;
  glScissor(box.left, bottom, width, height);
}

bool GpuDevice::DrawAsWindow(RenderTexture& picture, bool asWindow) {
  asWindow = asWindow && _clipControl;
  // In the window's order of colours as well, where pictures may be so: the window then takes its rows as memory,
  // with no copy of it laid out as the window's rows made first.
  if (const bool inWindowColours = asWindow && _bgraPictures; picture._inWindowColours != inWindowColours) {
    ReleaseTarget(picture);
    picture._inWindowColours = inWindowColours;
  }
  if (picture._asWindow != asWindow) {
    picture._asWindow = asWindow;
    picture._deviceVersion = ++lastVersion;
  }
  return asWindow;
}

void GpuDevice::DrawInTiles(const DrawList& list, const DrawList::Batch& batch, size_t offset, size_t drawnTo) {
  // The software renderer shades a target in blocks of 4 pixels a side within tiles of 16 and 64, laid from the top
  // left of the window and from the bottom left of a texture: a box that cuts across a block shades it twice, and one
  // that cuts across a tile of 16 costs it more work on each side. Finer tiles spare more of the sprite's clear pixels
  // and cost more calls, each with that work along its sides.
  constexpr int kTile = kTileSide;
  const Vec2Int origin = TilesOrigin();
  const DrawList::PixelBox cut = _within ? Within(batch.state.clip, *_within) : batch.state.clip;
  if (cut.Empty()) return;
  const auto draw = [&](size_t first, size_t last) {
    if (last > first) {
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(offset + first * sizeof(uint32_t)));
    }
  };
  // Only a sprite's quad as it was filed, two triangles from its first vertex on.
  constexpr uint32_t kQuad[] = {0, 1, 2, 2, 3, 0};
  const std::vector<uint32_t>& indices = batch.indices;
  static std::vector<DrawList::PixelBox> tiles;
  if (_spriteAlone) {
    for (size_t i = 0; i + std::size(kQuad) <= indices.size(); i += 3) {
      if (indices[i] != *_spriteAlone) continue;
      for (const DrawList::PixelBox& box : _spriteAloneWithin) {
        Scissor(Within(box, cut));
        draw(i, i + std::size(kQuad));
      }
      break;
    }
    Scissor(cut);
    return;
  }
  size_t doneTo = 0;
  for (size_t i = 0; i + std::size(kQuad) <= indices.size(); i += 3) {
    const bool quad = std::ranges::equal(std::span(indices).subspan(i, std::size(kQuad)), kQuad,
                                         [&](uint32_t index, uint32_t step) { return index == indices[i] + step; });
    if (!quad) continue;
    // A shape that the target holds already within the held tiles, as the ground holds one over a sprite held there,
    // is drawn only outside them.
    if (const std::vector<DrawList::PixelBox>* left = list.HoldsShapes() ? list.HeldShapeLeft(indices[i]) : nullptr) {
      draw(doneTo, i);
      for (const DrawList::PixelBox& box : *left) {
        Scissor(Within(box, cut));
        draw(i, i + std::size(kQuad));
      }
      if (!left->empty()) Scissor(cut);
      doneTo = i + std::size(kQuad);
      i += 3;
      continue;
    }
    if (!list.TilesShown(indices[i], cut, kTile, origin, drawnTo, tiles)) continue;
    if (FrameNotes::Listening())
      FrameNotes::Note("a sprite drawn within {} tiles of {} pixels", tiles.size(), Area(tiles));
    draw(doneTo, i);
    for (const DrawList::PixelBox& box : tiles) {
      Scissor(box);
      draw(i, i + std::size(kQuad));
    }
    Scissor(cut);
    doneTo = i + std::size(kQuad);
    i += 3;
  }
  draw(doneTo, indices.size());
}

void GpuDevice::EarnCopiesAhead(const DrawList& list, bool beforeAMove) {
  if (!_samplesPlainCopies) return;
  const DrawList::PixelBox screen{0, 0, list.Width(), list.Height()};
  std::vector<std::pair<Texture*, int64_t>> sampled;
  for (const DrawList::Batch& batch : list.Batches()) {
    Texture* const texture = batch.state.texture;
    if (!texture || !texture->_sampledAsBlocks || batch.state.minified || texture->_deviceRepeats || !Holds(*texture))
      continue;
    const int64_t pixels = list.PixelsWithin(batch, screen);
    const auto found = std::ranges::find(sampled, texture, &std::pair<Texture*, int64_t>::first);
    if (found == sampled.end()) {
      sampled.emplace_back(texture, pixels);
    } else {
      found->second += pixels;
    }
  }
  // Before a move, only what lies under much of the screen, such as a backdrop: the pages over less of it hold too
  // much memory for what they spare in the few frames of the move.
  constexpr int64_t kScreenPerCopyAhead = 10, kScreenPerCopyBeforeAMove = 2;
  const int64_t screenPixels = Area(screen);
  const int64_t perCopy = beforeAMove ? kScreenPerCopyBeforeAMove : kScreenPerCopyAhead;
  std::erase_if(sampled, [&](const auto& page) { return page.second * perCopy < screenPixels; });
  std::ranges::stable_sort(sampled, std::greater(), &std::pair<Texture*, int64_t>::second);
  for (const auto& [texture, pixels] : sampled) {
    const bool copied = texture->_plainCopy && texture->_plainCopyOf == texture->_deviceVersion;
    if (copied) continue;
    if (beforeAMove) {
      if (std::ranges::find(CopiesEarnedInTurn(), texture) == CopiesEarnedInTurn().end())
        CopiesEarnedInTurn().push_back(texture);
      copiesInTurnFrom = _framesEnded + 1;
      continue;
    }
    EarnCopyAhead(*texture);
  }
}

void GpuDevice::EarnCopyAhead(Texture& page) {
  if (!_samplesPlainCopies || !page._sampledAsBlocks || page._deviceRepeats || !Holds(page)) return;
  if (page._plainCopy && page._plainCopyOf == page._deviceVersion) return;
  if (std::ranges::find(CopiesEarned(), &page) == CopiesEarned().end()) CopiesEarned().push_back(&page);
  if (std::ranges::find(CopiesEarnedAhead(), &page) == CopiesEarnedAhead().end()) CopiesEarnedAhead().push_back(&page);
}

void GpuDevice::DrawUnseen(const DrawList& list) {
  // At once and noted nowhere, since it changes no picture; the lists that wait are drawn as they would have been. A
  // picture that the device does not hold yet is left to its own handing over, and its batches out.
  for (const DrawList::Batch& batch : list.Batches()) {
    if (Holds(*batch.state.texture)) Bind(*batch.state.texture);
  }
  _unseen = true;
  if (!_target && !_smallDrawnUnseen) DrawSmallUnseen();
  DrawReady(list);
  _unseen = false;
}

void GpuDevice::DrawSmallUnseen() {
  // The first picture shown small is sampled from its smaller copies, a way of drawing that the software renderer makes
  // a program for in the frame that shows it: 30-50 ms of a player's first start, in a frame of play. A picture of a
  // few pixels with its copies, its sides no powers of two as the game's pictures' mostly are, drawn into a pixel of
  // the window as the first list drawn unseen there, makes it ahead.
  _smallDrawnUnseen = true;
  static const TexturePtr picture = Texture::FromBitmap("", Bitmap(6, 6, Color32{255, 255, 255, 255}));
  Bind(*picture, true);
  const Vec2 size = TargetSize();
  DrawList small;
  small.Begin(Mat4(1), static_cast<int>(size.x), static_cast<int>(size.y));
  small.AddQuad(picture.get(), Rect(-1, -1, 2 / size.x, 2 / size.y), Rect(0, 0, 1, 1), Color::White());
  UploadGeometry(small);
  DrawBatches(small, 0, small.Batches().size());
}

namespace {

// A picture drawn within boxes for half a second running, over a quarter of the screen a frame on average, earns a
// plain copy, which goes once it has not been so drawn for two seconds: a sprite that moves for a moment, or over a
// small part of the screen, costs no copy. The copies take their room from the renderer's budget for copies.
constexpr int kFramesToEarnACopy = 30;
constexpr int kFramesACopyOutlasts = 120;
constexpr int64_t kScreenPerCopiedFrame = 4;
// A copy of at most half of its picture's rows, such as one of the few sprites of a large page that a creature
// breathing is made of, is earned by a tenth of the screen a frame.
constexpr int64_t kScreenPerFoldedFrame = 10;
// A copy of a small page, of a megabyte and a quarter at most, such as a home's few icons of their own or a guide's
// page of 416 x 640, is earned by a fiftieth of the screen a frame, for a second and a half running, in room that is
// free: it holds little of the budget and spares little a frame, as a page's blocks cost about twice their plain
// pixels to sample. Made a second after the copies of large pages that the same frames earn, it leaves the renderer's
// memory laid out as without it, where made with them it had the screw home's frames fault on memory handed back and
// taken anew, a third dearer, in a third of the runs.
constexpr size_t kSmallCopyBytes = size_t{5} << 18;
constexpr int64_t kScreenPerSmallCopiedFrame = 50;
constexpr int kFramesToEarnASmallCopy = 90;
constexpr int kFewestFoldedRows = 16;

size_t copiedBytes = 0;

// Marks in `rows`, a bit for each of a picture's `height` rows, those that coordinates from `low` to `high` across
// them may sample, with a row to spare on either side of the two that filtering reads; false where one reaches to the
// picture's edge.
bool MarkRows(float low, float high, int height, std::vector<uint64_t>& rows) {
  const auto rowsHigh = static_cast<float>(height);
  const float first = std::floor(low * rowsHigh - 0.5f) - 1, last = std::floor(high * rowsHigh - 0.5f) + 2;
  if (!(first >= 0 && last < rowsHigh)) return false;
  for (auto row = static_cast<int>(first); row <= static_cast<int>(last); ++row)
    rows[static_cast<size_t>(row) / 64] |= uint64_t{1} << (row % 64);
  return true;
}

// The same for the rows that the batch's triangles may sample, or the columns `across`.
bool MarkRowsSampled(const DrawList& list, const DrawList::Batch& batch, int height, std::vector<uint64_t>& rows,
                     bool across = false) {
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  const std::span<const uint32_t> indices = batch.indices;
  const int axis = across ? 0 : 1;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const float a = vertices[indices[i]].uv[axis], b = vertices[indices[i + 1]].uv[axis],
                c = vertices[indices[i + 2]].uv[axis];
    if (!MarkRows(std::min({a, b, c}), std::max({a, b, c}), height, rows)) return false;
  }
  return true;
}

// The fewest rows, a power of two, into which the marked rows of a picture of `height` rows fold at their rows modulo
// that count without two meeting; `height` where they do not fold into half of it.
int FoldedRows(const std::vector<uint64_t>& rows, int height) {
  if (rows.empty()) return height;
  std::vector<uint64_t> folded;
  for (int count = kFewestFoldedRows; count <= height / 2; count *= 2) {
    folded.assign(static_cast<size_t>(count + 63) / 64, 0);
    bool meet = false;
    for (int row = 0; row < height && !meet; ++row) {
      if (!(rows[static_cast<size_t>(row) / 64] >> (row % 64) & 1)) continue;
      const int at = row & (count - 1);
      uint64_t& word = folded[static_cast<size_t>(at) / 64];
      meet = word >> (at % 64) & 1;
      word |= uint64_t{1} << (at % 64);
    }
    if (!meet) return count;
  }
  return height;
}

bool Within(const std::vector<uint64_t>& rows, const std::vector<uint64_t>& held) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] & ~held[i]) return false;
  }
  return true;
}

// The areas of a picture that frames drawn within boxes sample are weighed up to so many: a creature's few sprites, a
// board's kinds of tiles. Past them, the rows alone tell.
constexpr size_t kMostAreasWeighed = 64;

// The area that a triangle's coordinates may sample, with a pixel to spare on each side of the two that filtering
// reads, as MarkRows marks its rows: its columns held within the picture, whose copy keeps them where they are and
// clamps at its sides as the picture does; its rows as they are, beyond the picture's edge where they reach it.
PictureArea AreaSampled(std::span<const DrawList::DeviceVertex> vertices, std::span<const uint32_t> triangle, int width,
                        int height) {
  const auto across = [&](int axis, int count) {
    float low = vertices[triangle[0]].uv[axis], high = low;
    for (const uint32_t index : triangle.subspan(1)) {
      low = std::min(low, vertices[index].uv[axis]);
      high = std::max(high, vertices[index].uv[axis]);
    }
    const auto size = static_cast<float>(count);
    // Far beyond the picture, as a coordinate that tiles it would be, it is taken as beyond it by a pixel.
    const float first = std::clamp(std::floor(low * size - 0.5f) - 1, -2.f, size + 1);
    const float last = std::clamp(std::floor(high * size - 0.5f) + 2, -2.f, size + 1);
    return std::pair(static_cast<int>(first), static_cast<int>(last));
  };
  const auto [left, right] = across(0, width);
  const auto [bottom, top] = across(1, height);
  return {std::clamp(left, 0, width - 1), std::clamp(right, 0, width - 1), bottom, top};
}

bool AreaWithin(const PictureArea& area, const PictureArea& other) {
  return area.left >= other.left && area.right <= other.right && area.bottom >= other.bottom && area.top <= other.top;
}

// Adds the areas that the batch's triangles may sample in the frame `frame` to `areas`, leaving out one within
// another: false where they pass the most weighed.
bool NoteAreasSampled(const DrawList& list, const DrawList::Batch& batch, int width, int height, int64_t frame,
                      std::vector<SampledArea>& areas) {
  const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
  const std::span<const uint32_t> indices = batch.indices;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const PictureArea area = AreaSampled(vertices, indices.subspan(i, 3), width, height);
    const auto holder =
        std::ranges::find_if(areas, [&](const SampledArea& other) { return AreaWithin(area, other.area); });
    if (holder != areas.end()) {
      holder->frame = frame;
      continue;
    }
    std::erase_if(areas, [&](const SampledArea& other) { return AreaWithin(other.area, area); });
    if (areas.size() == kMostAreasWeighed) return false;
    areas.push_back({area, frame});
  }
  return true;
}

std::vector<PictureArea> AreasOf(const std::vector<SampledArea>& noted) {
  std::vector<PictureArea> areas;
  areas.reserve(noted.size());
  for (const SampledArea& area : noted) areas.push_back(area.area);
  return areas;
}

int FloorDivided(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// Whether two areas, each at its rows modulo `rows`, would take one pixel of the copy for two of the picture: their
// columns meet, and so do their rows a whole number of `rows` apart but for none. An area meets itself where it has
// more rows than that.
bool MeetFolded(const PictureArea& a, const PictureArea& b, int rows) {
  if (a.left > b.right || b.left > a.right) return false;
  // The shifts of `a` by a multiple of `rows` that lay its rows over some of `b`'s.
  const int fewest = -FloorDivided(a.top - b.bottom, rows), most = FloorDivided(b.top - a.bottom, rows);
  return fewest <= most && (fewest != 0 || most != 0);
}

// The fewest rows, a power of two, into which the areas of a picture of `height` rows fold at their rows modulo that
// count without two meeting; `height` where they do not fold into half of it.
int FoldedAreaRows(const std::vector<PictureArea>& areas, int height) {
  if (areas.empty()) return height;
  for (int count = kFewestFoldedRows; count <= height / 2; count *= 2) {
    bool meet = false;
    for (size_t i = 0; i < areas.size() && !meet; ++i) {
      for (size_t j = i; j < areas.size() && !meet; ++j) meet = MeetFolded(areas[i], areas[j], count);
    }
    if (!meet) return count;
  }
  return height;
}

}  // namespace

// Whether the texture's plain copy holds every pixel of its picture.
bool GpuDevice::CopyWhole(const Texture& texture) {
  return texture._plainCopyRows == texture._height && texture._plainCopyColumns == texture._width;
}

// Whether it holds the rows and columns marked, or every one where none are.
bool GpuDevice::CopyHolds(const Texture& texture, const std::vector<uint64_t>& rows,
                          const std::vector<uint64_t>& columns) {
  if (CopyWhole(texture)) return true;
  // A copy of areas alone holds no row across all of its columns.
  const bool rowsHeld =
      texture._plainCopyRows == texture._height ||
      (!rows.empty() && texture._plainCopyHoldsAreas.empty() && Within(rows, texture._plainCopyHolds));
  const bool columnsHeld = texture._plainCopyColumns == texture._width ||
                           (!columns.empty() && Within(columns, texture._plainCopyHoldsColumns));
  return rowsHeld && columnsHeld;
}

bool GpuDevice::FoldsInBoxes(const Texture& texture) {
  return std::has_single_bit(static_cast<unsigned>(texture._height));
}

int GpuDevice::RowsInBoxes(const Texture& texture) {
  if (!FoldsInBoxes(texture) || texture._rowsReachEdge) return texture._height;
  return AreasFold(texture) ? FoldedAreaRows(AreasOf(texture._areasInBoxes), texture._height)
                            : FoldedRows(texture._rowsInBoxes, texture._height);
}

bool GpuDevice::AreasFold(const Texture& texture) { return !texture._tooManyAreas && !texture._areasInBoxes.empty(); }

bool GpuDevice::CopyHoldsInBoxes(const Texture& texture) {
  if (texture._plainCopyHoldsAreas.empty()) return Within(texture._rowsInBoxes, texture._plainCopyHolds);
  if (!AreasFold(texture) || texture._rowsReachEdge) return false;
  return std::ranges::all_of(texture._areasInBoxes, [&](const SampledArea& area) {
    return std::ranges::any_of(texture._plainCopyHoldsAreas,
                               [&](const PictureArea& held) { return AreaWithin(area.area, held); });
  });
}

void GpuDevice::EarnCopyOfSpriteAhead(const Sprite& sprite) {
  Texture* const texture = sprite.texture.get();
  if (!_samplesPlainCopies || !texture || !texture->_sampledAsBlocks || texture->_deviceRepeats || !Holds(*texture))
    return;
  // Its rows and its columns; one that reaches to the picture's edge takes a copy of every row, or every column.
  const auto marked = [](float from, float extent, int count) {
    std::vector<uint64_t> marks(static_cast<size_t>(count + 63) / 64, 0);
    if (!MarkRows(std::min(from, from + extent), std::max(from, from + extent), count, marks)) marks.clear();
    return marks;
  };
  std::vector<uint64_t> rows = marked(sprite.uv.y, sprite.uv.height, texture->_height);
  std::vector<uint64_t> columns = marked(sprite.uv.x, sprite.uv.width, texture->_width);
  if (texture->_plainCopy && texture->_plainCopyOf == texture->_deviceVersion && CopyHolds(*texture, rows, columns))
    return;
  texture->_rowsAhead = std::move(rows);
  texture->_columnsAhead = std::move(columns);
  if (std::ranges::find(CopiesEarnedInTurn(), texture) == CopiesEarnedInTurn().end())
    CopiesEarnedInTurn().push_back(texture);
  copiesInTurnFrom = _framesEnded + 1;
}

bool GpuDevice::TakeCopyRoom(size_t bytes) {
  if (bytes > kMostCopyBytes - copiedBytes) return false;
  copiedBytes += bytes;
  return true;
}

void GpuDevice::GiveCopyRoom(size_t bytes) { copiedBytes -= std::min(bytes, copiedBytes); }

size_t GpuDevice::CopyBytes() { return copiedBytes; }

unsigned GpuDevice::SampledFor(const DrawList& list, const DrawList::Batch& batch, Vec2& scale) const {
  const DrawList::State& state = batch.state;
  const Texture& texture = *state.texture;
  const bool copied = _samplesPlainCopies && texture._plainCopy && texture._plainCopyOf == texture._deviceVersion;
  if (!copied || state.minified || texture._deviceRepeats) return texture._handle;
  if (CopyWhole(texture)) return texture._plainCopy;
  // A copy of some rows or columns is sampled only by the plain shader, which reads the picture at its coordinates
  // alone, and only for the rows and columns that it holds.
  const bool masks = state.stencil == StencilUse::Raise || state.stencil == StencilUse::Lower;
  if (masks || (state.material && !Plain(state.material->GetShader()))) return texture._handle;
  static std::vector<uint64_t> rows, columns;
  if (!texture._plainCopyHoldsAreas.empty()) {
    // Each triangle within one of the areas held, as its rows lie at their place modulo the copy's in their own
    // columns, where another area's may lie in others.
    const std::span<const DrawList::DeviceVertex> vertices = list.Vertices();
    const std::span<const uint32_t> indices = batch.indices;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const PictureArea area = AreaSampled(vertices, indices.subspan(i, 3), texture._width, texture._height);
      const auto holds = [&](const PictureArea& held) { return AreaWithin(area, held); };
      if (!std::ranges::any_of(texture._plainCopyHoldsAreas, holds)) return texture._handle;
    }
  } else if (texture._plainCopyRows < texture._height) {
    rows.assign(texture._plainCopyHolds.size(), 0);
    if (!MarkRowsSampled(list, batch, texture._height, rows) || !Within(rows, texture._plainCopyHolds))
      return texture._handle;
  }
  if (texture._plainCopyColumns < texture._width) {
    columns.assign(texture._plainCopyHoldsColumns.size(), 0);
    if (!MarkRowsSampled(list, batch, texture._width, columns, true) ||
        !Within(columns, texture._plainCopyHoldsColumns)) {
      return texture._handle;
    }
  }
  // Exact: the rows over a power of two of them, and the columns so.
  scale = Vec2(static_cast<float>(texture._width) / static_cast<float>(texture._plainCopyColumns),
               static_cast<float>(texture._height) / static_cast<float>(texture._plainCopyRows));
  return texture._plainCopy;
}

const GpuProgram& GpuDevice::ScalingProgramFor(const DrawList::State& state, bool even) {
  const Shader& shader = state.material ? state.material->GetShader() : Shader::Default();
  if (even && ShadesEven(shader)) return _evenScalingPrograms.try_emplace(&shader, shader, true, true).first->second;
  return _scalingPrograms.try_emplace(&shader, shader, true).first->second;
}

void GpuDevice::NoteDrawnInBox(const DrawList& list, const DrawList::Batch& batch, int64_t pixels) {
  Texture& texture = *batch.state.texture;
  if (texture._lastFrameInBoxes != _framesEnded) {
    const bool inARow = texture._lastFrameInBoxes == _framesEnded - 1;
    texture._framesInBoxes = inARow ? texture._framesInBoxes + 1 : 1;
    const auto words = static_cast<size_t>(texture._height + 63) / 64;
    if (!inARow || texture._rowsInBoxes.size() != words) {
      texture._pixelsInBoxes = 0;
      texture._rowsInBoxes.assign(words, 0);
      texture._rowsReachEdge = false;
      texture._areasInBoxes.clear();
      texture._tooManyAreas = false;
    }
    texture._lastFrameInBoxes = _framesEnded;
  }
  texture._pixelsInBoxes += pixels;
  if (FoldsInBoxes(texture) && !texture._rowsReachEdge)
    texture._rowsReachEdge = !MarkRowsSampled(list, batch, texture._height, texture._rowsInBoxes);
  if (FoldsInBoxes(texture) && !texture._rowsReachEdge && !texture._tooManyAreas) {
    texture._tooManyAreas =
        !NoteAreasSampled(list, batch, texture._width, texture._height, _framesEnded, texture._areasInBoxes);
    // An area that the frames have not sampled for as long as a copy outlasts its use is forgotten, as a sprite that
    // passed through the boxes once, and those that they sample now are folded apart from it.
    std::erase_if(texture._areasInBoxes,
                  [&](const SampledArea& area) { return area.frame < _framesEnded - kFramesACopyOutlasts; });
  }
  const bool copied =
      texture._plainCopy && texture._plainCopyOf == texture._deviceVersion &&
      (CopyWhole(texture) || (texture._plainCopyColumns == texture._width && CopyHoldsInBoxes(texture)));
  if (!_samplesPlainCopies || copied || texture._framesInBoxes < kFramesToEarnACopy || !Holds(texture) ||
      std::ranges::find(CopiesEarned(), &texture) != CopiesEarned().end()) {
    return;
  }
  // A copy is made by drawing each of its pixels once: it is earned by frames that drew at least as many of the
  // picture.
  const int rows = RowsInBoxes(texture);
  const Vec2 screen = TargetSize();
  const auto screenPixels = static_cast<int64_t>(screen.x * screen.y);
  const int64_t drawn = texture._pixelsInBoxes, frames = texture._framesInBoxes;
  const bool small = rows == texture._height && PixelBytes(texture._width, rows) <= kSmallCopyBytes;
  const int64_t perFrame = small                    ? kScreenPerSmallCopiedFrame
                           : rows < texture._height ? kScreenPerFoldedFrame
                                                    : kScreenPerCopiedFrame;
  if (small && frames < kFramesToEarnASmallCopy && drawn * kScreenPerCopiedFrame < screenPixels * frames) return;
  if (drawn >= int64_t{texture._width} * rows && drawn * perFrame >= screenPixels * frames)
    CopiesEarned().push_back(&texture);
}

void GpuDevice::NoteCopySampled(Texture& texture) { texture._lastFrameCopySampled = _framesEnded; }

void GpuDevice::KeepPlainCopies() {
  std::vector<Texture*>& copied = PlainCopied();
  std::erase_if(copied, [&](Texture* texture) {
    const int64_t lastUsed = std::max(texture->_lastFrameInBoxes, texture->_lastFrameCopySampled);
    const bool stays =
        texture->_plainCopyOf == texture->_deviceVersion && lastUsed >= _framesEnded - kFramesACopyOutlasts;
    if (!stays) DropPlainCopy(*texture);
    return !stays;
  });
  // Of those earned ahead in turn, the next that has no copy yet.
  std::vector<Texture*>& inTurn = CopiesEarnedInTurn();
  Texture* madeInTurn = nullptr;
  while (!inTurn.empty() && !madeInTurn && _framesEnded >= copiesInTurnFrom) {
    Texture* const next = inTurn.front();
    inTurn.erase(inTurn.begin());
    if (next->_plainCopy && next->_plainCopyOf == next->_deviceVersion &&
        CopyHolds(*next, next->_rowsAhead, next->_columnsAhead)) {
      continue;
    }
    if (std::ranges::find(CopiesEarned(), next) == CopiesEarned().end()) CopiesEarned().push_back(next);
    if (std::ranges::find(CopiesEarnedAhead(), next) == CopiesEarnedAhead().end()) CopiesEarnedAhead().push_back(next);
    madeInTurn = next;
  }
  for (Texture* texture : std::exchange(CopiesEarned(), {})) {
    const bool ahead = std::ranges::find(CopiesEarnedAhead(), texture) != CopiesEarnedAhead().end();
    // One earned ahead of a window holds every row, since the rows noted are those of frames drawn within boxes; one
    // earned ahead of a sprite's showing, only the sprite's.
    const bool ofSprite = texture == madeInTurn;
    const std::vector<uint64_t> rowsOfSprite =
        ofSprite ? std::exchange(texture->_rowsAhead, {}) : std::vector<uint64_t>{};
    const std::vector<uint64_t> columnsOfSprite =
        ofSprite ? std::exchange(texture->_columnsAhead, {}) : std::vector<uint64_t>{};
    const std::vector<uint64_t>& held = rowsOfSprite.empty() ? texture->_rowsInBoxes : rowsOfSprite;
    const int rows = !rowsOfSprite.empty() ? FoldedRows(rowsOfSprite, texture->_height)
                     : ahead               ? texture->_height
                                           : RowsInBoxes(*texture);
    const int columns = columnsOfSprite.empty() ? texture->_width : FoldedRows(columnsOfSprite, texture->_width);
    // A copy made again gives its own room back first.
    const size_t bytes =
        PixelBytes(columns, rows) -
        std::min(PixelBytes(columns, rows),
                 texture->_plainCopy ? PixelBytes(texture->_plainCopyColumns, texture->_plainCopyRows) : 0);
    // One that frames drawn within boxes earned takes the room of those made ahead of a window: a page that the
    // frames of play draw again and again, such as a board's, spares more than one that a window shows as it opens;
    // but not a small page that they draw little of, which earns its copy only where there is room.
    const Vec2 target = TargetSize();
    const auto targetPixels = static_cast<int64_t>(target.x * target.y);
    const auto little = [&](const Texture* other) {
      return other->_pixelsInBoxes * kScreenPerFoldedFrame < targetPixels * std::max(1, other->_framesInBoxes);
    };
    if (!ahead && bytes > kMostCopyBytes - copiedBytes && !little(texture)) {
      std::erase_if(copied, [&](Texture* other) {
        if (!other->_plainCopyAhead || bytes <= kMostCopyBytes - copiedBytes) return false;
        DropPlainCopy(*other);
        return true;
      });
    }
    // One made ahead of a view's move, of a page over half of the screen, takes the room of the copies of pages that
    // frames drawn within boxes have drawn over less than a tenth of the screen a frame, such as the few buttons of a
    // large page, where that makes room enough.
    if (texture == madeInTurn && bytes > kMostCopyBytes - copiedBytes) {
      const auto yields = [&](const Texture* other) { return !other->_plainCopyAhead && little(other); };
      size_t freed = 0;
      for (const Texture* other : copied) {
        if (yields(other)) freed += PixelBytes(other->_plainCopyColumns, other->_plainCopyRows);
      }
      if (bytes <= kMostCopyBytes - copiedBytes + freed) {
        std::erase_if(copied, [&](Texture* other) {
          if (bytes <= kMostCopyBytes - copiedBytes || !yields(other)) return false;
          DropPlainCopy(*other);
          return true;
        });
      }
    }
    const bool room = bytes <= kMostCopyBytes - copiedBytes;
    // One that frames drawn within boxes earned, of fewer rows, holds the areas that they sample where those weigh.
    const bool ofAreas = !ofSprite && !ahead && rows < texture->_height && AreasFold(*texture);
    if (!_samplesPlainCopies || !room || !texture->_sampledAsBlocks || !Holds(*texture) ||
        !MakePlainCopy(*texture, rows, held, columns, columnsOfSprite,
                       ofAreas ? AreasOf(texture->_areasInBoxes) : std::vector<PictureArea>{}))
      continue;
    // Kept until a frame samples it, as the window opens, which may be long after it was readied; one made in turn
    // ahead of a view's move, which comes within a moment, goes as a copy sampled in this frame would.
    texture->_plainCopyAhead = ahead;
    if (texture == madeInTurn) CopiesMadeInTurn().push_back(texture);
    if (ahead) {
      texture->_lastFrameCopySampled = texture == madeInTurn ? _framesEnded : std::numeric_limits<int64_t>::max();
    }
    if (std::ranges::find(copied, texture) == copied.end()) copied.push_back(texture);
  }
  CopiesEarnedAhead().clear();
}

bool GpuDevice::MakePlainCopy(Texture& texture, int rows, const std::vector<uint64_t>& held, int columns,
                              const std::vector<uint64_t>& heldColumns, const std::vector<PictureArea>& areas) {
  // Its program is made with the first kept picture's showing.
  ShowsKeptPictures();
  if (!_keptProgram) return false;
  DropPlainCopy(texture);
  if (!TakeCopyRoom(PixelBytes(columns, rows))) return false;
  const bool folded = rows < texture._height, foldedAcross = columns < texture._width;
  const FrameNotes::Span note("plain copy of {} {}x{} made on the renderer{}{}", texture._name, texture._width,
                              texture._height, folded ? fmt::format(", {} rows", rows) : "",
                              foldedAcross ? fmt::format(", {} columns", columns) : "");
  glGenTextures(1, &texture._plainCopy);
  glBindTexture(GL_TEXTURE_2D, texture._plainCopy);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, columns, rows);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A copy of some rows repeats across them, so that the picture's row y is read at y modulo their count, where the
  // copy holds it; the filtering's place and weights are those of the picture's coordinates over the picture's rows,
  // to the bit, as the copy's rows are a power of two: the coordinate times the picture's rows over them, rounded,
  // times them is the coordinate times the picture's rows, rounded. Columns likewise.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, foldedAcross ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, folded ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  SetDeviceBytes(texture, texture._deviceBytes + PixelBytes(columns, rows));
  texture._plainCopyOf = texture._deviceVersion;
  texture._plainCopyRows = rows;
  const bool ofAreas = folded && !foldedAcross && !areas.empty();
  texture._plainCopyHolds = folded && !ofAreas ? held : std::vector<uint64_t>{};
  texture._plainCopyHoldsAreas = ofAreas ? areas : std::vector<PictureArea>{};
  texture._plainCopyColumns = columns;
  texture._plainCopyHoldsColumns = foldedAcross ? heldColumns : std::vector<uint64_t>{};
  // Each pixel of the full-size level as the renderer reads it from its block, drawn unblended at its own place, or at
  // its row modulo the copy's and its column modulo the copy's.
  if (!_workFramebuffer) glGenFramebuffers(1, &_workFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _workFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture._plainCopy, 0);
  glViewport(0, 0, columns, rows);
  bool drawn = true;
  if (!folded && !foldedAcross) {
    glDisable(GL_SCISSOR_TEST);
    DrawPixelsOf(texture._handle);
  } else if (ofAreas) {
    // Each area in its own columns, in a piece for each time its rows pass the copy's last row.
    glEnable(GL_SCISSOR_TEST);
    for (const PictureArea& area : areas) {
      for (int row = area.bottom; row <= area.top && drawn; row += rows - row % rows) {
        const int lastRow = std::min(area.top, row - row % rows + rows - 1);
        glScissor(area.left, row % rows, area.right - area.left + 1, lastRow - row + 1);
        drawn = DrawRowsOf(texture._handle, row - row % rows);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  } else {
    // Each run of rows held, and of columns held, in a piece for each time it passes the copy's last row or column.
    glEnable(GL_SCISSOR_TEST);
    const auto runs = [](const std::vector<uint64_t>& marks, int count, int copied) {
      std::vector<std::pair<int, int>> found;
      const auto marked = [&](int at) {
        return marks.empty() || (marks[static_cast<size_t>(at) / 64] >> (at % 64) & 1);
      };
      for (int at = 0; at < count; ++at) {
        if (!marked(at)) continue;
        int end = at;
        while (end + 1 < count && marked(end + 1) && (end + 1) % copied != 0) ++end;
        found.emplace_back(at, end);
        at = end;
      }
      return found;
    };
    const auto rowRuns = runs(folded ? held : std::vector<uint64_t>{}, texture._height, rows);
    const auto columnRuns = runs(foldedAcross ? heldColumns : std::vector<uint64_t>{}, texture._width, columns);
    for (const auto& [row, lastRow] : rowRuns) {
      for (const auto& [column, lastColumn] : columnRuns) {
        if (!drawn) break;
        glScissor(column % columns, row % rows, lastColumn - column + 1, lastRow - row + 1);
        drawn = DrawRowsOf(texture._handle, row - row % rows, column - column % columns);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  BindTarget();
  if (!drawn) DropPlainCopy(texture);
  return drawn;
}

void GpuDevice::DropCopiesOfSomeRows() {
  std::erase_if(PlainCopied(), [](Texture* texture) {
    const bool some =
        !CopyWhole(*texture) || std::ranges::find(CopiesMadeInTurn(), texture) != CopiesMadeInTurn().end();
    if (some) DropPlainCopy(*texture);
    return some;
  });
}

void GpuDevice::DropPlainCopy(Texture& texture) {
  if (!texture._plainCopy) return;
  glDeleteTextures(1, &texture._plainCopy);
  texture._plainCopy = 0;
  texture._plainCopyAhead = false;
  std::erase(CopiesMadeInTurn(), &texture);
  SetDeviceBytes(texture, texture._deviceBytes - PixelBytes(texture._plainCopyColumns, texture._plainCopyRows));
  GiveCopyRoom(PixelBytes(texture._plainCopyColumns, texture._plainCopyRows));
  texture._plainCopyHolds.clear();
  texture._plainCopyHoldsColumns.clear();
  texture._plainCopyHoldsAreas.clear();
}

void GpuDevice::EndFrame() {
  // The software renderer takes a frame and returns at once, drawing it on its own threads. Nothing else waits for it
  // when no window swaps, so a quick loop would queue frame after frame, each holding its sorted geometry: some 45 MB
  // in the lobby. One frame may still be drawn while the next is made.
  DrawWaiting();
  CopyStillDepth();
  if (std::exchange(_sampledPlainCopies, false)) FrameNotes::Note("sampled from plain copies");
  KeepPlainCopies();
  _wiped.reset();
  // A wipe still owed is made, if ever, when the next frame first needs it or wipes its colours.
  _depthAsWiped = false;
  if (_layers && !_partFrame) EndLayers();
  constexpr int64_t kFramesTheLayerRoomOutlasts = 600;
  LetLayerRoomGo(kFramesTheLayerRoomOutlasts);
  _partFrame = false;
  _drewThroughLayer = false;
  _partUse = PartUse::Unweighed;
  _mendedInPart = false;
  _wholeFrameWanted = false;
  _stillAhead = {};
  _within.reset();
  _frameHasThings = false;
  // Set as lit things come and go.
  if (_litNow != _litBefore) GlContext::KeepLargerFreeTop(_litNow);
  _litBefore = std::exchange(_litNow, false);
  _endedAFrame = true;
  // Sent on before the wait, which would otherwise carry out on this thread what the driver has queued but not begun.
  glFlush();
  if (_lastFrame) {
    glClientWaitSync(_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(_lastFrame);
  }
  _lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  _drewSinceFrameEnd = false;
  ++_framesEnded;
}

void GpuDevice::WaitForFramesEnded() {
  if (_lastFrame) glClientWaitSync(_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
}

bool GpuDevice::FramesEndedDrawn() const {
  GLint status = GL_SIGNALED;
  if (_lastFrame) glGetSynciv(_lastFrame, GL_SYNC_STATUS, 1, nullptr, &status);
  return status == GL_SIGNALED;
}

}  // namespace velmora
