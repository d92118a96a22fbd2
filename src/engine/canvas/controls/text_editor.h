#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A text with a caret and a selection. Positions count characters; the selection runs from the anchor to the caret.
class TextEditor {
 public:
  const std::u32string& Value() const { return _value; }
  // Leaves the caret at the end.
  void SetValue(std::u32string value);

  size_t Caret() const { return _caret; }
  size_t SelectionBegin() const { return _anchor < _caret ? _anchor : _caret; }
  size_t SelectionEnd() const { return _anchor < _caret ? _caret : _anchor; }
  bool HasSelection() const { return _anchor != _caret; }
  std::u32string_view Selection() const;

  void MoveTo(size_t position, bool extendSelection);
  void MoveLeft(bool extendSelection);
  void MoveRight(bool extendSelection);
  void MoveToLineStart(bool extendSelection);
  void MoveToLineEnd(bool extendSelection);
  void SelectAll();

  void Insert(char32_t character);
  void EraseSelection();
  void EraseBackward();
  void EraseForward();

 private:
  std::u32string _value;
  size_t _caret = 0;
  size_t _anchor = 0;
};

}  // namespace velmora
