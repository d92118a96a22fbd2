#pragma once

#include <optional>
#include <string>

#include "engine/canvas/arrange/layout_size.h"
#include "engine/canvas/graphic.h"
#include "engine/input/pointer_event.h"
#include "engine/text/text_layout.h"

namespace velmora {

// Rich text in a rectangle. Unless told otherwise it is centred, wraps, shrinks to fit, and lets touches through.
class Text : public Graphic, public LayoutSizeSource {
 public:
  static void DescribeFields(FieldBuilder<Text> fields);

  Text();

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);

  const TextStyle& Style() const { return _style; }
  void SetStyle(const TextStyle& style);
  float FontSize() const { return _style.size; }
  void SetFontSize(float size);
  TextAlignment Alignment() const { return _style.alignment; }
  void SetAlignment(TextAlignment alignment);
  void SetFont(std::string font);

  // There is no outline while its colour is clear. Without a width of its own it is an eighth of the font size.
  Color OutlineColor() const { return _outline; }
  void SetOutlineColor(Color color) { _outline = color; }
  float OutlineWidth() const;
  void SetOutlineWidth(std::optional<float> width) { _outlineWidth = width; }
  void SetShadow(Color color, Vec2 offset);
  void SetBottomColor(std::optional<Color> color) { _bottomColor = color; }

  // On one line, and wrapped at the present width; both at the full font size.
  float PreferredWidth();
  float PreferredHeight();
  // Whether it is too much for its box even after shrinking.
  bool Overflows();

  // The letters as they will be drawn. Changes to their quads hold until the text is next laid out.
  TextLayout& Layout();
  // Lays it out afresh, undoing such changes.
  TextLayout& RebuildLayout();
  // The text, its style or its box has changed since it was last laid out.
  bool NeedsLayout() const;

  // Lets a text field take over the drawing, to scroll it and add a caret.
  void SetPainter(Action<const GraphicDraw&> painter) { _painter = std::move(painter); }
  void DrawLetters(const GraphicDraw& draw);
  void Draw(const GraphicDraw& draw) override;
  LayoutSize MeasureLayout(int axis) override;

 private:
  void Invalidate();

  std::string _text;
  TextStyle _style;
  Color _outline = Color::Clear();
  std::optional<float> _outlineWidth;
  Color _shadow = Color::Clear();
  Vec2 _shadowOffset{0, -3};
  std::optional<Color> _bottomColor;
  Action<const GraphicDraw&> _painter;

  TextLayout _layout;
  std::optional<Rect> _laidOutIn;
  std::optional<float> _preferredWidth;
  std::optional<Vec2> _wrappedSize;  // A width, and the height that the text takes in it.
};

// Beside a Text: reports taps on its <link=id> tags.
class TextLinks : public Component, public PointerClickHandler {
 public:
  void OnPointerClick(const PointerEvent& event) override;

  Multicast<const std::string&> onLinkClick;

 protected:
  void Start() override;
};

}  // namespace velmora
