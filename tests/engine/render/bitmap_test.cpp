/*
 * Checks which bytes Bitmap::Decode accepts and that the pixels it returns are right. The helpers
 * encode a tiny picture and then patch its header, so a file can claim a false size while the rest
 * stays real. Refusals are paired with controls: patched files with their true size must still
 * decode, and the BMP is first read by SDL_image itself.
 */
#include "engine/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace velmora {
namespace {

// Width and height differ so that a swap would show, and the one clear pixel tests whether alpha
// survives.
Bitmap Small() {
  Bitmap bitmap(6, 5, {200, 40, 90, 255});
  bitmap.At(2, 3) = {0, 0, 0, 0};
  return bitmap;
}

// Fills from the last byte backwards, taking the lowest eight bits each time: 0x1234 in two bytes
// puts 0x34 at at + 1, then 0x12 at at. The bytes must already exist.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xff);
}

// A real PNG whose header, checksum and all, claims another size.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = Small().EncodePng();
  PutBigEndian(png, 16, width, 4);
  PutBigEndian(png, 20, height, 4);
  const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
  // The checksum covers the chunk's four type bytes and 13 data bytes, from offset 12, so it must
  // be computed after both sizes are written. With a stale one the file could be refused as
  // damaged, not as too large.
  PutBigEndian(png, 29, static_cast<uint32_t>(crc32(0, chunk, 17)), 4);
  return png;
}

// A real JPEG whose frame header claims another size.
std::string JpegClaiming(uint16_t width, uint16_t height) {
  std::string jpeg = Small().EncodeJpeg();
  const size_t frame = jpeg.find("\xff\xc0");
  // After the two marker bytes come two of length and one of precision, then the height, before
  // the width.
  PutBigEndian(jpeg, frame + 5, height, 2);
  PutBigEndian(jpeg, frame + 7, width, 2);
  return jpeg;
}

// A PNG with no alpha, three bytes to a pixel, as opaque art is packed.
std::string OpaquePng(const Bitmap& bitmap) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
  for (int y = 0; y < bitmap.height; ++y) {
    // Rows are stepped by pitch because SDL may pad them: seven pixels take 21 bytes, but a row
    // can be longer.
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < bitmap.width; ++x) {
      const Color32 pixel = bitmap.At(x, y);
      std::copy_n(std::array{pixel.r, pixel.g, pixel.b}.begin(), 3, row + 3 * x);
    }
  }
  std::string bytes(4096, '\0');
  const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> out(SDL_RWFromMem(bytes.data(), bytes.size()), SDL_RWclose);
  EXPECT_EQ(IMG_SavePNG_RW(surface.get(), out.get(), SDL_FALSE), 0);
  // The stream's position is the length of the PNG, and it must be read while the stream is open;
  // SDL_FALSE above kept the save from closing it.
  bytes.resize(SDL_RWtell(out.get()));
  return bytes;
}

TEST(Bitmap, ReadsTheColoursOfAnOpaquePictureRowByRow) {
  Bitmap picture(7, 3, {10, 20, 30, 255});
  // Marks at the end of the first row and the start of the last would move if rows were read with
  // the wrong stride.
  picture.At(6, 0) = {255, 0, 128, 255};
  picture.At(0, 2) = {1, 2, 3, 255};
  const std::string png = OpaquePng(picture);
  ASSERT_EQ(png[25], 2) << "the PNG is of colour type 2, with no alpha";
  const std::optional<Bitmap> read = Bitmap::Decode(png);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixels, picture.pixels);
}

TEST(Bitmap, ReadsPicturesOfAnyKnownKindAtTheirSize) {
  for (const std::string& bytes : {Small().EncodePng(), Small().EncodeJpeg(), PngClaiming(6, 5), JpegClaiming(6, 5)}) {
    const std::optional<Bitmap> read = Bitmap::Decode(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 6);
    EXPECT_EQ(read->height, 5);
  }
  EXPECT_EQ(Bitmap::Decode(Small().EncodePng())->At(2, 3), Color32{});
}

// From the network, a few bytes can claim a picture of gigabytes.
TEST(Bitmap, RefusesAPictureOfAnOutsizedShapeBeforeDecodingIt) {
  // 4097 by 4097 keeps both sides well under 8193 but makes 16,785,409 pixels, so the area must be
  // judged too. A width of 0x80000000 turns negative in a signed 32-bit integer.
  for (const std::string& bytes : {Bitmap(8193, 1).EncodePng(), JpegClaiming(1, 8193), JpegClaiming(4097, 4097),
                                   PngClaiming(30000, 30000), PngClaiming(0x80000000, 1)}) {
    EXPECT_FALSE(Bitmap::Decode(bytes));
  }
  // Twenty bytes end right after the width, before the height.
  EXPECT_FALSE(Bitmap::Decode(Small().EncodePng().substr(0, 20)));
  EXPECT_FALSE(Bitmap::Decode("\xff\xd8\xff"));
}

// The picture library knows many more formats, each another reader of what a server sends.
TEST(Bitmap, RefusesFormatsThatTheGameDoesNotUse) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  std::string bmp(1024, '\0');
  SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  ASSERT_EQ(SDL_SaveBMP_RW(surface, out, SDL_FALSE), 0);
  bmp.resize(SDL_RWtell(out));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);

  SDL_Surface* read = IMG_Load_RW(SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size())), SDL_TRUE);
  ASSERT_NE(read, nullptr);
  SDL_FreeSurface(read);
  EXPECT_FALSE(Bitmap::Decode(bmp));

  // Nor does a picture of another format that begins like one of ours.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
  const std::string frame("\xff\xd8\xff\xc5\xfb\x0a\x09\x09\x09\x09\xff", 11);
  // The first 33 bytes are the PNG signature and a complete header chunk with a valid checksum, so
  // a good beginning alone must not get the rest accepted.
  for (const std::string& bytes : {svg, frame + svg, PngClaiming(4, 4).substr(0, 33) + svg}) {
    EXPECT_FALSE(Bitmap::Decode(bytes));
  }
}

}  // namespace
}  // namespace velmora
