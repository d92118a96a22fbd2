#pragma once

#include <optional>

#include "engine/canvas/arrange/layout_size.h"
#include "engine/canvas/graphic.h"
#include "engine/render/sprite.h"

namespace velmora {

// Fit shows the whole sprite undistorted inside the rectangle; Cover fills the rectangle and crops the rest.
NAMED_ENUM(ImageAspect, Stretch, Fit, Cover);
// The side from which a partly filled image grows. The last two sweep round from the top.
NAMED_ENUM(ImageFill, Left, Right, Bottom, Top, Clockwise, Anticlockwise);

// A sprite in a rectangle, or plain colour without one. A sprite with a border is sliced.
class Image : public Graphic, public LayoutSizeSource {
 public:
  static void DescribeFields(FieldBuilder<Image> fields);

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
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

 private:
  bool IsDrawnSliced() const;

  SpritePtr _sprite;
  std::optional<Color> _bottomColor;
  float _borderScale = 1;
  float _fill = 1;
  ImageFill _fillFrom = ImageFill::Left;
  ImageAspect _aspect = ImageAspect::Stretch;
  bool _sliced = true;
};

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
