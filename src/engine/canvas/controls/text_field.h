#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/controls/text_editor.h"
#include "engine/canvas/selectable.h"

namespace velmora {

class Text;
struct GraphicDraw;
struct Keystroke;

// A box to type in. It shows what is typed in its `label`, and its `placeholder` while that is nothing; unless given,
// these are the children "Text" and "Placeholder".
class TextField : public Selectable, public DragHandler {
 public:
  static void DescribeFields(FieldBuilder<TextField> fields);

  std::string GetText() const;
  // The limit and the filter hold for these too.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  // In characters; 0 for none.
  int CharacterLimit() const { return _limit; }
  void SetCharacterLimit(int limit) { _limit = limit; }
  bool Multiline() const { return _multiline; }
  void SetMultiline(bool multiline);
  // Characters for which it answers false are dropped, typed or pasted.
  void SetCharacterFilter(Callback<bool(char32_t)> filter) { _filter = std::move(filter); }
  Ref<Text> Label() const;
  Ref<Node> Placeholder() const;

  bool IsFocused() const;
  void Focus();
  void Unfocus();
  const TextEditor& Editor() const { return _editor; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  Multicast<const std::string&> onValueChanged;
  // When it loses the focus, for whatever reason.
  Multicast<const std::string&> onEndEdit;
  // Enter in a field of one line.
  Multicast<const std::string&> onSubmit;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Insert(std::string_view text);
  void Handle(const Keystroke& stroke);
  void HandleKey(const Keystroke& stroke);
  void HandleShortcut(const Keystroke& stroke);
  void MoveByLines(int lines, bool extendSelection);
  void MoveCaretTo(const PointerEvent& event, bool extendSelection);

  void PrepareLabel();
  void Show();
  int ShownCaret() const;
  void ScrollToCaret();
  void Paint(const GraphicDraw& draw);

  Ref<Text> _label;
  Ref<Node> _placeholder;
  int _limit = 0;
  bool _multiline = false;
  Callback<bool(char32_t)> _filter;

  TextEditor _editor;
  // What an input method is still putting together; it shows at the caret but is not yet part of the text.
  std::u32string _composition;
  Vec2 _scroll{0};
  float _blinkStart = 0;
  int _focusFrame = -1;
};

}  // namespace velmora
