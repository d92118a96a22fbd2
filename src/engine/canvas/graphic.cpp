/*
 * Works out a graphic's final colour before drawing it, and enters the first enabled graphic of a
 * node as the one that counts.
 */
#include "engine/canvas/graphic.h"

#include "engine/render/draw_list.h"

namespace velmora {

void Graphic::DescribeFields(FieldBuilder<Graphic> fields) {
  fields.Add("color", &Graphic::_color).Add("material", &Graphic::_material);
  fields.Property("alpha", &Graphic::Alpha, &Graphic::SetAlpha, kNotCopied);
  fields.Add("touch", &Graphic::_raycastTarget).Add("touchMargin", &Graphic::_touchMargin);
}

void Graphic::Paint(GraphicDraw draw) {
  // Kept apart so that Draw can tint colours other than the graphic's own.
  draw.tint = draw.color * _highlight;
  draw.color = draw.tint * _color;
  if (draw.color.a <= 0) return;
  draw.list.SetMaterial(_material.get());
  Draw(draw);
}

void Graphic::Join(CanvasParts& parts) {
  if (Enabled() && !parts.graphic) parts.graphic = this;
}

}  // namespace velmora
