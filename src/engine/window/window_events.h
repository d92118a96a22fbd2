#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/input.h"

struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace velmora {

// Passes what happens to the window on to the engine, and lends text fields the desktop's clipboard and input method.
class WindowEvents : public TextInputHost {
 public:
  explicit WindowEvents(SDL_Window* window);
  ~WindowEvents() override;

  void Poll();
  bool Minimized() const { return _minimized; }

  std::string Clipboard() override;
  void SetClipboard(std::string_view text) override;
  void BeginTextInput(const Rect& screenArea) override;
  void EndTextInput() override;

 private:
  void Handle(const SDL_Event& event);
  void HandleWindow(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  void HandleFinger(const SDL_TouchFingerEvent& event);
  void MousePressed(Vec2 position);
  void MouseMoved(Vec2 position);
  void MouseReleased(Vec2 position);
  void SetMinimized(bool minimized);
  void MeasureWindow();
  Vec2 ToScreen(int x, int y) const;

  SDL_Window* _window;
  float _pixelsPerPoint = 1;
  bool _minimized = false;
  // The device's id for each of the engine's fingers, while it is down.
  std::vector<std::optional<int64_t>> _fingers;
  // The id of the mouse's mirrored twin, clear of those that a touch screen's fingers take.
  static constexpr int kMirroredFinger = 9;
  std::optional<Vec2> _mirrorCentre;
};

}  // namespace velmora
