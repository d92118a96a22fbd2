#include "pack/art/block_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/block_picture.h"

namespace velmora::pack {
namespace {

Bitmap Painted(int width, int height, const std::function<Color32(int x, int y)>& paint) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.At(x, y) = paint(x, y);
  }
  return bitmap;
}

// The largest difference in any channel of the picture shown over a background.
int WorstShownError(const Bitmap& original, const Bitmap& read, Color32 background) {
  int worst = 0;
  for (size_t i = 0; i < original.pixels.size(); ++i) {
    const Color32 a = original.pixels[i], b = read.pixels[i];
    const auto shown = [](uint8_t value, uint8_t alpha, uint8_t under) {
      return (value * alpha + under * (255 - alpha)) / 255;
    };
    for (const auto member : {&Color32::r, &Color32::g, &Color32::b}) {
      worst = std::max(worst,
                       std::abs(shown(a.*member, a.a, background.*member) - shown(b.*member, b.a, background.*member)));
    }
  }
  return worst;
}

int WorstShownError(const Bitmap& original, const Bitmap& read) {
  return std::max(WorstShownError(original, read, {0, 0, 0, 255}),
                  WorstShownError(original, read, {255, 255, 255, 255}));
}

Bitmap SoftRim(Color32 colour) {
  return Painted(20, 20, [colour](int x, int y) {
    const float fade = std::clamp(1.5f - std::hypot(x - 10.0f, y - 10.0f) / 6, 0.0f, 1.0f);
    return Color32{colour.r, colour.g, colour.b, uint8_t(fade * 255)};
  });
}

TEST(BlockEncoder, KeepsTheArtCloseToItsPixels) {
  const uint8_t kTan[] = {203, 161, 119};
  const struct {
    const char* name;
    Bitmap picture;
    int mostError;
  } cases[] = {
      // A flat colour comes back almost exact, not rounded to the blocks' coarser steps.
      {"flat", Painted(12, 8, [&](int, int) { return Color32{kTan[0], kTan[1], kTan[2], 255}; }), 2},
      // Red rising as blue falls: the line of such colours runs across grey.
      {"gradient", Painted(37, 9, [](int x, int) { return Color32{uint8_t(x * 7), 90, uint8_t(255 - x * 7), 255}; }),
       5},
      {"edge",
       Painted(16, 16,
               [](int x, int y) { return x + y < 15 ? Color32{30, 60, 200, 255} : Color32{250, 240, 40, 255}; }),
       4},
      // A block holds four colours and eight levels of alpha, so a rim that fades out within one block steps.
      {"soft rim", SoftRim({220, 80, 60, 255}), 24},
      {"empty", Bitmap(8, 8), 0},
  };
  for (const auto& [name, picture, mostError] : cases) {
    const std::string bytes = EncodeBlocks(picture, 1);
    const std::optional<BlockPicture> blocks = BlockPicture::Parse(bytes);
    ASSERT_TRUE(blocks) << name;
    ASSERT_EQ(blocks->levels.size(), 1) << name;
    const Bitmap read = blocks->Picture();
    ASSERT_EQ(read.width, picture.width) << name;
    ASSERT_EQ(read.height, picture.height) << name;
    EXPECT_LE(WorstShownError(picture, read), mostError) << name;
  }
}

// Over a background of its own colour a rim should vanish. Where the steps of its colour and of its alpha disagreed, it
// showed as a dark seam.
TEST(BlockEncoder, LeavesNoSeamAlongARim) {
  for (const Color32 colour : {Color32{220, 80, 60, 255}, Color32{250, 245, 235, 255}, Color32{40, 120, 230, 255}}) {
    const Bitmap rim = SoftRim(colour);
    const std::string bytes = EncodeBlocks(rim, 1);
    const Bitmap read = BlockPicture::Parse(bytes).value().Picture();
    double seam = 0;
    int count = 0;
    for (size_t i = 0; i < rim.pixels.size(); ++i) {
      if (rim.pixels[i].a == 0 || rim.pixels[i].a == 255) continue;
      const auto shown = [&](const Bitmap& picture) {
        const Color32 pixel = picture.pixels[i];
        return (pixel.r * pixel.a + colour.r * (255 - pixel.a)) / 255.0;
      };
      seam += std::abs(shown(rim) - shown(read));
      ++count;
    }
    EXPECT_LT(seam / count, 4) << int(colour.r);
  }
}

TEST(BlockEncoder, MakesEachSmallerCopyFromTheOneAbove) {
  // Black and white stripes, one pixel wide, are grey at half the size; rows run from the bottom.
  const Bitmap stripes = Painted(16, 8, [](int x, int y) {
    return y < 4 ? Color32{255, 0, 0, 255} : x % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
  });
  const std::string bytes = EncodeBlocks(stripes, 3);
  const std::optional<BlockPicture> blocks = BlockPicture::Parse(bytes);
  ASSERT_TRUE(blocks);
  ASSERT_EQ(blocks->levels.size(), 3);
  const Bitmap half = blocks->DeviceLevel(1);
  EXPECT_EQ(half.width, 8);
  EXPECT_EQ(half.height, 4);
  EXPECT_NEAR(half.At(3, 0).g, 128, 4);
  EXPECT_EQ(half.At(3, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(blocks->DeviceLevel(2).width, 4);
  EXPECT_EQ(blocks->DeviceLevel(2).height, 2);
}

TEST(BlockPicture, RefusesBytesThatAreNoWholePicture) {
  const std::string whole = EncodeBlocks(Bitmap(8, 4, {10, 20, 30, 255}), 2);
  ASSERT_TRUE(BlockPicture::Parse(whole));
  const auto withWord = [&](size_t at, uint32_t value) {
    std::string bytes = whole;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"short", whole.substr(0, whole.size() - 1)},
      {"longer", whole + "x"},
      {"no magic", "PNG" + whole.substr(3)},
      {"header alone", whole.substr(0, 12)},
      {"no width", withWord(4, 0)},
      {"too wide", withWord(4, BlockPicture::kLongestSide + 1)},
      {"no levels", withWord(12, 0)},
      {"more levels than halvings", withWord(12, 5)},
      {"claims a huge size", withWord(8, 0x7FFFFFFF)},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(BlockPicture::Parse(bytes)) << name;
}

}  // namespace
}  // namespace velmora::pack
