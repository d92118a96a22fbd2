/*
 * Holds a text and its style, and measures, lays out and draws it on demand. Setters that affect
 * the shape of the text drop the cached layout and sizes through Invalidate, and the next reader
 * works them out again; colours, outline and shadow are read only when drawing, so changing them
 * costs no layout. TextLinks uses the same layout to find the link under a tap.
 */
#include "engine/canvas/text.h"

#include "engine/input/raycaster.h"
#include "engine/render/draw_list.h"

namespace velmora {
namespace {

constexpr float kOutlineEms = 0.125f;

template <class T>
void AddStyleField(FieldBuilder<Text>& fields, std::string_view name, T TextStyle::* member) {
  // Writes a changed copy back through SetStyle, so that setting a field drops the cached layout
  // just as a call from code does.
  fields.Property(
      name, [member](Text& text) { return text.Style().*member; },
      [member](Text& text, T value) {
        TextStyle style = text.Style();
        style.*member = std::move(value);
        text.SetStyle(style);
      });
}

}  // namespace

void Text::DescribeFields(FieldBuilder<Text> fields) {
  Graphic::DescribeFields(fields);
  fields.Property("text", &Text::GetText, &Text::SetText);
  AddStyleField(fields, "fontSize", &TextStyle::size);
  AddStyleField(fields, "font", &TextStyle::font);
  AddStyleField(fields, "align", &TextStyle::alignment);
  AddStyleField(fields, "shrink", &TextStyle::shrinkToFit);
  AddStyleField(fields, "minSize", &TextStyle::minSize);
  AddStyleField(fields, "wrap", &TextStyle::wrap);
  AddStyleField(fields, "overflow", &TextStyle::overflow);
  AddStyleField(fields, "rich", &TextStyle::richText);
  AddStyleField(fields, "characterSpacing", &TextStyle::characterSpacing);
  AddStyleField(fields, "wordSpacing", &TextStyle::wordSpacing);
  AddStyleField(fields, "lineSpacing", &TextStyle::lineSpacing);
  AddStyleField(fields, "paragraphSpacing", &TextStyle::paragraphSpacing);
  // Both names reach the same member, so the second is marked as not copied.
  fields.Add("outline", &Text::_outline)
      .Add("outlineColor", &Text::_outline, kNotCopied)
      .Add("outlineWidth", &Text::_outlineWidth);
  fields.Add("shadow", &Text::_shadow)
      .Add("shadowOffset", &Text::_shadowOffset)
      .Add("bottomColor", &Text::_bottomColor);
}

Text::Text() {
  _style.shrinkToFit = true;
  SetRaycastTarget(false);
}

void Text::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  Invalidate();
}

void Text::SetStyle(const TextStyle& style) {
  if (style == _style) return;
  _style = style;
  Invalidate();
}

void Text::SetFontSize(float size) {
  if (std::exchange(_style.size, size) != size) Invalidate();
}

void Text::SetAlignment(TextAlignment alignment) {
  if (std::exchange(_style.alignment, alignment) != alignment) Invalidate();
}

void Text::SetFont(std::string font) {
  // The font is copied rather than moved into the style, because it is still needed for the
  // comparison with the old one.
  if (std::exchange(_style.font, font) != font) Invalidate();
}

// With no width set, a font size of 40 gives 5. A clear outline gives 0 even when a width is set.
float Text::OutlineWidth() const { return _outline.a > 0 ? _outlineWidth.value_or(_style.size * kOutlineEms) : 0; }

void Text::SetShadow(Color color, Vec2 offset) {
  _shadow = color;
  _shadowOffset = offset;
}

// Sizes are rounded up: a box that is a hair too small would make the text wrap or shrink.
float Text::PreferredWidth() {
  if (!_preferredWidth) _preferredWidth = std::ceil(TextLayout::Measure(_text, _style).x);
  return *_preferredWidth;
}

float Text::PreferredHeight() {
  const float width = GetRect()->Width();
  // The cache holds for one width only: a box that changes just its height is not measured again.
  // Text 71.2 high in a width of 300 is kept as (300, 72).
  if (!_wrappedSize || _wrappedSize->x != width)
    _wrappedSize = Vec2(width, std::ceil(TextLayout::Measure(_text, _style, width).y));
  return _wrappedSize->y;
}

// While a painter is set the answer is false, and for an empty text no layout is made.
bool Text::Overflows() { return !_painter && !_text.empty() && Layout().Overflows(); }

TextLayout& Text::Layout() { return NeedsLayout() ? RebuildLayout() : _layout; }

TextLayout& Text::RebuildLayout() {
  _laidOutIn = GetRect()->LocalRect();
  _layout = TextLayout(_text, _style, *_laidOutIn);
  return _layout;
}

// After Invalidate the optional is empty, which differs from every rectangle, so that case needs
// no test of its own.
bool Text::NeedsLayout() const { return _laidOutIn != GetRect()->LocalRect(); }

void Text::DrawLetters(const GraphicDraw& draw) {
  if (_text.empty()) return;
  // Without the tint's alpha, the colours multiplied by this keep their own alpha.
  const Color shade = draw.tint.WithAlpha(1);
  TextPaint paint;
  paint.color = draw.color;
  if (_bottomColor) paint.bottomColor = *_bottomColor * shade;
  paint.outlineWidth = OutlineWidth();
  paint.outlineColor = _outline * shade;
  paint.shadowOffset = _shadowOffset;
  paint.shadowColor = _shadow * shade;
  Layout().Draw(draw.list, paint);
}

void Text::Draw(const GraphicDraw& draw) {
  // This holds when no painter was set and also when its owner is gone, so the text then draws
  // itself again.
  if (_painter.Expired()) {
    DrawLetters(draw);
  } else {
    _painter(draw);
  }
}

LayoutSize Text::MeasureLayout(int axis) { return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()}; }

void Text::Invalidate() {
  _laidOutIn.reset();
  _preferredWidth.reset();
  _wrappedSize.reset();
}

void TextLinks::OnPointerClick(const PointerEvent& event) {
  const TextLayout& layout = OwnNode().Require<Text>()->Layout();
  // A negative index means that no link was hit.
  const int link = layout.LinkAt(ScreenToLocalPoint(OwnNode(), event.position, event.EventCamera()));
  if (link >= 0) onLinkClick(std::string(layout.Links()[link]));
}

// The Text constructor turns touches off, so without this the text would not be a target for taps.
void TextLinks::Start() { OwnNode().Require<Text>()->SetRaycastTarget(true); }

}  // namespace velmora
