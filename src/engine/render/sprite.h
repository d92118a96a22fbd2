#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace velmora {

class AssetOrigin;
struct Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

// Which blocks of 4 x 4 pixels of a page, over a sprite and a pixel beyond its edge, hold a pixel that shows: counted,
// so that any box of them is asked at once.
struct SpriteCover {
  // The first block, across and up from the page's bottom left, and how many there are each way.
  int left = 0, bottom = 0, across = 0, up = 0;
  // For each corner between blocks, from the bottom left, the blocks that show below and to the left of it.
  std::vector<uint32_t> shown;

  // The same count of the blocks wholly within the sprite whose every pixel is opaque to every reader of blocks.
  std::vector<uint32_t> opaque;

  // Whether a block that holds a pixel of the page within the box shows, its corners in the page's pixels counted
  // from its bottom left. Beyond the sprite's blocks nothing shows.
  bool ShowsWithin(float left, float bottom, float right, float top) const;
  // Whether every block that holds a pixel of the page within the box is one of those opaque ones.
  bool OpaqueWithin(float left, float bottom, float right, float top) const;
};

// A named part of a texture. Its size and border are in design pixels, however finely the texture holds it.
struct Sprite {
  static constexpr float kDefaultPixelsPerUnit = 100;

  // The whole of a texture.
  static SpritePtr FromTexture(TexturePtr texture, Vec2 pivot = {0.5f, 0.5f},
                               float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The pixels of an atlas page, counted from its top left, with `density` of them to a design pixel.
  static std::shared_ptr<Sprite> FromRegion(std::string name, TexturePtr page, int x, int y, int width, int height,
                                            float density = 1);

  bool HasBorder() const { return border != Vec4(0); }
  // What it covers in the world, around its pivot.
  Rect Bounds() const;

  std::string name;
  TexturePtr texture;
  Rect uv{0, 0, 1, 1};
  Vec2 size{0};
  Vec2 pivot{0.5f};
  Vec4 border{0};  // Left, bottom, right, top: the rim that keeps its size when the sprite is sliced.
  float pixelsPerUnit = kDefaultPixelsPerUnit;
  // Whether every pixel of its page that drawing it at its size or larger may sample, its own and those just beyond its
  // edge, is wholly opaque, so that a sprite over the whole target hides what lies beneath.
  bool opaque = false;
  // Whether every pixel of its page that drawing its middle, within its border, may sample, those just beyond it
  // included, is wholly opaque, so that the middle of it sliced hides what lies beneath.
  bool opaqueMiddle = false;
  // For a sprite of a page in blocks that leaves much of its rectangle clear: where its pixels show, so that drawing it
  // at its size or larger is known to leave every pixel of the target elsewhere as it was. Null where not told.
  std::shared_ptr<const SpriteCover> cover;
  // The name by which a reference ("atlas:sprite") finds its atlas again once the atlas has been let go; shared by the
  // atlas's sprites. Null for a sprite that cannot be found again by name.
  std::shared_ptr<const std::string> atlas;
  // Where its atlas was read: the sprite can be read again from there even once a newer download has replaced that file
  // or the file is gone. Null for a sprite that was not read from a bundle.
  std::shared_ptr<const AssetOrigin> origin;
};

// In a layout: an asset's reference, or nothing.
template <>
struct FieldTraits<SpritePtr> {
  static void FromText(SpritePtr& sprite, std::string_view reference, FieldContext& context);
};

}  // namespace velmora
