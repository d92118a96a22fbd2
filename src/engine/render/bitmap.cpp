/*
 * Turns picture files into rows of four-byte pixels and back, by way of SDL surfaces. Decoding
 * first reads format and size from the raw bytes, refuses what is too large, and only then hands
 * them to the one reader that fits the format. Encoding lends the pixels to a surface and collects
 * the encoder's output in a string, which saving writes to disk. Failure shows as an empty
 * optional, an empty string or false.
 */
#include "engine/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace velmora {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A null surface may be wrapped too: unique_ptr runs its deleter only on a pointer that is set.
Surface Own(SDL_Surface* surface) { return Surface(surface, &SDL_FreeSurface); }

// Runs one of SDL's encoders into a string; empty if it fails.
template <class Encoder>
std::string Encode(const Bitmap& bitmap, Encoder encode) {
  if (bitmap.Empty()) return {};
  // The surface borrows the bitmap's pixels instead of copying them, so the bitmap must outlive
  // it. The const_cast is there because SDL takes a mutable pointer.
  const Surface surface =
      Own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                                             32, bitmap.width * sizeof(Color32), SDL_PIXELFORMAT_RGBA32));
  std::string bytes;
  // Lives on the stack with only seek and write filled in, so an encoder must not close it; that
  // is why the callers pass SDL_FALSE.
  SDL_RWops stream{};
  stream.hidden.unknown.data1 = &bytes;
  // Whatever position is asked for, the answer is the current length: bytes can only be added at
  // the end.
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

// Pictures come from the network too, where a few bytes can claim any size. So the size is read from the header, and
// a larger picture is refused before anything is allocated for it.
constexpr int kLongestSide = 8192;
// Holds beside the limit on each side: 8192 x 2048 just passes, while 8192 x 4096 has two
// permitted sides and is still refused.
constexpr int64_t kMostPixels = int64_t{4096} * 4096;

struct Header {
  // The picture library's reader for the format alone: its general one would try every other format that it knows.
  SDL_Surface* (*read)(SDL_RWops* source);
  int width = 0;
  int height = 0;
};

// The caller checks that the bytes from at to at + size exist. The cast to unsigned keeps a byte
// above 127 from spreading its sign over the value.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::optional<Header> PngHeader(std::string_view bytes) {
  // Eight bytes of signature, four of chunk length and four of chunk name come before the width at
  // 16 and the height at 20, which ends at 24.
  constexpr size_t kHeaderEnd = 24;
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.size() < kHeaderEnd || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const uint32_t width = BigEndian(bytes, 16, 4), height = BigEndian(bytes, 20, 4);
  // A greater value would turn negative in the casts to int below.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return Header{IMG_LoadPNG_RW, static_cast<int>(width), static_cast<int>(height)};
}

// The size is in the first frame header, which may follow tables and comments.
std::optional<Header> JpegHeader(std::string_view bytes) {
  if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
  for (size_t at = 2; at + 4 <= bytes.size();) {
    if (bytes[at] != '\xff') return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    // A marker may be preceded by any number of 0xff fill bytes, so move on by one and look again.
    if (marker == 0xff) {
      ++at;
    } else if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
    } else {
      // Three codes in the frame range are no frames: c4 and cc hold tables, and c8 is reserved.
      const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      // After the marker come two bytes of length and one of precision, then the height at 5 and
      // the width at 7, so nine bytes are needed.
      if (isFrame && at + 9 <= bytes.size()) {
        return Header{IMG_LoadJPG_RW, static_cast<int>(BigEndian(bytes, at + 7, 2)),
                      static_cast<int>(BigEndian(bytes, at + 5, 2))};
      }
      // Once the scan or the end of the picture is reached, no first frame header can follow.
      if (isFrame || marker == 0xda || marker == 0xd9) return std::nullopt;
      // The length counts its own two bytes but not the marker's. Even a length of 0 moves on by
      // two, so the loop ends on any input.
      at += 2 + BigEndian(bytes, at + 2, 2);
    }
  }
  return std::nullopt;
}

std::optional<Header> WebpHeader(std::string_view bytes) {
  Header header{IMG_LoadWEBP_RW};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!WebPGetInfo(data, bytes.size(), &header.width, &header.height)) return std::nullopt;
  return header;
}

std::optional<Header> HeaderOf(std::string_view bytes) {
  for (auto read : {PngHeader, JpegHeader, WebpHeader}) {
    if (auto header = read(bytes)) return header;
  }
  return std::nullopt;
}

bool IsAcceptedSize(const Header& header) {
  return header.width > 0 && header.height > 0 && header.width <= kLongestSide && header.height <= kLongestSide &&
         int64_t{header.width} * header.height <= kMostPixels;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes) {
  const std::optional<Header> header = HeaderOf(bytes);
  // The last test protects the cast below, since SDL takes the length as an int.
  if (!header || !IsAcceptedSize(*header) || bytes.size() > INT32_MAX) return std::nullopt;
  const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> source(
      SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
  Surface surface = Own(header->read(source.get()));
  // An opaque picture comes with three bytes to a pixel, which are widened as they are copied, not converted first.
  const auto hasForm = [&](SDL_PixelFormatEnum form) { return surface && surface->format->format == form; };
  // Other forms, such as a palette or grey, become RGBA here, so that the copy below has just two
  // cases.
  if (surface && !hasForm(SDL_PIXELFORMAT_RGBA32) && !hasForm(SDL_PIXELFORMAT_RGB24)) {
    surface = Own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  if (!surface) return std::nullopt;

  Bitmap bitmap;
  bitmap.width = surface->w;
  bitmap.height = surface->h;
  bitmap.pixels.reserve(static_cast<size_t>(bitmap.width) * bitmap.height);
  const bool opaque = hasForm(SDL_PIXELFORMAT_RGB24);
  const auto* row = static_cast<const uint8_t*>(surface->pixels);
  // Steps by pitch, not by width, because a surface may pad its rows.
  for (int y = 0; y < bitmap.height; ++y, row += surface->pitch) {
    if (opaque) {
      for (const uint8_t* pixel = row; pixel < row + 3 * bitmap.width; pixel += 3) {
        bitmap.pixels.push_back({pixel[0], pixel[1], pixel[2], 255});
      }
    } else {
      const auto* first = reinterpret_cast<const Color32*>(row);
      bitmap.pixels.insert(bitmap.pixels.end(), first, first + bitmap.width);
    }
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

bool Bitmap::Opaque() const {
  return !pixels.empty() && std::ranges::all_of(pixels, [](const Color32& pixel) { return pixel.a == 255; });
}

// Alpha is not compared. For example, (10, 20, 30) against (12, 15, 30) gives 5, from green.
int Bitmap::LargestColourDifference(const Bitmap& other) const {
  if (width != other.width || height != other.height) return 255;
  int largest = 0;
  for (size_t i = 0; i < std::min(pixels.size(), other.pixels.size()); ++i) {
    const Color32 &a = pixels[i], &b = other.pixels[i];
    largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }
  return largest;
}

bool Bitmap::Save(const std::string& path) const {
  // The endings are matched by case, so a path in .JPG gets PNG bytes.
  const std::string bytes = path.ends_with(".jpg") || path.ends_with(".jpeg") ? EncodeJpeg() : EncodePng();
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  // Closing flushes what is buffered, so that a write which fails only then still shows in good().
  file.close();
  return file.good();
}

}  // namespace velmora
