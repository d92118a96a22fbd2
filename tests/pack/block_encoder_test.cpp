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

// With alpha multiplied in, a pixel brighter than its cover adds light to what lies beneath, past white over a light
// panel. Blocks fit their colours and alphas apart, which left such pixels on the rims of sprites.
TEST(BlockEncoder, ReadsNoPixelBrighterThanItsCover) {
  const Color32 kCream{244, 217, 173, 255};
  const struct {
    const char* name;
    Bitmap picture;
    double mostMeanError;
  } cases[] = {
      // A panel whose rim fades over its first pixels, from a transparent column.
      {"panel's rim",
       Painted(16, 16,
               [&](int x, int) { return Color32{kCream.r, kCream.g, kCream.b, uint8_t(std::min(x * 90, 255))}; }),
       2},
      {"soft rim", SoftRim({250, 245, 235, 255}), 5},
      // Three colours apart and nothing: a block's line of colours passes near none of them all.
      {"transparent among colours",
       Painted(16, 16,
               [](int x, int y) {
                 const int spot = (x / 2 + y / 2) % 4;
                 return spot == 0   ? Color32{0, 0, 0, 0}
                        : spot == 1 ? Color32{230, 40, 30, 255}
                        : spot == 2 ? Color32{40, 90, 240, 200}
                                    : Color32{250, 220, 60, 120};
               }),
       25},
  };
  for (const auto& [name, picture, mostMeanError] : cases) {
    const std::string bytes = EncodeBlocks(picture, 3);
    const std::optional<BlockPicture> blocks = BlockPicture::Parse(bytes);
    ASSERT_TRUE(blocks) << name;
    int bright = 0;
    for (int level = 0; level < static_cast<int>(blocks->levels.size()); ++level) {
      for (const Color32 pixel : blocks->DeviceLevel(level).pixels)
        bright += std::max({pixel.r, pixel.g, pixel.b}) > pixel.a;
    }
    EXPECT_EQ(bright, 0) << name;
    // As the device shows it over black and over white, it stays near the picture.
    const Bitmap read = blocks->DeviceLevel(0);
    double error = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Color32 pixel = picture.At(x, y), shown = read.At(x, picture.height - 1 - y);
        for (const int under : {0, 255}) {
          for (const auto member : {&Color32::r, &Color32::g, &Color32::b}) {
            error += std::abs(pixel.*member * pixel.a / 255.0 - shown.*member + under * (shown.a - pixel.a) / 255.0);
          }
        }
      }
    }
    EXPECT_LE(error / (picture.width * picture.height * 6), mostMeanError) << name;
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
