#pragma once

#include <memory>

#include "engine/canvas/canvas_element.h"

namespace velmora {

class DrawList;
class Material;

// What a graphic draws with. The list is already set to the transform and to the graphic's material.
struct GraphicDraw {
  DrawList& list;
  const Mat4& transform;
  Rect rect;
  // In Draw, the graphic's own colour with every fade and tint multiplied in.
  Color color;
  // The fades and tints alone.
  Color tint{};
};

// Something on a canvas that is drawn and catches touches, even when it is transparent. This base draws nothing, and
// layouts know it as TouchArea.
class Graphic : public CanvasElement {
 public:
  static void DescribeFields(FieldBuilder<Graphic> fields);

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  // Null draws plainly.
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool catchesTouches) { _raycastTarget = catchesTouches; }
  // How far beyond its rectangle it catches touches.
  float TouchMargin() const { return _touchMargin; }
  void SetTouchMargin(float margin) { _touchMargin = margin; }

  // A passing tint that leaves the colour as it is; controls show a press with it.
  void SetHighlight(Color highlight) { _highlight = highlight; }

  // For the canvas, which gives the inherited tint as the colour.
  void Paint(GraphicDraw draw);
  // Called for every frame that is drawn.
  virtual void Draw(const GraphicDraw& /*draw*/) {}

 private:
  void Join(CanvasParts& parts) override;

  Color _color;
  Color _highlight;
  std::shared_ptr<Material> _material;
  float _touchMargin = 0;
  bool _raycastTarget = true;
};

}  // namespace velmora
