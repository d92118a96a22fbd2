/*
 * Reads, writes and unpacks pictures held as compressed blocks of 4 x 4 pixels. Parsing checks the
 * header and cuts the input into one view for each level, without copying; the other methods
 * decode blocks from those views on demand, so the parsed bytes must outlive the picture. Two
 * tests look at block indices directly, without unpacking colours, to tell whether an area is
 * opaque or a block is clear. Rows count from the bottom throughout, until the conversion to an
 * ordinary picture turns them over.
 */
#include "engine/render/block_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmora {
namespace {

// Four words of four bytes: the magic, the width, the height and the number of levels.
constexpr size_t kHeaderBytes = 16;

// Lowest byte first, put together by shifts so that neither the machine's byte order nor alignment
// matters. The caller checks the bounds.
uint32_t ReadWord(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

void AppendWord(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// The number of halvings down to 1 x 1, with the full size counted in. The or keeps the highest
// bit of the longer side: 8 x 2 gives 4 levels, 8, 4, 2 and 1 wide.
int Levels(int width, int height) {
  int levels = 1;
  while ((width | height) >> levels) ++levels;
  return levels;
}

// Five bits of red, six of green, five of blue. Widening repeats the top bits at the bottom, so 31
// becomes 248 | 7 = 255. The alpha of 0 is replaced for each pixel in DecodeBlock.
Color32 FromRgb565(int colour) {
  return {BlockPicture::Widen(colour >> 11 & 31, 5), BlockPicture::Widen(colour >> 5 & 63, 6),
          BlockPicture::Widen(colour & 31, 5), 0};
}

// The sixteen pixels of one block, left to right and row by row.
void DecodeBlock(const uint8_t* block, Color32 (&pixels)[16]) {
  const std::array<uint8_t, 8> alphas = BlockPicture::AlphaLevels(block[0], block[1]);
  // Six bytes, lowest first, make 48 bits: three for each of the 16 pixels.
  uint64_t alphaIndices = 0;
  for (int i = 0; i < 6; ++i) alphaIndices |= uint64_t{block[2 + i]} << (8 * i);

  Color32 colours[4] = {FromRgb565(block[8] | block[9] << 8), FromRgb565(block[10] | block[11] << 8)};
  // Entries 2 and 3 lie one and two thirds of the way between the ends: from 0 to 255 they are 85
  // and 170.
  for (int i = 1; i < 3; ++i) {
    colours[i + 1] = {BlockPicture::Between(colours[0].r, colours[1].r, i, 3),
                      BlockPicture::Between(colours[0].g, colours[1].g, i, 3),
                      BlockPicture::Between(colours[0].b, colours[1].b, i, 3), 0};
  }
  const uint32_t colourIndices = block[12] | block[13] << 8 | block[14] << 16 | uint32_t{block[15]} << 24;

  for (int i = 0; i < 16; ++i) {
    pixels[i] = colours[colourIndices >> (2 * i) & 3];
    pixels[i].a = alphas[alphaIndices >> (3 * i) & 7];
  }
}

}  // namespace

// Sides round up to whole blocks: 5 x 5 takes 2 x 2 blocks, 64 bytes, and a 1 x 1 level still
// takes 16.
size_t BlockPicture::LevelBytes(int width, int height) {
  return static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * kBlockBytes;
}

std::optional<BlockPicture> BlockPicture::Parse(std::string_view bytes) {
  if (!IsOne(bytes) || bytes.size() < kHeaderBytes) return std::nullopt;
  BlockPicture picture;
  const uint32_t width = ReadWord(bytes, 4), height = ReadWord(bytes, 8), levels = ReadWord(bytes, 12);
  // Compared while unsigned, so that a huge value cannot slip through as a negative int.
  if (width == 0 || height == 0 || width > kLongestSide || height > kLongestSide) return std::nullopt;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  if (levels == 0 || levels > static_cast<uint32_t>(Levels(picture.width, picture.height))) return std::nullopt;

  size_t at = kHeaderBytes;
  for (int level = 0; level < static_cast<int>(levels); ++level) {
    const size_t size = LevelBytes(picture.LevelWidth(level), picture.LevelHeight(level));
    // Since at never passes the end, this subtraction cannot wrap round.
    if (bytes.size() - at < size) return std::nullopt;
    picture.levels.push_back(bytes.substr(at, size));
    at += size;
  }
  // Bytes left over after the last level make the whole input invalid.
  if (at != bytes.size()) return std::nullopt;
  return picture;
}

// Level sizes are not stored; Parse works them out from width and height. Each string must
// therefore hold exactly LevelBytes for its level, with the largest level first.
std::string BlockPicture::Write(int width, int height, const std::vector<std::string>& levels) {
  std::string bytes(kMagic);
  for (const int number : {width, height, static_cast<int>(levels.size())}) AppendWord(bytes, number);
  for (const std::string& level : levels) bytes += level;
  return bytes;
}

Bitmap BlockPicture::DeviceLevel(int level) const {
  const int levelWidth = LevelWidth(level), levelHeight = LevelHeight(level);
  Bitmap bitmap(levelWidth, levelHeight);
  const auto* block = reinterpret_cast<const uint8_t*>(levels.at(level).data());
  Color32 pixels[16];
  for (int top = 0; top < levelHeight; top += 4) {
    for (int left = 0; left < levelWidth; left += 4, block += kBlockBytes) {
      DecodeBlock(block, pixels);
      // Blocks at the right and top edges may reach past the level; their surplus pixels are
      // dropped.
      for (int y = top; y < std::min(top + 4, levelHeight); ++y) {
        for (int x = left; x < std::min(left + 4, levelWidth); ++x) bitmap.At(x, y) = pixels[(y - top) * 4 + x - left];
      }
    }
  }
  return bitmap;
}

// Right and top are exclusive. The box is cut to the picture, so parts outside do not count, and a
// box with nothing left is not opaque.
bool BlockPicture::OpaqueWithin(int left, int bottom, int right, int top) const {
  left = std::max(left, 0);
  bottom = std::max(bottom, 0);
  right = std::min(right, width);
  top = std::min(top, height);
  if (levels.empty() || left >= right || bottom >= top) return false;
  const int blocksAcross = (width + 3) / 4;
  const auto* blocks = reinterpret_cast<const uint8_t*>(levels.front().data());
  // Block by block, each block's steps read once: a large sprite's look, pixel by pixel, is most of reading its atlas.
  for (int up = bottom / 4; up <= (top - 1) / 4; ++up) {
    // The part of this block that lies in the box: for a box from 3 to 9, the blocks give 3 to 4,
    // 4 to 8 and 8 to 9.
    const int fromY = std::max(bottom, up * 4), toY = std::min(top, up * 4 + 4);
    for (int across = left / 4; across <= (right - 1) / 4; ++across) {
      const int fromX = std::max(left, across * 4), toX = std::min(right, across * 4 + 4);
      const uint8_t* block = blocks + (static_cast<size_t>(up) * blocksAcross + across) * kBlockBytes;
      uint64_t indices = 0;
      for (int i = 0; i < 6; ++i) indices |= uint64_t{block[2 + i]} << (8 * i);
      const int first = block[0], second = block[1];
      // Of four steps: 6 is 0 and 7 is 255; the steps between two ends of 255 are 255 on every reader.
      const bool fourSteps = first <= second;
      for (int y = fromY; y < toY; ++y) {
        for (int x = fromX; x < toX; ++x) {
          const int index = static_cast<int>(indices >> (3 * ((y % 4) * 4 + x % 4)) & 7);
          const bool opaque = (index == 0 && first == 255) || (index == 1 && second == 255) ||
                              (fourSteps && (index == 7 || (index < 6 && first == 255 && second == 255)));
          if (!opaque) return false;
        }
      }
    }
  }
  return true;
}

// Checks no bounds: the picture needs its first level, and the block must lie within it.
bool BlockPicture::ClearBlock(int across, int up) const {
  const auto* block = reinterpret_cast<const uint8_t*>(levels.front().data()) +
                      (static_cast<size_t>(up) * ((width + 3) / 4) + across) * kBlockBytes;
  uint64_t alphaIndices = 0;
  for (int i = 0; i < 6; ++i) alphaIndices |= uint64_t{block[2 + i]} << (8 * i);
  const uint32_t colourIndices = block[12] | block[13] << 8 | block[14] << 16 | uint32_t{block[15]} << 24;
  const int firstAlpha = block[0], secondAlpha = block[1];
  // An end colour is black only if both of its bytes are 0.
  const bool blackEnds[] = {(block[8] | block[9]) == 0, (block[10] | block[11]) == 0};
  for (int pixel = 0; pixel < 16; ++pixel) {
    // Of four steps, 6 is 0; a step between two ends of 0 is 0 on every reader, one between others may not be.
    const int alpha = static_cast<int>(alphaIndices >> (3 * pixel) & 7);
    // With the first end not above the second, a second end of 0 means that both are 0, and so are
    // the steps between.
    const bool fourSteps = firstAlpha <= secondAlpha;
    const bool clear = (alpha == 0 && firstAlpha == 0) || (alpha == 1 && secondAlpha == 0) ||
                       (fourSteps && (alpha == 6 || (alpha < 6 && secondAlpha == 0)));
    // Of the colours, the ends are as they stand, and the steps between them black only between two black ends.
    const int colour = static_cast<int>(colourIndices >> (2 * pixel) & 3);
    const bool black = colour < 2 ? blackEnds[colour] : blackEnds[0] && blackEnds[1];
    if (!clear || !black) return false;
  }
  return true;
}

Bitmap BlockPicture::Picture() const {
  const Bitmap device = DeviceLevel(0);
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Color32 pixel = device.At(x, height - 1 - y);
      // Alpha 255 needs no division and alpha 0 permits none. Otherwise colour 64 at alpha 128
      // becomes 64 * 255 / 128 = 127. The cap at 255 is needed because colour and alpha are packed
      // apart, so a colour can come out above its alpha.
      if (pixel.a != 255 && pixel.a != 0) {
        const auto scale = [&](uint8_t value) { return static_cast<uint8_t>(std::min(value * 255 / pixel.a, 255)); };
        pixel = {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
      }
      picture.At(x, y) = pixel;
    }
  }
  return picture;
}

}  // namespace velmora
