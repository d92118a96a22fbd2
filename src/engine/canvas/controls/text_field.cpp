/*
 * Turns keystrokes and pointer events into edits of a text buffer and shows them through a label
 * whose painting it takes over. One file-wide reference holds the focused field, and only that
 * field reads keystrokes in Update. Each stroke goes through Handle, which edits, calls Show and
 * reports a change if the value differs from before. Show puts the text and any unfinished
 * composition into the label and scrolls to the caret; Paint then draws everything shifted by that
 * scroll.
 */
#include "engine/canvas/controls/text_field.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

constexpr float kCaretWidth = 3;
constexpr float kBlinkSeconds = 1;
constexpr Color kSelectionColor = Color::Bytes(92, 200, 255, 130);
constexpr char32_t kDelete = 0x7F;

Ref<TextField> focusedField;

}  // namespace

void TextField::DescribeFields(FieldBuilder<TextField> fields) {
  Selectable::DescribeFields(fields);
  fields.Add("label", &TextField::_label).Add("placeholder", &TextField::_placeholder);
  fields.Add("limit", &TextField::_limit).Add("multiline", &TextField::_multiline);
  // Set this way the text goes straight to the editor: neither limit nor filter is applied, and
  // onValueChanged stays silent.
  fields.Property("value", &TextField::GetText,
                  [](TextField& field, const std::string& text) { field._editor.SetValue(Utf8::Decode(text)); });
}

std::string TextField::GetText() const { return Utf8::Encode(_editor.Value()); }

void TextField::SetText(std::string_view text) {
  // The value is emptied and refilled below, so only a comparison with a copy tells whether it
  // changed; setting the same text again stays silent.
  const std::u32string before = _editor.Value();
  SetTextWithoutNotify(text);
  if (_editor.Value() != before) onValueChanged(GetText());
}

void TextField::SetTextWithoutNotify(std::string_view text) {
  // Emptied first and then inserted character by character, which is what applies the limit and
  // the filter.
  _editor.SetValue({});
  Insert(text);
  Show();
}

void TextField::SetMultiline(bool multiline) {
  _multiline = multiline;
  PrepareLabel();
}

Ref<Text> TextField::Label() const { return _label ? _label : Find<Text>("Text"); }
Ref<Node> TextField::Placeholder() const { return _placeholder ? _placeholder : Find("Placeholder"); }

bool TextField::IsFocused() const { return focusedField.Get() == this; }

void TextField::Focus() {
  if (!IsInteractable()) return;
  // Renewed even when the field already has the focus, or Update would take a press on the field
  // itself for one elsewhere. A press in frame 100 stores 100 and keeps the focus; one outside in
  // frame 140 still finds 100 and ends it.
  _focusFrame = Time::FrameCount();
  _blinkStart = Time::UnscaledTime();
  if (IsFocused()) return;
  // The old field ends its text input and reports onEndEdit before this one begins its own.
  if (focusedField) focusedField->Unfocus();
  focusedField = this;
  Input::TextHost().BeginTextInput(ScreenRectOf(OwnNode()));
}

void TextField::Unfocus() {
  if (!IsFocused()) return;
  // Cleared before anything else: Show then scrolls back to the start, and a listener of onEndEdit
  // that calls Unfocus again returns at once.
  focusedField = nullptr;
  Input::TextHost().EndTextInput();
  // An unfinished composition is dropped, not added to the text.
  _composition.clear();
  _editor.MoveTo(_editor.Caret(), false);
  Show();
  onEndEdit(GetText());
}

void TextField::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // Must come before the caret is moved, since MoveCaretTo ignores a field without the focus.
  Focus();
  MoveCaretTo(event, false);
}

void TextField::OnDrag(const PointerEvent& event) { MoveCaretTo(event, true); }

void TextField::OnEnable() {
  PrepareLabel();
  Show();
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  Unfocus();
}

void TextField::Update() {
  if (!IsFocused()) return;
  const bool pressedElsewhere = Input::MouseWentDown() && _focusFrame != Time::FrameCount();
  for (const Keystroke& stroke : Input::Keystrokes()) {
    // Asked again for each stroke, as Escape or Enter may end the focus halfway through the
    // frame's strokes.
    if (IsFocused()) Handle(stroke);
  }
  if (pressedElsewhere || !IsInteractable()) Unfocus();
}

void TextField::Insert(std::string_view text) {
  for (const char32_t character : Utf8::Decode(text)) {
    // A line break passes only in a multiline field; other characters must be no control
    // characters. Pasting "a", a tab, "b" and a line break into a field of one line gives "ab".
    const bool printable = character == U'\n' ? _multiline : character >= U' ' && character != kDelete;
    if (!printable || (!_filter.Expired() && !_filter(character))) continue;
    // Erased only once a character is accepted, so a filtered one leaves the selection alone, and
    // before the limit is checked, so that what is replaced makes room. With a limit of 5, a full
    // field and 2 characters selected, typing one leaves 4.
    _editor.EraseSelection();
    if (_limit > 0 && std::ssize(_editor.Value()) >= _limit) return;
    _editor.Insert(character);
  }
}

void TextField::Handle(const Keystroke& stroke) {
  const std::u32string before = _editor.Value();
  switch (stroke.kind) {
    case Keystroke::Kind::Text:
      _composition.clear();
      Insert(stroke.text);
      break;
    case Keystroke::Kind::Composition:
      _composition = Utf8::Decode(stroke.text);
      // A composition replaces the selection as soon as it starts, so the value may change here
      // although the composed text is not in it yet.
      if (!_composition.empty()) _editor.EraseSelection();
      break;
    case Keystroke::Kind::Key:
      // While an input method composes, the keys are its own.
      if (!_composition.empty()) break;
      stroke.modifiers.control ? HandleShortcut(stroke) : HandleKey(stroke);
      break;
  }
  // Restarts the blink, so the caret is visible right after a stroke.
  _blinkStart = Time::UnscaledTime();
  Show();
  if (_editor.Value() != before) onValueChanged(GetText());
}

void TextField::HandleKey(const Keystroke& stroke) {
  const bool extend = stroke.modifiers.shift;
  switch (stroke.key) {
    case Key::Backspace: return _editor.EraseBackward();
    case Key::Delete: return _editor.EraseForward();
    case Key::Left: return _editor.MoveLeft(extend);
    case Key::Right: return _editor.MoveRight(extend);
    case Key::Up: return MoveByLines(-1, extend);
    case Key::Down: return MoveByLines(1, extend);
    case Key::Home: return _editor.MoveToLineStart(extend);
    case Key::End: return _editor.MoveToLineEnd(extend);
    case Key::Escape: return Unfocus();
    case Key::Enter:
      if (_multiline) return Insert("\n");
      // Listeners hear onEndEdit before onSubmit, and one of onSubmit may give the field the focus
      // again.
      Unfocus();
      return onSubmit(GetText());
    default: return;
  }
}

void TextField::HandleShortcut(const Keystroke& stroke) {
  // Without a selection the clipboard keeps what it held.
  const bool copies = (stroke.key == Key::C || stroke.key == Key::X) && _editor.HasSelection();
  if (copies) Input::TextHost().SetClipboard(Utf8::Encode(_editor.Selection()));
  if (stroke.key == Key::X) _editor.EraseSelection();
  if (stroke.key == Key::V) Insert(Input::TextHost().Clipboard());
  if (stroke.key == Key::A) _editor.SelectAll();
}

void TextField::MoveByLines(int lines, bool extendSelection) {
  const Ref<Text> label = Label();
  if (!label) return;
  const Rect caret = label->Layout().CaretAt(ShownCaret());
  // Looks up the character one caret height away, with y growing upwards. For a caret 30 high
  // centred at y 50, Down asks at 20 and Up at 80.
  _editor.MoveTo(label->Layout().IndexAt(caret.Center() - Vec2(0, lines * caret.height)), extendSelection);
}

void TextField::MoveCaretTo(const PointerEvent& event, bool extendSelection) {
  const Ref<Text> label = Label();
  // During a composition the label holds characters the editor lacks, so an index from its layout
  // would not fit the editor.
  if (!label || !IsFocused() || !_composition.empty()) return;
  // The letters are drawn shifted by the scroll, so it is taken off again: a touch at x 10 with a
  // scroll of -40 means 50 in the layout.
  _editor.MoveTo(label->Layout().IndexAt(ScreenToLocalPoint(label->OwnNode(), event.position) - _scroll),
                 extendSelection);
  ScrollToCaret();
}

void TextField::PrepareLabel() {
  const Ref<Text> label = Label();
  if (!label) return;
  TextStyle style = label->Style();
  // Typed markup has to stay plain characters, so that indices in the layout match those in the
  // editor. The text may overflow because Paint clips it and scrolling brings the rest into view.
  style.richText = false;
  style.shrinkToFit = false;
  style.wrap = _multiline;
  style.overflow = TextOverflow::Overflow;
  label->SetStyle(style);
  label->SetPainter(Bind(this, &TextField::Paint));
}

void TextField::Show() {
  const std::u32string shown = std::u32string(_editor.Value()).insert(_editor.Caret(), _composition);
  // The composition counts as shown text, so the placeholder goes with its first character.
  if (const Ref<Node> placeholder = Placeholder()) placeholder->SetActive(shown.empty());
  if (const Ref<Text> label = Label()) {
    label->SetText(Utf8::Encode(shown));
    ScrollToCaret();
  }
}

// The caret stands behind the composition: after 2 characters of text and 2 composed ones it is at
// 4 in the label, while the editor's stays at 2.
int TextField::ShownCaret() const { return static_cast<int>(_editor.Caret() + _composition.size()); }

void TextField::ScrollToCaret() {
  if (!IsFocused()) {
    _scroll = Vec2(0);
    return;
  }
  // Needs a label; both callers check for one first.
  const TextLayout& layout = Label()->Layout();
  const Rect box = Label()->GetRect()->LocalRect();
  const Rect caret = layout.CaretAt(ShownCaret());
  // The caret can stand outside the bounds of the letters, so it is counted in.
  const Rect letters = layout.Bounds().Union(caret);
  for (int axis = 0; axis <= (_multiline ? 1 : 0); ++axis) {
    // No further than the text reaches beyond the box, and then as far as the caret needs.
    const float least = std::min(0.f, box.Max()[axis] - letters.Max()[axis]);
    const float most = std::max(0.f, box.Min()[axis] - letters.Min()[axis]);
    // In a box from 0 to 100 with letters from 0 to 150 and the caret at their end, the scroll may
    // lie between -50 and 0; the caret then pulls it to -50.
    _scroll[axis] = Clamp(Clamp(_scroll[axis], least, most), box.Min()[axis] - caret.Min()[axis],
                          box.Max()[axis] - caret.Max()[axis]);
  }
}

void TextField::Paint(const GraphicDraw& draw) {
  const Ref<Text> label = Label();
  const TextLayout& layout = label->Layout();
  const auto fill = [&](const Rect& rect, Color color) { draw.list.AddQuad(nullptr, rect, {0, 0, 1, 1}, color); };

  // Widened by the caret's width, so that a caret at the very edge is not cut.
  draw.list.PushClip(Rect::FromMinMax(draw.rect.Min() - kCaretWidth, draw.rect.Max() + kCaretWidth));
  draw.list.SetTransform(glm::translate(draw.transform, ToVec3(_scroll)));
  for (const Rect& line : layout.SelectionRects(_editor.SelectionBegin(), _editor.SelectionEnd())) {
    // Takes the tint and not the colour, so the selection fades with the label but is not dyed by
    // it.
    fill(line, kSelectionColor * draw.tint);
  }
  label->DrawLetters(draw);
  // Underlines the composition; without one both ends are equal.
  for (const Rect& line : layout.SelectionRects(_editor.Caret(), ShownCaret())) {
    fill({line.x, line.y, line.width, kCaretWidth}, draw.color);
  }
  // Shown in the first half of each period: 1.3 seconds after the last stroke it is visible, at
  // 1.7 it is not.
  if (IsFocused() && Repeat(Time::UnscaledTime() - _blinkStart, kBlinkSeconds) < kBlinkSeconds / 2) {
    const Rect caret = layout.CaretAt(ShownCaret());
    fill(Rect::FromCenter(caret.Center(), {kCaretWidth, caret.height}), draw.color);
  }
  draw.list.PopClip();
}

}  // namespace velmora
