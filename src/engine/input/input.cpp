/*
 * Queues input as it is injected and turns it into a state that holds still for a frame. The
 * Inject functions only append; BeginFrame clears what belonged to the last frame, then applies
 * events in order until one must wait. That one holds back all behind it, so order is kept across
 * fingers and keys. The queries read the result from the one shared State.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <vector>

namespace velmora::Input {
namespace {

struct Event {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, Wheel, KeyDown, KeyUp, Text };

  Kind kind;
  // A screen position for pointer events, but notches for the wheel.
  Vec2 point{0};
  int fingerId = 0;
  Keystroke stroke{};
};

using KeySet = std::bitset<static_cast<size_t>(Key::Count)>;

struct State {
  std::deque<Event> queue;
  std::vector<Touch> touches;
  std::vector<Keystroke> keystrokes;
  Vec2 mousePosition{0};
  Vec2 wheel{0};
  KeySet held, wentDown, wentUp;
  bool multiTouch = true;
};

State state;
TextInputHost defaultHost;
// Kept outside State, so Reset leaves a custom host in place.
TextInputHost* host = &defaultHost;

size_t Bit(Key key) { return static_cast<size_t>(key); }

// The pointer is good only until touches grows or is erased from.
Touch* FindTouch(int fingerId) {
  const auto found = std::ranges::find(state.touches, fingerId, &Touch::fingerId);
  return found == state.touches.end() ? nullptr : &*found;
}

bool ChangedThisFrame(const Touch& touch) { return touch.phase == TouchPhase::Began || !touch.IsDown(); }

bool MustWaitForNextFrame(const Event& event) {
  switch (event.kind) {
    case Event::Kind::PointerDown:
    case Event::Kind::PointerMove:
    case Event::Kind::PointerUp: {
      const Touch* touch = FindTouch(event.fingerId);
      // A down and an up queued together take two frames, Began and then Ended; a second down
      // waits for a third, when the ended touch has gone.
      return touch && ChangedThisFrame(*touch);
    }
    case Event::Kind::PointerCancel: return std::ranges::any_of(state.touches, ChangedThisFrame);
    // A key's down and up may share a frame, as wentDown and wentUp are separate flags, but a
    // second down waits so that the two taps stay apart.
    case Event::Kind::KeyDown: return state.wentUp[Bit(event.stroke.key)];
    default: return false;
  }
}

void MoveFinger(const Event& event) {
  Touch* touch = FindTouch(event.fingerId);
  // Only the first finger, or a pointer while no touch is listed, moves the mouse; a second finger
  // leaves it alone.
  const bool leads = state.touches.empty() || touch == &state.touches.front();
  if (leads) state.mousePosition = event.point;
  if (!touch || touch->position == event.point) return;
  // Adds up over several moves in a frame: going from 0 to 3 to 5 gives 5.
  touch->delta += event.point - touch->position;
  touch->position = event.point;
  touch->phase = TouchPhase::Moved;
}

void PressFinger(const Event& event) {
  MoveFinger(event);
  // A down for a finger already listed counts as a move only. With multi-touch off, further
  // fingers are dropped.
  if (FindTouch(event.fingerId) || (!state.multiTouch && !state.touches.empty())) return;
  state.touches.push_back({.fingerId = event.fingerId, .position = event.point});
}

void Apply(const Event& event) {
  const size_t key = Bit(event.stroke.key);
  switch (event.kind) {
    case Event::Kind::PointerDown: PressFinger(event); break;
    case Event::Kind::PointerMove: MoveFinger(event); break;
    case Event::Kind::PointerUp:
      MoveFinger(event);
      // Comes after MoveFinger, which may set Moved and would hide the lift.
      if (Touch* touch = FindTouch(event.fingerId)) touch->phase = TouchPhase::Ended;
      break;
    case Event::Kind::PointerCancel:
      for (Touch& touch : state.touches) touch.phase = TouchPhase::Canceled;
      break;
    case Event::Kind::Wheel: state.wheel += event.point; break;
    case Event::Kind::KeyDown:
      // More downs may arrive while the key is held: each adds a keystroke, but only the first
      // sets wentDown.
      if (!state.held[key]) state.wentDown.set(key);
      state.held.set(key);
      state.keystrokes.push_back(event.stroke);
      break;
    case Event::Kind::KeyUp:
      if (state.held[key]) state.wentUp.set(key);
      state.held.reset(key);
      break;
    case Event::Kind::Text: state.keystrokes.push_back(event.stroke); break;
  }
}

void ForgetLastFrame() {
  // Must run before the loop, which would turn lifted fingers Stationary and so keep them down.
  std::erase_if(state.touches, [](const Touch& touch) { return !touch.IsDown(); });
  for (Touch& touch : state.touches) {
    touch.phase = TouchPhase::Stationary;
    touch.delta = Vec2(0);
  }
  state.keystrokes.clear();
  state.wheel = Vec2(0);
  state.wentDown.reset();
  state.wentUp.reset();
}

void QueueStroke(Event::Kind kind, Keystroke stroke) {
  state.queue.push_back({.kind = kind, .stroke = std::move(stroke)});
}

}  // namespace

void InjectPointerDown(Vec2 position, int fingerId) {
  state.queue.push_back({Event::Kind::PointerDown, position, fingerId});
}
void InjectPointerMove(Vec2 position, int fingerId) {
  state.queue.push_back({Event::Kind::PointerMove, position, fingerId});
}
void InjectPointerUp(Vec2 position, int fingerId) {
  state.queue.push_back({Event::Kind::PointerUp, position, fingerId});
}
void InjectPointerCancel() { state.queue.push_back({Event::Kind::PointerCancel}); }
void InjectWheel(Vec2 notches) { state.queue.push_back({Event::Kind::Wheel, notches}); }

void InjectKeyDown(Key key, KeyModifiers modifiers) {
  QueueStroke(Event::Kind::KeyDown, {.key = key, .modifiers = modifiers});
}
void InjectKeyUp(Key key) { QueueStroke(Event::Kind::KeyUp, {.key = key}); }

void InjectKeyPress(Key key, KeyModifiers modifiers) {
  InjectKeyDown(key, modifiers);
  InjectKeyUp(key);
}

void InjectText(std::string text) {
  QueueStroke(Event::Kind::Text, {.kind = Keystroke::Kind::Text, .text = std::move(text)});
}

void InjectComposition(std::string text) {
  QueueStroke(Event::Kind::Text, {.kind = Keystroke::Kind::Composition, .text = std::move(text)});
}

bool HasPendingEvents() { return !state.queue.empty(); }

Vec2 MousePosition() { return state.mousePosition; }
// The first touch in the list stands for the mouse, whatever its finger id.
bool IsMouseHeld() { return !state.touches.empty() && state.touches.front().IsDown(); }
bool MouseWentDown() { return !state.touches.empty() && state.touches.front().phase == TouchPhase::Began; }
bool MouseWentUp() { return !state.touches.empty() && !state.touches.front().IsDown(); }
Vec2 WheelDelta() { return state.wheel; }

// The span views the live list, so it is good only until the next BeginFrame or Reset.
std::span<const Touch> Touches() { return state.touches; }
int TouchCount() { return static_cast<int>(state.touches.size()); }
bool MultiTouchEnabled() { return state.multiTouch; }
void SetMultiTouchEnabled(bool enabled) { state.multiTouch = enabled; }

bool IsKeyHeld(Key key) { return state.held[Bit(key)]; }
bool KeyWentDown(Key key) { return state.wentDown[Bit(key)]; }
bool KeyWentUp(Key key) { return state.wentUp[Bit(key)]; }
std::span<const Keystroke> Keystrokes() { return state.keystrokes; }

TextInputHost& TextHost() { return *host; }
// The host is not owned and must outlive its use here.
void SetTextHost(TextInputHost* newHost) { host = newHost ? newHost : &defaultHost; }

void BeginFrame() {
  ForgetLastFrame();
  while (!state.queue.empty() && !MustWaitForNextFrame(state.queue.front())) {
    Apply(state.queue.front());
    state.queue.pop_front();
  }
}

// Also drops the queued events and turns multi-touch back on.
void Reset() { state = {}; }

}  // namespace velmora::Input
