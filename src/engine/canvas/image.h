#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/arrange/layout_size.h"
#include "engine/canvas/graphic.h"
#include "engine/render/sprite.h"

namespace velmora {

// Fit shows the whole sprite undistorted inside the rectangle; Cover fills the rectangle and crops the rest.
NAMED_ENUM(ImageAspect, Stretch, Fit, Cover);
// The side from which a partly filled image grows. The last two sweep round from the top.
NAMED_ENUM(ImageFill, Left, Right, Bottom, Top, Clockwise, Anticlockwise);

// A sprite in a rectangle, or plain colour without one. A sprite with a border is sliced.
//
// While its node is switched off, an image may let its sprite go (LetSpriteGo), so that nothing it shows keeps the
// sprite's atlas; the atlas stays as long as anything else holds it. The image takes the sprite back as soon as it is
// switched on or asked for it, before anything is drawn: from the atlas if it is still there, else read again by name,
// else from the very file that its atlas was read from, which stays readable while the image needs it.
class Image : public Graphic, public LayoutSizeSource {
 public:
  static void DescribeFields(FieldBuilder<Image> fields);

  const SpritePtr& GetSprite() const {
    TakeSpriteBack();
    return _sprite;
  }
  void SetSprite(SpritePtr sprite);
  // Only while the node is switched off, and only a sprite that can be found again by name and read again from its
  // atlas's file: true when it let go.
  bool LetSpriteGo();
  // The sprite that it keeps alive, without taking back one that it let go: null then.
  const Sprite* HeldSprite() const { return _sprite.get(); }
  // Gives the rectangle the sprite's own size.
  void SetNativeSize();

  bool Sliced() const { return _sliced; }
  void SetSliced(bool sliced) { _sliced = sliced; }
  // Units to one pixel of the sprite's border.
  float BorderScale() const { return _borderScale; }
  void SetBorderScale(float scale) { _borderScale = scale; }
  ImageAspect Aspect() const { return _aspect; }
  void SetAspect(ImageAspect aspect) { _aspect = aspect; }

  float FillAmount() const { return _fill; }
  void SetFillAmount(float amount) { _fill = Clamp01(amount); }
  ImageFill FillFrom() const { return _fillFrom; }
  void SetFillFrom(ImageFill from) { _fillFrom = from; }

  // With one, the tint runs from the colour at the top to this at the bottom. The colour's alpha fades both.
  std::optional<Color> BottomColor() const { return _bottomColor; }
  void SetBottomColor(std::optional<Color> color) { _bottomColor = color; }

  void Draw(const GraphicDraw& draw) override;
  LayoutSize MeasureLayout(int axis) override;

 protected:
  void OnEnable() override { TakeSpriteBack(); }
  void OnCloned(const Component& original) override;

 private:
  bool IsDrawnSliced() const;
  void TakeSpriteBack() const;

  mutable SpritePtr _sprite;
  // The sprite let go, while its atlas lasts, and the reference that finds it again; empty while the image holds it.
  mutable std::weak_ptr<const Sprite> _spriteLetGo;
  mutable std::string _spriteReference;
  mutable std::shared_ptr<const AssetOrigin> _spriteOrigin;
  std::optional<Color> _bottomColor;
  float _borderScale = 1;
  float _fill = 1;
  ImageFill _fillFrom = ImageFill::Left;
  ImageAspect _aspect = ImageAspect::Stretch;
  bool _sliced = true;
};

// Has every image whose node is switched off inside its canvas let its sprite go. A node with a canvas of its own, such
// as a window, that is switched off whole keeps its images' sprites, so that it shows again as it was, at once. Gives
// how many images let go.
int LetSwitchedOffSpritesGo();

// A texture, or a part of one, stretched over a rectangle.
class RawImage : public Graphic {
 public:
  static void DescribeFields(FieldBuilder<RawImage> fields);

  const TexturePtr& GetTexture() const { return _texture; }
  void SetTexture(TexturePtr texture) { _texture = std::move(texture); }
  const Rect& UvRect() const { return _uv; }
  void SetUvRect(const Rect& uv) { _uv = uv; }
  void SetNativeSize();

  void Draw(const GraphicDraw& draw) override;

 private:
  TexturePtr _texture;
  Rect _uv{0, 0, 1, 1};
};

}  // namespace velmora
