#include "pack/art/block_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/render/block_picture.h"

namespace velmora::pack {
namespace {

// Alpha multiplied in, from 0 to 255.
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;

  Pixel operator+(const Pixel& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
  Pixel operator-(const Pixel& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
  Pixel operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

float ColourDistance(const Pixel& one, const Pixel& other) {
  const Pixel d = one - other;
  return d.r * d.r + d.g * d.g + d.b * d.b;
}

float Dot(const Pixel& one, const Pixel& other) { return one.r * other.r + one.g * other.g + one.b * other.b; }

float Brightest(const Pixel& colour) { return std::max({colour.r, colour.g, colour.b}); }

// How far a colour read with an alpha shows from the pixel, over black, where a pixel shows its colour, and over white,
// where it shows its colour and what its cover leaves of white.
float ShownError(const Pixel& colour, float alpha, const Pixel& pixel) {
  const Pixel over = colour - pixel;
  const float left = pixel.a - alpha;
  return Dot(over, over) + (over.r + left) * (over.r + left) + (over.g + left) * (over.g + left) +
         (over.b + left) * (over.b + left);
}

// One size of the picture, with rows from the bottom as the device holds them.
struct Level {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  const Pixel& At(int x, int y) const {
    return pixels[static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)];
  }
};

Level DeviceForm(const Bitmap& picture) {
  Level level{picture.width, picture.height, std::vector<Pixel>(picture.pixels.size())};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Color32 pixel = picture.At(x, picture.height - 1 - y);
      const float alpha = pixel.a / 255.0f;
      level.pixels[static_cast<size_t>(y) * picture.width + x] = {pixel.r * alpha, pixel.g * alpha, pixel.b * alpha,
                                                                  static_cast<float>(pixel.a)};
    }
  }
  return level;
}

// Each pixel the mean of the four it covers, as the device's own smaller copies are made.
Level Halved(const Level& level) {
  Level half{BlockPicture::LevelSide(level.width, 1), BlockPicture::LevelSide(level.height, 1)};
  half.pixels.resize(static_cast<size_t>(half.width) * half.height);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      const Pixel sum = level.At(2 * x, 2 * y) + level.At(2 * x + 1, 2 * y) + level.At(2 * x, 2 * y + 1) +
                        level.At(2 * x + 1, 2 * y + 1);
      half.pixels[static_cast<size_t>(y) * half.width + x] = sum * 0.25f;
    }
  }
  return half;
}

int Quantise(float value, int bits) {
  const int most = (1 << bits) - 1;
  return std::clamp(static_cast<int>(std::lround(value * most / 255.0f)), 0, most);
}

// The end points of a colour as 5, 6 and 5 bits.
struct Ends {
  std::array<int, 3> first, second;

  uint16_t Packed(const std::array<int, 3>& end) const {
    return static_cast<uint16_t>(end[0] << 11 | end[1] << 5 | end[2]);
  }

  // As the device reads them: both ends, then the points a third and two thirds of the way.
  std::array<Pixel, 4> Palette() const {
    constexpr int kBits[] = {5, 6, 5};
    std::array<std::array<int, 3>, 4> channels{};
    for (int c = 0; c < 3; ++c) {
      const int from = BlockPicture::Widen(first[c], kBits[c]), to = BlockPicture::Widen(second[c], kBits[c]);
      channels[0][c] = from;
      channels[1][c] = to;
      channels[2][c] = BlockPicture::Between(from, to, 1, 3);
      channels[3][c] = BlockPicture::Between(from, to, 2, 3);
    }
    std::array<Pixel, 4> palette;
    for (int i = 0; i < 4; ++i) {
      palette[i] = {static_cast<float>(channels[i][0]), static_cast<float>(channels[i][1]),
                    static_cast<float>(channels[i][2])};
    }
    return palette;
  }
};

Ends QuantisedEnds(const Pixel& first, const Pixel& second) {
  return {{Quantise(first.r, 5), Quantise(first.g, 6), Quantise(first.b, 5)},
          {Quantise(second.r, 5), Quantise(second.g, 6), Quantise(second.b, 5)}};
}

// For one value of a channel, the pair of ends whose point a third of the way lies nearest: a flat colour otherwise
// shifts by up to half a step of 5 bits.
struct FlatFit {
  std::array<uint8_t, 256> first{}, second{};

  explicit FlatFit(int bits) {
    const int count = 1 << bits;
    for (int value = 0; value < 256; ++value) {
      int best = 256;
      for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
          const int error = std::abs(
              BlockPicture::Between(BlockPicture::Widen(from, bits), BlockPicture::Widen(to, bits), 1, 3) - value);
          if (error < best) {
            best = error;
            first[value] = static_cast<uint8_t>(from);
            second[value] = static_cast<uint8_t>(to);
          }
        }
      }
    }
  }
};

struct ColourFit {
  Ends ends;
  std::array<int, 16> indices{};
  float error = 0;
};

ColourFit FitIndices(const Ends& ends, const std::array<Pixel, 16>& block) {
  ColourFit fit{ends};
  const std::array<Pixel, 4> palette = ends.Palette();
  for (int i = 0; i < 16; ++i) {
    float nearest = ColourDistance(block[i], palette[0]);
    for (int p = 1; p < 4; ++p) {
      if (const float distance = ColourDistance(block[i], palette[p]); distance < nearest) {
        nearest = distance;
        fit.indices[i] = p;
      }
    }
    fit.error += nearest;
  }
  return fit;
}

// The ends that best reach the block's colours with these indices, by least squares.
std::optional<std::pair<Pixel, Pixel>> EndsFor(const std::array<int, 16>& indices, const std::array<Pixel, 16>& block) {
  constexpr float kShareOfFirst[] = {1, 0, 2 / 3.0f, 1 / 3.0f};
  float aa = 0, ab = 0, bb = 0;
  Pixel towardsFirst, towardsSecond;
  for (int i = 0; i < 16; ++i) {
    const float a = kShareOfFirst[indices[i]], b = 1 - a;
    aa += a * a;
    ab += a * b;
    bb += b * b;
    towardsFirst = towardsFirst + block[i] * a;
    towardsSecond = towardsSecond + block[i] * b;
  }
  const float determinant = aa * bb - ab * ab;
  if (std::abs(determinant) < 1e-6f) return std::nullopt;
  return std::pair{(towardsFirst * bb - towardsSecond * ab) * (1 / determinant),
                   (towardsSecond * aa - towardsFirst * ab) * (1 / determinant)};
}

// With the indices fixed, each channel's error depends on its own two ends alone, so each is sought among the steps
// around where rounding put it.
ColourFit NudgeEnds(const ColourFit& fit, const std::array<Pixel, 16>& block) {
  constexpr int kBits[] = {5, 6, 5};
  Ends ends = fit.ends;
  for (int c = 0; c < 3; ++c) {
    const int most = (1 << kBits[c]) - 1;
    const int first = ends.first[c], second = ends.second[c];
    float best = -1;
    for (int from = std::max(0, first - 1); from <= std::min(most, first + 1); ++from) {
      for (int to = std::max(0, second - 1); to <= std::min(most, second + 1); ++to) {
        const int wideFrom = BlockPicture::Widen(from, kBits[c]), wideTo = BlockPicture::Widen(to, kBits[c]);
        const float levels[] = {static_cast<float>(wideFrom), static_cast<float>(wideTo),
                                static_cast<float>(BlockPicture::Between(wideFrom, wideTo, 1, 3)),
                                static_cast<float>(BlockPicture::Between(wideFrom, wideTo, 2, 3))};
        float error = 0;
        for (int i = 0; i < 16; ++i) {
          const float value = c == 0 ? block[i].r : c == 1 ? block[i].g : block[i].b;
          error += (levels[fit.indices[i]] - value) * (levels[fit.indices[i]] - value);
        }
        if (best < 0 || error < best) {
          best = error;
          ends.first[c] = from;
          ends.second[c] = to;
        }
      }
    }
  }
  return FitIndices(ends, block);
}

ColourFit FitColours(const std::array<Pixel, 16>& block) {
  static const FlatFit kFive(5), kSix(6);
  Pixel mean;
  for (const Pixel& pixel : block) mean = mean + pixel * (1 / 16.0f);

  const auto channel = [](float value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); };
  const int r = channel(mean.r), g = channel(mean.g), b = channel(mean.b);
  ColourFit best = FitIndices(
      {{kFive.first[r], kSix.first[g], kFive.first[b]}, {kFive.second[r], kSix.second[g], kFive.second[b]}}, block);
  if (best.error == 0) return best;

  // The line through the colours along which they spread most, by power iteration on their covariance.
  float covariance[3][3] = {};
  for (const Pixel& pixel : block) {
    const Pixel d = pixel - mean;
    const float parts[3] = {d.r, d.g, d.b};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) covariance[i][j] += parts[i] * parts[j];
    }
  }
  // Starting from the channel that spreads most: a start across the line, such as grey for a ramp from blue to red,
  // would find nothing.
  const int widest = covariance[0][0] >= std::max(covariance[1][1], covariance[2][2]) ? 0
                     : covariance[1][1] >= covariance[2][2]                           ? 1
                                                                                      : 2;
  float axis[3] = {covariance[0][widest], covariance[1][widest], covariance[2][widest]};
  for (int round = 0; round < 8; ++round) {
    float next[3] = {};
    for (int i = 0; i < 3; ++i)
      next[i] = covariance[i][0] * axis[0] + covariance[i][1] * axis[1] + covariance[i][2] * axis[2];
    const float length = std::max({std::abs(next[0]), std::abs(next[1]), std::abs(next[2])});
    if (length < 1e-6f) break;
    for (int i = 0; i < 3; ++i) axis[i] = next[i] / length;
  }
  const Pixel direction{axis[0], axis[1], axis[2]};
  float low = 0, high = 0;
  for (const Pixel& pixel : block) {
    const float along = Dot(pixel - mean, direction);
    low = std::min(low, along);
    high = std::max(high, along);
  }
  const float squared = Dot(direction, direction);
  if (squared > 0) {
    Pixel first = mean + direction * (high / squared), second = mean + direction * (low / squared);
    constexpr int kRefinements = 3;
    for (int round = 0; round <= kRefinements; ++round) {
      const ColourFit fit = FitIndices(QuantisedEnds(first, second), block);
      if (fit.error < best.error) best = fit;
      if (const ColourFit nudged = NudgeEnds(fit, block); nudged.error < best.error) best = nudged;
      const auto ends = EndsFor(fit.indices, block);
      if (!ends) break;
      std::tie(first, second) = *ends;
    }
  }
  // A pixel with no cover reads black only from an end that is black: an end fitted to the others a step or two away
  // from it would add that light wherever the pixel is drawn.
  constexpr int kNearBlack = 2;
  if (std::ranges::any_of(block, [](const Pixel& pixel) { return pixel.a == 0; })) {
    for (std::array<int, 3>* end : {&best.ends.first, &best.ends.second}) {
      if (std::ranges::all_of(*end, [](int step) { return step <= kNearBlack; })) {
        *end = {0, 0, 0};
        best = FitIndices(best.ends, block);
        break;
      }
    }
  }
  return best;
}

void WriteAlphaIndices(uint64_t indices, uint8_t* out) {
  for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

// Eight levels between the ends, or six with 0 and 255 beside them: whichever comes nearer, or the second alone where
// `withWhite` asks for a level of 255. Each pixel takes the nearest level that covers its colour as read, where one
// does. Kept from the level nearest below, a rim's covers would all come out a little high, and the rim a little dark:
// ends a few steps from those of the covers give levels that fall nearer.
void WriteAlpha(const std::array<Pixel, 16>& block, const std::array<Pixel, 16>& read, uint8_t* out,
                bool withWhite = false) {
  constexpr int kShort = 1 << 16;
  constexpr int kNudge = 4;
  std::array<int, 16> alphas, floors;
  for (int i = 0; i < 16; ++i) {
    alphas[i] = std::clamp(static_cast<int>(std::lround(block[i].a)), 0, 255);
    floors[i] = static_cast<int>(std::ceil(Brightest(read[i])));
  }
  const auto [low, high] = std::ranges::minmax(alphas);
  int innerLow = 255, innerHigh = 0;
  for (const int alpha : alphas) {
    if (alpha == 0 || alpha == 255) continue;
    innerLow = std::min(innerLow, alpha);
    innerHigh = std::max(innerHigh, alpha);
  }
  if (innerLow > innerHigh) innerLow = innerHigh = 0;

  uint64_t bestIndices = 0;
  int bestError = INT32_MAX;
  const auto tryEnds = [&](int first, int second) {
    if (first < 0 || first > 255 || second < 0 || second > 255) return;
    const std::array<uint8_t, 8> levels = BlockPicture::AlphaLevels(first, second);
    uint64_t indices = 0;
    int error = 0;
    // Ends that have already come to the best error so far cannot win, and most of the nudged ends do so early.
    for (int i = 0; i < 16 && error < bestError; ++i) {
      int nearest = 0, least = INT32_MAX;
      for (int level = 0; level < 8; ++level) {
        const int apart = levels[level] - alphas[i];
        const int distance = apart * apart + (levels[level] < floors[i] ? kShort : 0);
        if (distance < least) {
          least = distance;
          nearest = level;
        }
      }
      error += least;
      indices |= uint64_t(nearest) << (3 * i);
    }
    if (error < bestError) {
      bestError = error;
      bestIndices = indices;
      out[0] = static_cast<uint8_t>(first);
      out[1] = static_cast<uint8_t>(second);
    }
  };
  const std::pair<int, int> ends[] = {{high, low}, {innerLow, innerHigh}};
  for (const auto [first, second] : ends) {
    if (!withWhite || first <= second) tryEnds(first, second);
  }
  // Only partial covers fall between levels.
  if (innerHigh == 0) return WriteAlphaIndices(bestIndices, out);
  for (const auto [first, second] : ends) {
    if (withWhite && first > second) continue;
    for (int moveFirst = -kNudge; moveFirst <= kNudge; ++moveFirst) {
      for (int moveSecond = -kNudge; moveSecond <= kNudge; ++moveSecond) {
        // The order of the ends tells which levels they give.
        if ((first + moveFirst > second + moveSecond) == (first > second))
          tryEnds(first + moveFirst, second + moveSecond);
      }
    }
  }
  WriteAlphaIndices(bestIndices, out);
}

// Returns the colours as the device will read them.
std::array<Pixel, 16> WriteColours(const std::array<Pixel, 16>& block, uint8_t* out) {
  ColourFit fit = FitColours(block);
  // A pixel whose nearest colour is brighter than its cover takes the colour that, with the cover that it would need,
  // shows nearest to it.
  const std::array<Pixel, 4> palette = fit.ends.Palette();
  for (int i = 0; i < 16; ++i) {
    if (Brightest(palette[fit.indices[i]]) <= block[i].a) continue;
    const auto error = [&](int index) {
      return ShownError(palette[index], std::max(block[i].a, Brightest(palette[index])), block[i]);
    };
    for (int index = 0; index < 4; ++index) {
      if (error(index) < error(fit.indices[i])) fit.indices[i] = index;
    }
  }
  const uint16_t ends[] = {fit.ends.Packed(fit.ends.first), fit.ends.Packed(fit.ends.second)};
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) indices |= uint32_t(fit.indices[i]) << (2 * i);
  for (int i = 0; i < 2; ++i) {
    out[2 * i] = static_cast<uint8_t>(ends[i]);
    out[2 * i + 1] = static_cast<uint8_t>(ends[i] >> 8);
  }
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(indices >> (8 * i));

  std::array<Pixel, 16> read;
  for (int i = 0; i < 16; ++i) read[i] = palette[fit.indices[i]];
  return read;
}

// A pixel that is partly covered gets the cover that its colour, as read, stands for. A block has fewer steps of colour
// than of alpha, and with the original alpha a rim's colour would fall short of it and show as a dark seam; with the
// cover matched, the rim only lies a little in or out. No cover falls short of the colour as read.
std::array<Pixel, 16> MatchCover(std::array<Pixel, 16> block, const std::array<Pixel, 16>& read) {
  constexpr float kDarkest = 16;
  for (int i = 0; i < 16; ++i) {
    Pixel& pixel = block[i];
    const float strength = Dot(pixel, pixel);
    if (pixel.a > 0 && pixel.a < 255 && strength >= kDarkest * kDarkest) {
      pixel.a = std::clamp(pixel.a * Dot(read[i], pixel) / strength, 0.0f, 255.0f);
    }
    pixel.a = std::max(pixel.a, Brightest(read[i]));
  }
  return block;
}

// The alphas' levels are fewer than the covers they stand for, and the nearest may still fall short of a pixel's
// colour: such a pixel takes, among the block's colours and levels, the pair within its cover that shows nearest to it.
// False where the levels offer none, which levels with 255 always do.
bool KeepWithinCover(const std::array<Pixel, 16>& block, uint8_t* out) {
  const auto word = [&](int at) { return static_cast<uint16_t>(out[at] | out[at + 1] << 8); };
  const auto end = [](uint16_t packed) { return std::array<int, 3>{packed >> 11 & 31, packed >> 5 & 63, packed & 31}; };
  const std::array<Pixel, 4> palette = Ends{end(word(8)), end(word(10))}.Palette();
  const std::array<uint8_t, 8> levels = BlockPicture::AlphaLevels(out[0], out[1]);
  uint64_t alphaIndices = 0;
  for (int i = 0; i < 6; ++i) alphaIndices |= uint64_t{out[2 + i]} << (8 * i);
  uint32_t colourIndices = out[12] | out[13] << 8 | out[14] << 16 | uint32_t{out[15]} << 24;

  for (int i = 0; i < 16; ++i) {
    const int colour = static_cast<int>(colourIndices >> (2 * i) & 3);
    const int alpha = static_cast<int>(alphaIndices >> (3 * i) & 7);
    if (Brightest(palette[colour]) <= levels[alpha]) continue;
    float best = -1;
    int bestColour = 0, bestAlpha = 0;
    for (int c = 0; c < 4; ++c) {
      for (int a = 0; a < 8; ++a) {
        if (Brightest(palette[c]) > levels[a]) continue;
        if (const float error = ShownError(palette[c], levels[a], block[i]); best < 0 || error < best) {
          best = error;
          bestColour = c;
          bestAlpha = a;
        }
      }
    }
    if (best < 0) return false;
    colourIndices = (colourIndices & ~(3u << (2 * i))) | uint32_t(bestColour) << (2 * i);
    alphaIndices = (alphaIndices & ~(uint64_t{7} << (3 * i))) | uint64_t(bestAlpha) << (3 * i);
  }
  for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(alphaIndices >> (8 * i));
  for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(colourIndices >> (8 * i));
  return true;
}

std::string EncodeLevel(const Level& level) {
  std::string bytes(BlockPicture::LevelBytes(level.width, level.height), '\0');
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  std::array<Pixel, 16> block;
  for (int top = 0; top < level.height; top += 4) {
    for (int left = 0; left < level.width; left += 4, out += BlockPicture::kBlockBytes) {
      for (int i = 0; i < 16; ++i) block[i] = level.At(left + i % 4, top + i / 4);
      const std::array<Pixel, 16> read = WriteColours(block, out + 8);
      const std::array<Pixel, 16> cover = MatchCover(block, read);
      WriteAlpha(cover, read, out);
      if (!KeepWithinCover(block, out)) {
        WriteAlpha(cover, read, out, /*withWhite=*/true);
        KeepWithinCover(block, out);
      }
    }
  }
  return bytes;
}

}  // namespace

std::string EncodeBlocks(const Bitmap& picture, int levels) {
  std::vector<std::string> encoded;
  Level level = DeviceForm(picture);
  for (int index = 0; index < levels; ++index) {
    encoded.push_back(EncodeLevel(level));
    if (level.width == 1 && level.height == 1) break;
    if (index + 1 < levels) level = Halved(level);
  }
  return BlockPicture::Write(picture.width, picture.height, encoded);
}

}  // namespace velmora::pack
