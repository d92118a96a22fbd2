/*
 * Runs a handler twice for each event. The first run records groups and controls as a flat list of
 * nodes in call order; the list is then measured from the leaves up and placed from the root down.
 * The second run walks the same list with a cursor, and each control reads its rectangle from it.
 * Controls are known only by their place in the order of calls, so a handler must make the same
 * calls in both runs. The pressed control, the keyboard's owner and the text caches last from one
 * run to the next. A repaint stores shapes, which Paint can replay at a later time.
 */
#include "engine/immediate/immediate_gui.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/text/text_layout.h"

namespace velmora {
namespace {

constexpr float kWheelUnits = 80;
constexpr float kToggleBox = 0.9f;  // Of the font size.
constexpr float kMinFieldWidth = 120;
// Passing this limit drops the texts that the latest repaint did not use, so a repaint that uses
// more keeps them all.
constexpr size_t kMaxCachedTexts = 4096;
constexpr size_t kMaxCachedWidths = 32768;
// Far off every clip, for a control that the layout did not foresee.
constexpr Rect kNowhere{-1e6f, -1e6f, 0, 0};

// Holds everything that shapes a cached layout; a style field that TextStyleOf starts to use must
// be added here too. Colour is left out because it is applied when the text is painted. The
// separator keeps neighbouring values apart, so that 1 and 23 do not read as 12 and 3.
std::string TextKey(std::string_view text, const GuiStyle& style, float width, float height) {
  return fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", text, style.fontSize, style.smallestFontSize,
                     static_cast<int>(style.alignment), width, height);
}

TextStyle TextStyleOf(const GuiStyle& style) {
  TextStyle text;
  text.size = style.fontSize;
  text.alignment = style.alignment;
  text.wrap = false;
  text.overflow = TextOverflow::Truncate;
  text.richText = false;
  if (style.smallestFontSize > 0) {
    text.shrinkToFit = true;
    text.minSize = style.smallestFontSize;
  }
  return text;
}

Color Darker(Color color) { return {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a}; }

}  // namespace

GuiSkin GuiSkin::AllOf(const GuiStyle& style) {
  return {.label = style, .button = style, .textField = style, .toggle = style, .box = style};
}

ImmediateGui::ImmediateGui() = default;
ImmediateGui::~ImmediateGui() = default;

void ImmediateGui::Run(const Handler& handler, const GuiEvent& event, Vec2 size) {
  // The layout run sees the pointer's position but not the event's type, so no control answers in
  // it and each event is answered at most once.
  _event = GuiEvent{.type = GuiEventType::Layout, .position = event.position};
  _layoutPass = true;
  RunPass(handler);
  ComputeLayout(size);
  _event = event;
  _layoutPass = false;
  // Only a repaint replaces the stored shapes; after a press or a key the last picture stays until
  // the next repaint.
  if (event.type == GuiEventType::Repaint) {
    _drawItems.clear();
    ++_pass;
  }
  RunPass(handler);
  // Comes after the pass, when the texts just drawn already carry the current pass number.
  if (event.type == GuiEventType::Repaint) EvictTexts();
}

void ImmediateGui::RunPass(const Handler& handler) {
  // Numbers restart in each pass, so the same call gets the same number in both runs. They begin
  // at 1 because 0 stands for no control.
  _nextId = 1;
  _mismatch = false;
  // Node 0 is the root column; it stays at the bottom of the stack for the whole pass.
  _open.assign(1, 0);
  _clips.clear();
  if (_layoutPass) {
    _nodes.assign(1, LayoutNode{.kind = NodeKind::Column});
  } else {
    _cursor = 1;
  }
  // The tint is put back on both ways out, so a colour set by the handler does not leak into the
  // next pass.
  const Color color = _color;
  try {
    handler(*this);
  } catch (...) {
    _color = color;
    if (_layoutPass) _nodes.front().end = static_cast<int>(_nodes.size());
    throw;
  }
  _color = color;
  if (_layoutPass) {
    // Groups that were left open end here.
    for (const int index : _open) _nodes[index].end = static_cast<int>(_nodes.size());
  }
  _lastControlCount = _nextId - 1;
}

// Returns the group's node, or -1 when the event pass opens a group that the layout does not have
// at this point. In the layout pass the end is provisional until CloseNode sets it.
int ImmediateGui::OpenNode(NodeKind kind, const GuiStyle* style, float width) {
  if (_layoutPass) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({.kind = kind,
                      .fixedWidth = width,
                      .padding = style ? style->padding : Vec2(0),
                      .parent = _open.back(),
                      .end = index + 1});
    _open.push_back(index);
    return index;
  }
  const int parent = _open.back();
  // A parent of -1 is itself not laid out, so nothing inside it can match a node.
  if (parent >= 0 && _cursor < _nodes[parent].end && _nodes[_cursor].kind == kind) {
    _open.push_back(_cursor);
    return _cursor++;
  }
  // Not laid out: an empty group whose end leaves the cursor where it was.
  _mismatch = true;
  _open.push_back(-1);
  return -1;
}

void ImmediateGui::CloseNode(NodeKind kind) {
  // The root is not closed by the handler: a surplus end call does nothing.
  if (_open.size() <= 1) return;
  const int index = _open.back();
  _open.pop_back();
  if (_layoutPass) {
    _nodes[index].end = static_cast<int>(_nodes.size());
    return;
  }
  if (index < 0) return;
  if (_cursor != _nodes[index].end) _mismatch = true;
  // Jumps past children that this pass did not ask for, so that what follows the group still finds
  // its own nodes.
  _cursor = _nodes[index].end;
}

Rect ImmediateGui::NextLeaf(float naturalWidth, float height, bool expand, float fixedWidth) {
  if (_layoutPass) {
    const int index = static_cast<int>(_nodes.size());
    // A fixed width switches expanding off and stands in for the natural width.
    _nodes.push_back({.kind = NodeKind::Leaf,
                      .fixedWidth = fixedWidth,
                      .expand = expand && fixedWidth <= 0,
                      .natural = {fixedWidth > 0 ? fixedWidth : naturalWidth, height},
                      .parent = _open.back(),
                      .end = index + 1});
    return _lastRect = kNowhere;
  }
  const int parent = _open.back();
  // On a mismatch the cursor stays put, so a later call can still match the node it points at.
  if (parent < 0 || _cursor >= _nodes[parent].end || _nodes[_cursor].kind != NodeKind::Leaf) {
    _mismatch = true;
    return _lastRect = kNowhere;
  }
  return _lastRect = _nodes[_cursor++].rect;
}

void ImmediateGui::ComputeLayout(Vec2 size) {
  // Sizes must be known before anything is placed. The root then gets the whole area, whatever its
  // content measured.
  Measure(0);
  _nodes[0].rect = {0, 0, size.x, size.y};
  Place(0, {0, 0, size.x, size.y});
}

void ImmediateGui::Measure(int index) {
  LayoutNode& node = _nodes[index];
  if (node.kind == NodeKind::Leaf) return;
  Vec2 content{0};
  bool expands = false;
  // Stepping by each child's end skips its descendants. A row adds widths and takes the greatest
  // height, a column the reverse: leaves of 100 x 30 and 50 x 40 in a row with padding 6, 4 give
  // 150 x 40 of content and a natural size of 162 x 48.
  for (int child = index + 1; child < node.end; child = _nodes[child].end) {
    Measure(child);
    const LayoutNode& inner = _nodes[child];
    expands = expands || inner.expand;
    if (node.kind == NodeKind::Row) {
      content.x += inner.natural.x;
      content.y = std::max(content.y, inner.natural.y);
    } else {
      content.x = std::max(content.x, inner.natural.x);
      content.y += inner.natural.y;
    }
  }
  node.contentHeight = content.y;
  node.natural = content + node.padding * 2.0f;
  // A group of fixed width does not pass on the wish of its children to expand; otherwise one
  // expanding child makes the whole group expand.
  if (node.fixedWidth > 0) {
    node.natural.x = node.fixedWidth;
  } else {
    node.expand = expands || node.kind == NodeKind::Scroll;
  }
}

void ImmediateGui::Place(int index, Rect rect) {
  LayoutNode& node = _nodes[index];
  node.rect = rect;
  if (node.kind == NodeKind::Leaf) return;
  const Rect inner{rect.x + node.padding.x, rect.y + node.padding.y, std::max(0.f, rect.width - node.padding.x * 2),
                   std::max(0.f, rect.height - node.padding.y * 2)};
  if (node.kind == NodeKind::Row) {
    float used = 0;
    int expanding = 0;
    for (int child = index + 1; child < node.end; child = _nodes[child].end) {
      used += _nodes[child].natural.x;
      if (_nodes[child].expand) ++expanding;
    }
    // Spare width is shared equally: in 300 units, children of 100 and 50 leave 150, so if only
    // the second expands it becomes 200 wide.
    const float extra = expanding > 0 ? std::max(0.f, inner.width - used) / static_cast<float>(expanding) : 0;
    // Too much for the row: what has no width of its own gives up room in proportion to what it asked for.
    float flexible = 0;
    for (int child = index + 1; child < node.end; child = _nodes[child].end) {
      if (_nodes[child].fixedWidth <= 0) flexible += _nodes[child].natural.x;
    }
    // In 300 units, a fixed child of 100 and flexible ones of 200 and 100 ask for 400. The excess
    // of 100 over 300 flexible units gives a third, so they become about 133 and 67. The cap at 1
    // keeps widths from going negative when the fixed children alone are too wide.
    const float shrink = used > inner.width && flexible > 0 ? std::min(1.f, (used - inner.width) / flexible) : 0;
    float x = inner.x;
    for (int child = index + 1; child < node.end; child = _nodes[child].end) {
      float width = _nodes[child].natural.x + (_nodes[child].expand ? extra : 0);
      if (_nodes[child].fixedWidth <= 0) width -= _nodes[child].natural.x * shrink;
      Place(child, {x, inner.y, width, inner.height});
      x += width;
    }
    return;
  }
  float y = inner.y;
  const float areaBottom = _nodes[0].rect.height;
  for (int child = index + 1; child < node.end; child = _nodes[child].end) {
    const LayoutNode& inner2 = _nodes[child];
    const float width = inner2.fixedWidth > 0 ? inner2.fixedWidth : inner.width;
    // A scroll view reaches to the bottom of the whole area, not of its parent: at y 80 in an area
    // 600 high it gets 520. Below the bottom it keeps 1 unit if it has content. Whatever follows
    // it in the column starts past the area's bottom.
    const float height =
        inner2.kind == NodeKind::Scroll ? std::max(inner2.natural.y > 0 ? 1.f : 0.f, areaBottom - y) : inner2.natural.y;
    Place(child, {inner.x, y, width, height});
    y += height;
  }
}

bool ImmediateGui::Hits(const Rect& rect) const {
  const Vec2 point = _event.position;
  // Each clip is already cut to the one around it, so testing the innermost is enough. Parts of a
  // control scrolled out of view take no presses.
  if (!_clips.empty() && !_clips.back().Contains(point)) return false;
  return rect.Contains(point);
}

bool ImmediateGui::Visible(const Rect& rect) const {
  const Rect& area = _clips.empty() ? _nodes[0].rect : _clips.back();
  return rect.Overlaps(area);
}

void ImmediateGui::BeginHorizontal(const GuiStyle* style, float width) {
  const int index = OpenNode(NodeKind::Row, style, width);
  // Drawn on opening, before the children, so that the background lies beneath them.
  if (style && index >= 0 && _event.type == GuiEventType::Repaint) DrawFill(_nodes[index].rect, style->background);
}

void ImmediateGui::EndHorizontal() { CloseNode(NodeKind::Row); }

void ImmediateGui::BeginVertical(const GuiStyle* style, float width) {
  const int index = OpenNode(NodeKind::Column, style, width);
  if (style && index >= 0 && _event.type == GuiEventType::Repaint) DrawFill(_nodes[index].rect, style->background);
}

void ImmediateGui::EndVertical() { CloseNode(NodeKind::Column); }

void ImmediateGui::BeginScrollView(Vec2& position) {
  const int index = OpenNode(NodeKind::Scroll, nullptr, 0);
  if (_layoutPass || index < 0) {
    // Nothing is clipped here, but EndScrollView pops one entry in any case, so one must be
    // pushed.
    _clips.push_back(_clips.empty() ? Rect{} : _clips.back());
    return;
  }
  LayoutNode& node = _nodes[index];
  // The furthest scroll puts the content's end at the view's bottom: 900 units of content in a
  // view of 500 scroll by at most 400.
  const float limit = std::max(0.f, node.contentHeight - node.rect.height);
  // An outer view begins before the ones inside it, so it takes the wheel or drag first, even when
  // it is already at its limit.
  if (_event.type == GuiEventType::Wheel && Hits(node.rect)) {
    position.y -= _event.delta.y * kWheelUnits;
    // While a button or toggle is held, a drag belongs to that press and does not scroll.
    Use();
  } else if (_event.type == GuiEventType::Drag && _hotControl == 0 && Hits(node.rect)) {
    position.y -= _event.delta.y;
    Use();
  }
  // Clamped in every event pass, so a position left too far down by content that has since shrunk
  // is pulled back.
  position.y = std::clamp(position.y, 0.f, limit);
  // The children were placed from the top of the view: slide them by the scroll position.
  const float offset = position.y;
  if (offset != 0) {
    // Rectangles are absolute, so every descendant moves, not only the direct children.
    for (int child = index + 1; child < node.end; ++child) _nodes[child].rect.y -= offset;
  }
  // EndScrollView reads the position again to undo the slide, so the caller's variable must stay
  // alive and unchanged until then.
  node.scroll = &position;
  const Rect view = _clips.empty() ? node.rect : node.rect.Intersection(_clips.back());
  _clips.push_back(view);
  if (_event.type == GuiEventType::Repaint) _drawItems.push_back({.kind = DrawItem::Kind::PushClip, .rect = view});
}

void ImmediateGui::EndScrollView() {
  const int index = _open.back();
  if (!_layoutPass && index >= 0 && index < static_cast<int>(_nodes.size()) && _nodes[index].kind == NodeKind::Scroll) {
    LayoutNode& node = _nodes[index];
    // Put the children back, so that a second event pass over the same layout finds them where they were laid out.
    if (node.scroll && node.scroll->y != 0) {
      for (int child = index + 1; child < node.end; ++child) _nodes[child].rect.y += node.scroll->y;
    }
    node.scroll = nullptr;
    if (_event.type == GuiEventType::Repaint) _drawItems.push_back({.kind = DrawItem::Kind::PopClip});
  }
  if (!_clips.empty()) _clips.pop_back();
  CloseNode(NodeKind::Scroll);
}

void ImmediateGui::Space(float units) {
  const bool inRow = _layoutPass && _nodes[_open.back()].kind == NodeKind::Row;
  if (_layoutPass) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({.kind = NodeKind::Leaf,
                      .natural = inRow ? Vec2(units, 0) : Vec2(0, units),
                      .parent = _open.back(),
                      .end = index + 1});
    return;
  }
  // The zeros do not matter here: in the event pass the rectangle comes from the node that the
  // layout pass made.
  NextLeaf(0, 0, false, 0);
}

// A column gives this no height, since it stacks children by natural height; there it only makes
// the column itself expand within a row.
void ImmediateGui::FlexibleSpace() { NextLeaf(0, 0, true, 0); }

void ImmediateGui::Label(std::string_view text, const GuiStyle* style, float width) {
  const GuiStyle& used = style ? *style : skin.label;
  // Text is measured only for the layout pass; the event pass reads the rectangle already placed
  // and ignores this width.
  const float natural = _layoutPass && width <= 0 ? TextWidth(text, used) + used.padding.x * 2 : width;
  const Rect rect = NextLeaf(natural, used.LineHeight(), false, width);
  if (_event.type != GuiEventType::Repaint || !Visible(rect)) return;
  DrawFill(rect, used.background);
  DrawText(rect, text, used);
}

bool ImmediateGui::Button(std::string_view text, const GuiStyle* style, float width) {
  const GuiStyle& used = style ? *style : skin.button;
  // Taken in every pass and before any return, so that later controls keep their numbers.
  const int id = _nextId++;
  const float natural = _layoutPass && width <= 0 ? TextWidth(text, used) + used.padding.x * 2 : width;
  const Rect rect = NextLeaf(natural, used.LineHeight(), false, width);
  switch (_event.type) {
    case GuiEventType::PointerDown:
      if (Hits(rect)) {
        // Press and release arrive in separate runs, so the pressed control is remembered between
        // them by number.
        _hotControl = id;
        Use();
      }
      return false;
    case GuiEventType::PointerUp:
      if (_hotControl != id) return false;
      // Let go before the hit test: a release off the button ends the press without a click.
      _hotControl = 0;
      if (!Hits(rect)) return false;
      Use();
      return true;
    case GuiEventType::Repaint:
      if (!Visible(rect)) return false;
      DrawFill(rect, _hotControl == id ? Darker(used.background) : used.background);
      DrawText(rect, text, used);
      return false;
    default: return false;
  }
}

// Keeps no text of its own: the caller must store what is returned and hand it back in the next
// pass, or the edit is lost.
std::string ImmediateGui::TextField(std::string_view text, const GuiStyle* style, float width) {
  const GuiStyle& used = style ? *style : skin.textField;
  const int id = _nextId++;
  const float natural =
      _layoutPass && width <= 0 ? std::max(kMinFieldWidth, TextWidth(text, used) + used.padding.x * 2) : width;
  const Rect rect = NextLeaf(natural, used.LineHeight(), true, width);
  std::string edited(text);
  switch (_event.type) {
    case GuiEventType::PointerDown:
      if (Hits(rect)) {
        _keyboardControl = id;
        _allChosen = true;
        Use();
      } else if (_keyboardControl == id) {
        _keyboardControl = 0;
      }
      break;
    case GuiEventType::KeyDown:
      if (_keyboardControl != id) break;
      if (_allChosen && (!_event.text.empty() || _event.key == Key::Backspace || _event.key == Key::Delete)) {
        edited.clear();
        // Deleting a chosen text ends here with an empty field; a typed text goes on and is added
        // to the emptied one.
        if (_event.key == Key::Backspace || _event.key == Key::Delete) {
          _allChosen = false;
          Use();
          break;
        }
      }
      _allChosen = false;
      // Text is tested before the keys because an event that carries only text still has the
      // default key, Escape, which would make the field let go of the keyboard.
      if (!_event.text.empty()) {
        edited += _event.text;
      } else if (_event.key == Key::Backspace && !edited.empty()) {
        // Steps back over UTF-8 continuation bytes to remove a whole code point: in the bytes 61
        // C3 A9, the start moves from A9 to C3, and 61 remains.
        size_t start = edited.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(edited[start]) & 0xC0) == 0x80) --start;
        edited.erase(start);
      } else if (_event.key == Key::Enter || _event.key == Key::Escape) {
        _keyboardControl = 0;
      }
      Use();
      break;
    case GuiEventType::Repaint:
      if (!Visible(rect)) break;
      DrawFill(rect, used.background);
      if (_keyboardControl == id && _allChosen && !edited.empty()) {
        DrawFill({rect.x + used.padding.x, rect.y + used.padding.y, TextWidth(edited, used),
                  rect.height - used.padding.y * 2},
                 {0.55f, 0.75f, 1, 1});
      }
      DrawText(rect, edited, used);
      if (_keyboardControl == id) {
        // The caret stands at the end of the text, where typing adds, and is held back so that its
        // 2 units fit inside the field.
        const float caret = std::min(rect.XMax() - 2, rect.x + used.padding.x + TextWidth(edited, used));
        DrawFill({caret, rect.y + used.padding.y, 2, rect.height - used.padding.y * 2}, used.textColor);
      }
      break;
    default: break;
  }
  return edited;
}

bool ImmediateGui::Toggle(bool value, std::string_view label, const GuiStyle* style) {
  const GuiStyle& used = style ? *style : skin.toggle;
  const int id = _nextId++;
  const float box = used.fontSize * kToggleBox;
  // One padding lies left of the box and DrawText takes two around the label, which leaves one to
  // spare.
  const float natural = _layoutPass ? box + used.padding.x * 4 + TextWidth(label, used) : 0;
  const Rect rect = NextLeaf(natural, used.LineHeight(), false, 0);
  switch (_event.type) {
    case GuiEventType::PointerDown:
      if (Hits(rect)) {
        _hotControl = id;
        Use();
      }
      break;
    case GuiEventType::PointerUp:
      if (_hotControl != id) break;
      _hotControl = 0;
      if (!Hits(rect)) break;
      Use();
      // The new value is returned in this pass only; the caller must store it.
      return !value;
    case GuiEventType::Repaint: {
      if (!Visible(rect)) break;
      DrawFill(rect, used.background);
      const Rect frame{rect.x + used.padding.x, rect.y + (rect.height - box) / 2, box, box};
      DrawFill(frame, used.textColor);
      // A font size of 24 gives a box of 21.6 and a frame line of 2.16; the mark, inset by three
      // lines on each side, is 8.64 wide.
      const float line = std::max(2.f, box / 10);
      DrawFill({frame.x + line, frame.y + line, box - line * 2, box - line * 2}, {1, 1, 1, 1});
      if (value) DrawFill({frame.x + line * 3, frame.y + line * 3, box - line * 6, box - line * 6}, used.textColor);
      Rect text = rect;
      text.x = frame.XMax();
      text.width = std::max(0.f, rect.XMax() - text.x);
      DrawText(text, label, used);
      break;
    }
    default: break;
  }
  return value;
}

float ImmediateGui::TextWidth(std::string_view text, const GuiStyle& style) {
  if (text.empty()) return 0;
  std::string key = fmt::format("{}\x1f{}", text, style.fontSize);
  if (const auto found = _widths.find(key); found != _widths.end()) return found->second;
  // Emptied as a whole when full; widths still in use are simply measured again.
  if (_widths.size() >= kMaxCachedWidths) _widths.clear();
  const float width = TextLayout::Measure(text, TextStyleOf(style)).x;
  _widths.emplace(std::move(key), width);
  return width;
}

void ImmediateGui::DrawFill(const Rect& rect, Color color) {
  const Color tinted = color * _color;
  if (tinted.a <= 0 || !Visible(rect)) return;
  _drawItems.push_back({.kind = DrawItem::Kind::Fill, .rect = rect, .color = tinted});
}

void ImmediateGui::DrawText(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (text.empty()) return;
  const float width = std::max(0.f, rect.width - style.padding.x * 2);
  std::string key = TextKey(text, style, width, rect.height);
  CachedText& cached = _texts[key];
  if (!cached.layout) {
    // Laid out at the origin, so the same text in a box of the same size shares one layout
    // wherever it stands; the item holds the position.
    cached.layout = std::make_shared<TextLayout>(text, TextStyleOf(style), Rect{0, 0, width, rect.height});
  }
  cached.lastPass = _pass;
  _drawItems.push_back({.kind = DrawItem::Kind::Text,
                        .rect = {rect.x + style.padding.x, rect.y, width, rect.height},
                        .color = style.textColor * _color,
                        .text = cached.layout,
                        .label = std::string(text)});
}

void ImmediateGui::EvictTexts() {
  if (_texts.size() <= kMaxCachedTexts) return;
  std::erase_if(_texts, [&](const auto& entry) { return entry.second.lastPass != _pass; });
}

void ImmediateGui::Paint(DrawList& list, const Mat4& transform, const Rect& rect) const {
  const auto toLocal = [&](const Rect& gui) {
    // Turns y over and gives the lower edge: in a rectangle at y 0 and 600 high, a GUI box at y 10
    // and 30 high starts at 560.
    return Rect{rect.x + gui.x, rect.YMax() - gui.y - gui.height, gui.width, gui.height};
  };
  int clips = 0;
  for (const DrawItem& item : _drawItems) {
    switch (item.kind) {
      case DrawItem::Kind::Fill:
        list.SetTransform(transform);
        list.AddQuad(nullptr, toLocal(item.rect), Rect{0, 0, 1, 1}, item.color);
        break;
      case DrawItem::Kind::Text: {
        const Rect local = toLocal(item.rect);
        // The layout begins at the origin, so the transform carries it to its box. The other kinds
        // set the plain transform again for this reason.
        list.SetTransform(glm::translate(transform, Vec3(local.x, local.y, 0)));
        TextPaint paint;
        paint.color = item.color;
        item.text->Draw(list, paint);
        break;
      }
      case DrawItem::Kind::PushClip:
        list.SetTransform(transform);
        list.PushClip(toLocal(item.rect));
        ++clips;
        break;
      case DrawItem::Kind::PopClip:
        if (clips > 0) {
          list.PopClip();
          --clips;
        }
        break;
    }
  }
  // A repaint cut short by an exception may have stored a clip without its end; closing it here
  // keeps it from cutting what is drawn next on the list.
  for (; clips > 0; --clips) list.PopClip();
  list.SetTransform(transform);
}

}  // namespace velmora
