#include "engine/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace velmora {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Own(SDL_Surface* surface) { return Surface(surface, &SDL_FreeSurface); }

// Runs one of SDL's encoders into a string; empty if it fails.
template <class Encoder>
std::string Encode(const Bitmap& bitmap, Encoder encode) {
  if (bitmap.Empty()) return {};
  const Surface surface =
      Own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                                             32, bitmap.width * sizeof(Color32), SDL_PIXELFORMAT_RGBA32));
  std::string bytes;
  SDL_RWops stream{};
  stream.hidden.unknown.data1 = &bytes;
  stream.seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<std::string*>(self->hidden.unknown.data1)->size();
  };
  stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  if (!surface || encode(surface.get(), &stream) != 0) return {};
  return bytes;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  Surface surface = Own(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_TRUE));
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    surface = Own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  if (!surface) return std::nullopt;

  Bitmap bitmap(surface->w, surface->h);
  const auto* row = static_cast<const char*>(surface->pixels);
  for (int y = 0; y < bitmap.height; ++y, row += surface->pitch) {
    std::memcpy(&bitmap.At(0, y), row, bitmap.width * sizeof(Color32));
  }
  return bitmap;
}

std::string Bitmap::EncodePng() const {
  return Encode(*this, [](SDL_Surface* surface, SDL_RWops* out) { return IMG_SavePNG_RW(surface, out, SDL_FALSE); });
}

std::string Bitmap::EncodeJpeg(int quality) const {
  return Encode(*this, [quality](SDL_Surface* surface, SDL_RWops* out) {
    return IMG_SaveJPG_RW(surface, out, SDL_FALSE, quality);
  });
}

bool Bitmap::Save(const std::string& path) const {
  const std::string bytes = path.ends_with(".jpg") || path.ends_with(".jpeg") ? EncodeJpeg() : EncodePng();
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  file.close();
  return file.good();
}

}  // namespace velmora
