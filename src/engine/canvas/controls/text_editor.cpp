/*
 * Edits a text around a caret and an anchor. MoveTo keeps the caret within the text and, unless
 * the selection is being extended, brings the anchor along; edits end with both in one place.
 */
#include "engine/canvas/controls/text_editor.h"

#include <algorithm>

namespace velmora {

void TextEditor::SetValue(std::u32string value) {
  _value = std::move(value);
  MoveTo(_value.size(), false);
}

std::u32string_view TextEditor::Selection() const {
  return std::u32string_view(_value).substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
}

void TextEditor::MoveTo(size_t position, bool extendSelection) {
  _caret = std::min(position, _value.size());
  if (!extendSelection) _anchor = _caret;
}

void TextEditor::MoveLeft(bool extendSelection) {
  // Collapses the selection to its near edge instead of stepping: from 2 to 5, the caret goes to
  // 2.
  if (HasSelection() && !extendSelection) return MoveTo(SelectionBegin(), false);
  MoveTo(_caret > 0 ? _caret - 1 : 0, extendSelection);
}

void TextEditor::MoveRight(bool extendSelection) {
  MoveTo(HasSelection() && !extendSelection ? SelectionEnd() : _caret + 1, extendSelection);
}

void TextEditor::MoveToLineStart(bool extendSelection) {
  const size_t lineBreak = std::u32string_view(_value).substr(0, _caret).rfind(U'\n');
  MoveTo(lineBreak == std::u32string_view::npos ? 0 : lineBreak + 1, extendSelection);
}

// Without a further line break, find returns npos, which MoveTo cuts down to the text's end.
void TextEditor::MoveToLineEnd(bool extendSelection) { MoveTo(_value.find(U'\n', _caret), extendSelection); }

void TextEditor::SelectAll() {
  _anchor = 0;
  _caret = _value.size();
}

void TextEditor::Insert(char32_t character) {
  EraseSelection();
  _value.insert(_caret, 1, character);
  MoveTo(_caret + 1, false);
}

void TextEditor::EraseSelection() {
  const size_t begin = SelectionBegin();
  _value.erase(begin, SelectionEnd() - begin);
  MoveTo(begin, false);
}

void TextEditor::EraseBackward() {
  // Selects the character before the caret, to be erased as a selection; at the text's start that
  // stays empty and nothing is erased.
  if (!HasSelection()) MoveLeft(true);
  EraseSelection();
}

void TextEditor::EraseForward() {
  if (!HasSelection()) MoveRight(true);
  EraseSelection();
}

}  // namespace velmora
