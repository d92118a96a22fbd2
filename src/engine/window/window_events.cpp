/*
 * Drains SDL's event queue and turns each event it handles into calls on Input, Engine, Screen and
 * Rendering. Mouse and touch both become pointer calls in drawable pixels with y going up, while
 * SDL gives the mouse in window points and fingers as fractions, both with y going down.
 * MeasureWindow keeps the ratio that the mouse and text field conversions share, so it runs before
 * the first event and again on each change of size.
 */
#include "engine/window/window_events.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

// Keys not listed give nothing, and HandleKey drops them; typed characters come separately,
// through SDL_TEXTINPUT.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    default: return std::nullopt;
  }
}

}  // namespace

WindowEvents::WindowEvents(SDL_Window* window) : _window(window) {
  MeasureWindow();
  // SDL can start with text input switched on; here it stays off until BeginTextInput.
  SDL_StopTextInput();
  Input::SetTextHost(this);
}

WindowEvents::~WindowEvents() { Input::SetTextHost(nullptr); }

void WindowEvents::Poll() {
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void WindowEvents::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return Engine::Instance().RequestQuit();
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    case SDL_MOUSEMOTION: return MouseMoved(ToScreen(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) MousePressed(ToScreen(event.button.x, event.button.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) MouseReleased(ToScreen(event.button.x, event.button.y));
      return;
    case SDL_MOUSEWHEEL: return Input::InjectWheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(event.tfinger);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key);
    case SDL_TEXTINPUT: return Input::InjectText(event.text.text);
    case SDL_TEXTEDITING: return Input::InjectComposition(event.edit.text);
  }
}

void WindowEvents::HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: Rendering::DrawNextFrameWhole(); return MeasureWindow();
    // What the window showed may be gone: the next frame is drawn whatever it shows.
    case SDL_WINDOWEVENT_EXPOSED: return Rendering::DrawNextFrameWhole();
    case SDL_WINDOWEVENT_MINIMIZED: return SetMinimized(true);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: return SetMinimized(false);
    // The release may now go to another window, so presses in progress are cancelled rather than
    // left down.
    case SDL_WINDOWEVENT_FOCUS_LOST: return Input::InjectPointerCancel();
  }
}

// As on a phone, the game has the focus for as long as it shows: clicking on another window is not leaving it.
void WindowEvents::SetMinimized(bool minimized) {
  // Maximizing a window that was not minimized lands here too; the engine hears only of real
  // changes.
  if (minimized == _minimized) return;
  _minimized = minimized;
  if (!minimized) Rendering::DrawNextFrameWhole();
  Engine::Instance().SetFocused(!minimized);
  Engine::Instance().SetPaused(minimized);
}

void WindowEvents::HandleKey(const SDL_KeyboardEvent& event) {
  const std::optional<Key> key = KeyOf(event.keysym.sym);
  if (!key) return;
  if (event.type == SDL_KEYUP) return Input::InjectKeyUp(*key);
  // Holding the back key must not close one window after another.
  if (event.repeat && key == Key::Escape) return;
  Input::InjectKeyDown(*key, {(event.keysym.mod & KMOD_SHIFT) != 0, (event.keysym.mod & KMOD_CTRL) != 0});
}

void WindowEvents::HandleFinger(const SDL_TouchFingerEvent& event) {
  // Trackpads report fingers too, but relative to the pad and not to the window.
  if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
  auto finger = std::ranges::find(_fingers, std::optional<int64_t>(event.fingerId));
  if (finger == _fingers.end()) {
    // A finger whose press was not taken has no slot, so its moves and release are dropped.
    if (event.type != SDL_FINGERDOWN) return;
    // The lowest free slot becomes the engine's id: with 0 and 1 down, lifting 0 makes the next
    // finger 0 again. The list grows only when no slot is free.
    finger = std::ranges::find(_fingers, std::optional<int64_t>());
    if (finger == _fingers.end()) finger = _fingers.emplace(finger);
    *finger = event.fingerId;
  }

  const int id = static_cast<int>(finger - _fingers.begin());
  // On a 1000 by 2000 screen, a touch at (0.25, 0.25) becomes (250, 1500).
  const Vec2 position = Vec2(event.x, 1 - event.y) * Screen::Size();
  if (event.type == SDL_FINGERDOWN) return Input::InjectPointerDown(position, id);
  if (event.type == SDL_FINGERMOTION) return Input::InjectPointerMove(position, id);
  Input::InjectPointerUp(position, id);
  finger->reset();
}

// With Shift held at the press, a second finger follows the mouse mirrored through the press point, so that moving
// the mouse away from there spreads two fingers and moving it back pinches them.
void WindowEvents::MousePressed(Vec2 position) {
  Input::InjectPointerDown(position);
  if ((SDL_GetModState() & KMOD_SHIFT) == 0) return;
  _mirrorCentre = position;
  Input::InjectPointerDown(position, kMirroredFinger);
}

void WindowEvents::MouseMoved(Vec2 position) {
  Input::InjectPointerMove(position);
  // With the press at (500, 800) and the mouse at (530, 800), the twin is at (470, 800).
  if (_mirrorCentre) Input::InjectPointerMove(2.0f * *_mirrorCentre - position, kMirroredFinger);
}

void WindowEvents::MouseReleased(Vec2 position) {
  Input::InjectPointerUp(position);
  // The stored centre decides, not Shift, so the twin is lifted even when Shift was let go first.
  if (!_mirrorCentre) return;
  Input::InjectPointerUp(2.0f * *_mirrorCentre - position, kMirroredFinger);
  _mirrorCentre.reset();
}

void WindowEvents::MeasureWindow() {
  int width = 0, height = 0, points = 0;
  SDL_GL_GetDrawableSize(_window, &width, &height);
  SDL_GetWindowSize(_window, &points, nullptr);
  // A 2160 pixel drawable in a 1080 point window gives 2. The floor of 1 avoids dividing by a zero
  // width.
  _pixelsPerPoint = static_cast<float>(width) / std::max(points, 1);
  Screen::SetSize(width, height);
}

Vec2 WindowEvents::ToScreen(int x, int y) const {
  return {x * _pixelsPerPoint, Screen::Height() - y * _pixelsPerPoint};
}

std::string WindowEvents::Clipboard() {
  // SDL allocates this text and wants it back through SDL_free; the returned string is a copy made
  // before that.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
  return text ? text.get() : "";
}

// A view need not end in a null, which SDL's C string requires, hence the copy.
void WindowEvents::SetClipboard(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

void WindowEvents::BeginTextInput(const Rect& screenArea) {
  // ToScreen undone: SDL wants the top left corner in points, and the top edge here is YMax.
  const Vec2Int corner = Vec2(screenArea.x, Screen::Height() - screenArea.YMax()) / _pixelsPerPoint;
  const Vec2Int size = screenArea.Size() / _pixelsPerPoint;
  const SDL_Rect area{corner.x, corner.y, size.x, size.y};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
}

void WindowEvents::EndTextInput() { SDL_StopTextInput(); }

}  // namespace velmora
