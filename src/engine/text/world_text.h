#pragma once

#include <optional>
#include <string>

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"

namespace velmora {

// A text in the world, in a box centred on its node. Its sizes are in design pixels, a hundred to the unit, like those
// of sprites. With no box it is set around the node at its full size.
class WorldText : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<WorldText> fields);

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Vec2 BoxSize() const { return _box; }
  void SetBoxSize(Vec2 size) { _box = size; }
  TextStyle& Style() { return _style; }
  TextPaint& Paint() { return _paint; }
  Color GetColor() const { return _paint.color; }
  void SetColor(Color color) { _paint.color = color; }
  float Alpha() const { return _paint.color.a; }
  void SetAlpha(float alpha) { _paint.color.a = alpha; }

  const TextLayout& Layout() const;
  Bounds LocalBounds() const override;

 protected:
  void DrawShapes(DrawList& list, const Camera& camera) override;

 private:
  // A layout with what it was made from.
  struct LaidOut {
    std::string text;
    TextStyle style;
    Vec2 box;
    TextLayout layout;
  };

  std::string _text;
  Vec2 _box{0};
  TextStyle _style;
  TextPaint _paint;
  mutable std::optional<LaidOut> _laidOut;
};

}  // namespace velmora
