#pragma once

#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/gpu/gl_context.h"

namespace velmora {

class WindowEvents;

struct WindowOptions {
  std::string title = "Velmora";
  // Zero for the largest 9:16 that fits the desktop, up to the design size.
  int width = 0;
  int height = 0;
};

// The game's window on the desktop, and the loop that runs frames in real time.
class Window {
 public:
  // Open it before the game starts, so that the screen has its size. Throws GraphicsUnavailable, whose text is for the
  // player, when there is no display.
  explicit Window(const WindowOptions& options = {});
  ~Window();

  void SetIcon(const Bitmap& icon);

  // Runs frames until the window is closed or the engine is asked to quit, and then shuts the engine down.
  void Run();

 private:
  void Draw();
  void WaitForNextFrame();
  void SyncScreenSaver();

  SDL_Window* _window;
  std::unique_ptr<WindowEvents> _events;
  double _nextFrameTime = 0;
};

}  // namespace velmora
