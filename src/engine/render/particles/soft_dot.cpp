/*
 * Paints one white dot on first use and hands out that same sprite from then on.
 */
#include "engine/render/particles/soft_dot.h"

namespace velmora {
namespace {

constexpr int kSize = 64;
constexpr float kSolidCore = 0.25f;

Bitmap PaintDot() {
  Bitmap dot(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Dividing by 63 puts the outer pixels at -1 and 1, so the dot fades out just at the edges.
      const float distance = Length(Vec2(x, y) * (2.0f / (kSize - 1)) - 1.0f);
      dot.At(x, y) = {255, 255, 255, static_cast<uint8_t>(SmoothStep(255, 0, InverseLerp(kSolidCore, 1, distance)))};
    }
  }
  return dot;
}

}  // namespace

const Sprite& SoftDot() {
  static const SpritePtr dot = Sprite::FromTexture(Texture::FromBitmap("SoftDot", PaintDot()));
  return *dot;
}

}  // namespace velmora
