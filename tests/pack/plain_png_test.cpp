#include "pack/art/plain_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string_view>

#include "pack/art/surface.h"

namespace velmora::pack {
namespace {

uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The rows as the file stores them, each after its byte that names the prediction used; empty if they are not whole.
std::string StoredRows(std::string_view png, size_t rowsBytes) {
  std::string compressed;
  for (size_t at = 8; at + 12 <= png.size(); at += 12 + BigEndian(png, at)) {
    if (png.substr(at + 4, 4) == "IDAT") compressed += png.substr(at + 8, BigEndian(png, at));
  }
  std::string rows(rowsBytes, '\0');
  uLongf size = rows.size();
  const int read = uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                              reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
  return read == Z_OK && size == rowsBytes ? rows : std::string();
}

TEST(PlainPng, ReadsBackEveryPixelExactly) {
  Bitmap alphas(37, 5);
  for (int y = 0; y < alphas.height; ++y) {
    for (int x = 0; x < alphas.width; ++x) {
      alphas.At(x, y) = {uint8_t(x * 7), uint8_t(y * 60), uint8_t(255 - x), uint8_t(x * y * 13 % 256)};
    }
  }
  const Bitmap cases[] = {Bitmap(1, 1, {200, 100, 50, 255}), Bitmap(3, 2), alphas};
  for (const Bitmap& picture : cases) {
    const std::string png = EncodePlainPng(picture);
    const std::optional<Bitmap> read = Bitmap::Decode(png);
    ASSERT_TRUE(read) << picture.width;
    EXPECT_EQ(read->width, picture.width);
    EXPECT_EQ(read->height, picture.height);
    EXPECT_EQ(read->pixels, picture.pixels) << picture.width;

    // Every row is stored as it stands, so the reader has no prediction to undo.
    const size_t rowBytes = 1 + 4 * static_cast<size_t>(picture.width);
    const std::string rows = StoredRows(png, rowBytes * picture.height);
    ASSERT_FALSE(rows.empty()) << picture.width;
    for (int y = 0; y < picture.height; ++y) EXPECT_EQ(rows[y * rowBytes], 0) << picture.width << " row " << y;
  }
  EXPECT_THROW(EncodePlainPng(Bitmap()), std::invalid_argument);
}

// A page drawn by Cairo, with soft edges over nothing, is the same picture as the PNG that Cairo writes of it.
TEST(PlainPng, HoldsThePicturesThatCairoWrites) {
  Surface page(61, 40);
  cairo_t* pen = page.Context();
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 61, 40);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0.9, 0.3, 0.1, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0.1, 0.5, 0.8, 0.05);
  cairo_set_source(pen, fade);
  cairo_arc(pen, 30, 20, 18.5, 0, 6.283);
  cairo_fill(pen);
  cairo_pattern_destroy(fade);
  cairo_set_source_rgba(pen, 1, 1, 1, 0.37);
  cairo_rectangle(pen, 2.5, 3.25, 20, 30);
  cairo_fill(pen);

  const std::optional<Bitmap> cairos = Bitmap::Decode(page.ToPng());
  const std::optional<Bitmap> plain = Bitmap::Decode(EncodePlainPng(page.ToBitmap()));
  ASSERT_TRUE(cairos);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pixels, cairos->pixels);
  int partlySeen = 0;
  for (const Color32 pixel : cairos->pixels) partlySeen += pixel.a > 0 && pixel.a < 255;
  EXPECT_GT(partlySeen, 100);
}

}  // namespace
}  // namespace velmora::pack
