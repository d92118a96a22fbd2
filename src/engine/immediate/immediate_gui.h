#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/enum_names.h"
#include "engine/input/input.h"
#include "engine/text/text_style.h"

namespace velmora {

class DrawList;
class TextLayout;

// A GUI that is described by code on every pass rather than kept as nodes. The handler runs once to lay the controls
// out and once more for each event; the controls answer in the event's pass (a button says it was clicked, a field
// gives its new text) and draw in the repaint pass. Positions are GUI units from the top left corner, y down.
NAMED_ENUM(GuiEventType, Layout, Repaint, PointerDown, PointerUp, Drag, Wheel, KeyDown, Used);

struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  Vec2 position{0};
  // A drag's movement in GUI units, or the wheel's notches (positive y rolls away from the player).
  Vec2 delta{0};
  Key key = Key::Escape;
  // What a key press typed, if anything.
  std::string text;
};

struct GuiStyle {
  float fontSize = 24;
  Color textColor{0.1f, 0.1f, 0.1f, 1};
  // Filled behind the control; clear draws nothing.
  Color background{0, 0, 0, 0};
  Vec2 padding{6, 4};
  TextAlignment alignment = TextAlignment::Left;
  // Above 0, a text too long for its box is set smaller, down to this size, before it is cut.
  float smallestFontSize = 0;

  float LineHeight() const { return fontSize * 1.3f + padding.y * 2; }
  bool operator==(const GuiStyle&) const = default;
};

// The styles that the controls use when they are given none.
struct GuiSkin {
  GuiStyle label;
  GuiStyle button{.background = {0.82f, 0.85f, 0.9f, 1}, .alignment = TextAlignment::Center};
  GuiStyle textField{.background = {1, 1, 1, 1}};
  GuiStyle toggle;
  GuiStyle box;

  // Every style the same.
  static GuiSkin AllOf(const GuiStyle& style);
};

class ImmediateGui {
 public:
  using Handler = std::function<void(ImmediateGui&)>;

  // One shape of a repaint pass, in GUI units.
  struct DrawItem {
    enum class Kind : uint8_t { Fill, Text, PushClip, PopClip };

    Kind kind = Kind::Fill;
    Rect rect;
    Color color;
    std::shared_ptr<const TextLayout> text;
    // What a text item says, for tools that read the screen.
    std::string label;
  };

  ImmediateGui();
  ~ImmediateGui();
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;

  // A layout pass and then the event's pass over an area of that size. A handler that throws leaves the GUI ready for
  // the next pass, and the error goes on to the caller.
  void Run(const Handler& handler, const GuiEvent& event, Vec2 size);

  GuiEventType EventType() const { return _event.type; }
  const GuiEvent& CurrentEvent() const { return _event; }
  // Keeps the rest of the pass from answering the same event.
  void Use() { _event.type = GuiEventType::Used; }

  // The tint of everything drawn after it is set.
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  GuiSkin skin;

  // Groups place what is inside them in a row or a column. A width of 0 takes the room that the parent gives.
  void BeginHorizontal(const GuiStyle* style = nullptr, float width = 0);
  void EndHorizontal();
  void BeginVertical(const GuiStyle* style = nullptr, float width = 0);
  void EndVertical();
  // A column that reaches to the bottom of the area and scrolls by wheel and drag; the position is kept by the caller.
  void BeginScrollView(Vec2& position);
  void EndScrollView();

  void Space(float units);
  // Takes what room is left in a row.
  void FlexibleSpace();

  // A width of 0 fits the text.
  void Label(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
  // True in the pass of the release over the button that was pressed.
  bool Button(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
  // Edited by taps and typing while it has the keyboard; Enter or Escape lets go. A tap chooses the whole text, which
  // the first key then replaces.
  std::string TextField(std::string_view text, const GuiStyle* style = nullptr, float width = 0);
  bool Toggle(bool value, std::string_view label, const GuiStyle* style = nullptr);

  bool HasKeyboardFocus() const { return _keyboardControl != 0; }
  // What the last repaint pass drew, and where the last pass placed its controls.
  std::span<const DrawItem> DrawItems() const { return _drawItems; }
  // Draws the last repaint pass into a rectangle of the list's current transform, whose top left is the GUI's origin.
  void Paint(DrawList& list, const Mat4& transform, const Rect& rect) const;
  // The interactive controls of the last pass.
  int LastControlCount() const { return _lastControlCount; }
  // Where the control or space just drawn was placed; nothing useful in a layout pass.
  Rect LastRect() const { return _lastRect; }

 private:
  enum class NodeKind : uint8_t { Leaf, Row, Column, Scroll };

  struct LayoutNode {
    NodeKind kind = NodeKind::Leaf;
    float fixedWidth = 0;
    float fixedHeight = 0;
    bool expand = false;
    Vec2 natural{0};
    Vec2 padding{0};
    Rect rect;
    int parent = -1;
    int end = 0;  // One past its last descendant.
    float contentHeight = 0;
    Vec2* scroll = nullptr;
  };

  void RunPass(const Handler& handler);
  int OpenNode(NodeKind kind, const GuiStyle* style, float width);
  void CloseNode(NodeKind kind);
  // The rectangle of the next leaf: made in the layout pass, read in the others.
  Rect NextLeaf(float naturalWidth, float height, bool expand, float fixedWidth);
  void ComputeLayout(Vec2 size);
  void Measure(int index);
  void Place(int index, Rect rect);
  bool Hits(const Rect& rect) const;
  bool Visible(const Rect& rect) const;
  float TextWidth(std::string_view text, const GuiStyle& style);
  void DrawFill(const Rect& rect, Color color);
  void DrawText(const Rect& rect, std::string_view text, const GuiStyle& style);
  void EvictTexts();

  GuiEvent _event;
  Color _color{1, 1, 1, 1};
  std::vector<LayoutNode> _nodes;
  std::vector<int> _open;
  std::vector<Rect> _clips;
  int _cursor = 0;
  bool _layoutPass = false;
  bool _mismatch = false;
  int _nextId = 1;
  int _hotControl = 0;
  int _keyboardControl = 0;
  bool _allChosen = false;
  int _lastControlCount = 0;
  Rect _lastRect;
  std::vector<DrawItem> _drawItems;

  struct CachedText {
    std::shared_ptr<const TextLayout> layout;
    uint64_t lastPass = 0;
  };
  std::unordered_map<std::string, float> _widths;
  std::unordered_map<std::string, CachedText> _texts;
  uint64_t _pass = 0;
};

}  // namespace velmora
