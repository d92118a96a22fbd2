/*
 * Shows a text on a node by laying it out in design pixels around the origin and scaling the
 * result to world units. Bounds and drawing both go through Layout(), which builds the layout when
 * first asked and again once the text, style or box differs from what it was made from. Setters
 * and field edits therefore just store their values.
 */
#include "engine/text/world_text.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_list.h"

namespace velmora {
namespace {

constexpr float kUnitsPerPixel = 1 / Sprite::kDefaultPixelsPerUnit;

// Makes a field of one member of the style or the paint.
template <class Group, class T>
void AddMember(FieldBuilder<WorldText>& fields, std::string_view name, Group WorldText::* group, T Group::* member) {
  // The member pointers are captured by value, as the accessors outlive this call.
  fields.Property(
      name, [=](WorldText& text) { return text.*group.*member; },
      [=](WorldText& text, T value) { text.*group.*member = std::move(value); });
}

}  // namespace

void WorldText::DescribeFields(FieldBuilder<WorldText> fields) {
  Renderer::DescribeFields(fields);
  fields.Add("text", &WorldText::_text).Add("box", &WorldText::_box);
  AddMember(fields, "font", &WorldText::_style, &TextStyle::font);
  AddMember(fields, "fontSize", &WorldText::_style, &TextStyle::size);
  AddMember(fields, "shrinkToFit", &WorldText::_style, &TextStyle::shrinkToFit);
  AddMember(fields, "alignment", &WorldText::_style, &TextStyle::alignment);
  AddMember(fields, "wrap", &WorldText::_style, &TextStyle::wrap);
  AddMember(fields, "color", &WorldText::_paint, &TextPaint::color);
  AddMember(fields, "outlineWidth", &WorldText::_paint, &TextPaint::outlineWidth);
  AddMember(fields, "outlineColor", &WorldText::_paint, &TextPaint::outlineColor);
  AddMember(fields, "shadowOffset", &WorldText::_paint, &TextPaint::shadowOffset);
  AddMember(fields, "shadowColor", &WorldText::_paint, &TextPaint::shadowColor);
}

const TextLayout& WorldText::Layout() const {
  // Style() hands out a reference that can be changed unnoticed, so the inputs are compared on
  // each call. The paint is left out because it moves no letters. A rebuild invalidates spans
  // taken from the old layout.
  if (!_laidOut || _laidOut->text != _text || _laidOut->style != _style || _laidOut->box != _box) {
    _laidOut = LaidOut{_text, _style, _box, TextLayout(_text, _style, Rect::FromCenter(Vec2(0), _box))};
  }
  return _laidOut->layout;
}

Bounds WorldText::LocalBounds() const {
  const Rect& bounds = Layout().Bounds();
  return {ToVec3(bounds.Center() * kUnitsPerPixel), ToVec3(bounds.Size() * kUnitsPerPixel)};
}

void WorldText::DrawShapes(DrawList& list, const Camera&) {
  // The scale applies before the node's transform. It must be set first, since Draw takes its
  // raster size from it.
  list.SetTransform(glm::scale(OwnNode().LocalToWorld(), Vec3(kUnitsPerPixel)));
  Layout().Draw(list, _paint);
}

}  // namespace velmora
