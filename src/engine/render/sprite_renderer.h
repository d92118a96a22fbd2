#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace velmora {

NAMED_ENUM(SpriteDrawMode, Simple, Sliced, Tiled);
NAMED_ENUM(MaskInteraction, None, VisibleInside, VisibleOutside);

// A sprite in the world, with its pivot at the node.
class SpriteRenderer : public Renderer {
 public:
  DERIVED_FIELDS(SpriteRenderer, Renderer, _sprite, _color, _flipX, _flipY, _drawMode, _size, _maskInteraction);

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }
  SpriteDrawMode DrawMode() const { return _drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
  // In world units. Only a sliced or tiled sprite takes the size it is given.
  Vec2 Size() const;
  void SetSize(Vec2 size) { _size = size; }
  MaskInteraction GetMaskInteraction() const { return _maskInteraction; }
  void SetMaskInteraction(MaskInteraction interaction) { _maskInteraction = interaction; }

  Bounds LocalBounds() const override;

 protected:
  void DrawShapes(DrawList& list, const Camera& camera) override;

 private:
  Rect LocalRect() const;
  void DrawSprite(DrawList& list) const;
  void DrawTiles(DrawList& list, const Rect& rect) const;

  SpritePtr _sprite;
  Color _color;
  bool _flipX = false;
  bool _flipY = false;
  SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
  Vec2 _size{1};
  MaskInteraction _maskInteraction = MaskInteraction::None;
};

// Shapes the sprites that ask for it, within its own sorting group if it is in one.
class SpriteMask : public Component {
 public:
  FIELDS(SpriteMask, _sprite, _customRange, _backOrder, _frontOrder);

  // Adds the shape of every mask that acts on the renderer.
  static void DrawAllFor(const SpriteRenderer& renderer, DrawList& list);

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
  // Limits it to sorting orders above `back` and up to `front`.
  void SetRange(int back, int front);
  int BackOrder() const { return _backOrder; }
  int FrontOrder() const { return _frontOrder; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ActsOn(const SpriteRenderer& renderer) const;

  SpritePtr _sprite;
  bool _customRange = false;
  int _backOrder = 0;
  int _frontOrder = 0;
};

}  // namespace velmora
