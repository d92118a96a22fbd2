#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace velmora {

// Escape is the back key. The letters are the ones that the editing shortcuts need.
enum class Key { Escape, Enter, Tab, Space, Backspace, Delete, Left, Right, Up, Down, Home, End, A, C, V, X, Count };

struct KeyModifiers {
  bool shift = false;
  bool control = false;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. Positions are screen pixels from the bottom left corner.
struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 delta{0};
  TouchPhase phase = TouchPhase::Began;

  bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

// What was typed, in order: a key (repeats included), finished text, or the text an input method is still composing.
struct Keystroke {
  enum class Kind { Key, Text, Composition };

  Kind kind = Kind::Key;
  Key key = Key::Escape;
  KeyModifiers modifiers;
  std::string text;
};

// What a text field needs of the desktop. The default keeps a clipboard of its own, for runs without a window.
class TextInputHost {
 public:
  virtual ~TextInputHost() = default;

  virtual std::string Clipboard() { return _clipboard; }
  virtual void SetClipboard(std::string_view text) { _clipboard = text; }
  // `screenArea` is the field, beside which an input method shows its candidates.
  virtual void BeginTextInput(const Rect& /*screenArea*/) {}
  virtual void EndTextInput() {}

 private:
  std::string _clipboard;
};

// The state of the fingers and keys, fixed for the length of a frame. The mouse is finger 0: while its button is held
// it shows both as the mouse and as a touch.
namespace Input {

// The window, the driver and tests all feed events through these. They show from the next frame on, and a finger or a
// key changes state at most once a frame, so that polling never misses a quick tap.
void InjectPointerDown(Vec2 position, int fingerId = 0);
void InjectPointerMove(Vec2 position, int fingerId = 0);
void InjectPointerUp(Vec2 position, int fingerId = 0);
// Lifts every finger without a click, as when the window loses the focus.
void InjectPointerCancel();
// In notches; positive y rolls away from the player.
void InjectWheel(Vec2 notches);
void InjectKeyDown(Key key, KeyModifiers modifiers = {});
void InjectKeyUp(Key key);
void InjectKeyPress(Key key, KeyModifiers modifiers = {});
void InjectText(std::string text);
void InjectComposition(std::string text);
bool HasPendingEvents();

Vec2 MousePosition();
bool IsMouseHeld();
bool MouseWentDown();
bool MouseWentUp();
Vec2 WheelDelta();

// A lifted finger is still listed in the frame in which it ended.
std::span<const Touch> Touches();
int TouchCount();
bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

bool IsKeyHeld(Key key);
bool KeyWentDown(Key key);
bool KeyWentUp(Key key);
std::span<const Keystroke> Keystrokes();

TextInputHost& TextHost();
// Null restores the default.
void SetTextHost(TextInputHost* host);

// Turns queued events into this frame's state; the frame loop calls it.
void BeginFrame();
void Reset();

}  // namespace Input
}  // namespace velmora
