#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/render/bitmap.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"

namespace velmora {

// A window of the screen's size, which the device draws into in place of the one the context was opened with while
// it lasts.
class ScreenSizedWindow {
 public:
  ScreenSizedWindow() {
    GpuDevice::Instance();
    _context = SDL_GL_GetCurrentContext();
    _before = SDL_GL_GetCurrentWindow();
    _window = SDL_CreateWindow("", 0, 0, Screen::Width(), Screen::Height(), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window && SDL_GL_MakeCurrent(_window, _context) != 0) {
      SDL_DestroyWindow(_window);
      _window = nullptr;
    }
  }
  ~ScreenSizedWindow() {
    if (!_window) return;
    SDL_GL_MakeCurrent(_before, _context);
    SDL_DestroyWindow(_window);
  }
  ScreenSizedWindow(const ScreenSizedWindow&) = delete;
  ScreenSizedWindow& operator=(const ScreenSizedWindow&) = delete;

  bool Open() const { return _window != nullptr; }

  // Has the renderer tell the surface that it draws into next afresh, rather than take it for this one, found to lose
  // its picture at a swap: a frame drawn whole there lets go of the picture kept for it. At the end of a case whose
  // window is wiped so, while its scene still stands.
  static void LeaveTheNextSurfaceToBeTold() {
    Rendering::EndScreenHold();
    Rendering::SetDrawsOnlyChanges(false);
    Rendering::DrawToWindow();
    Rendering::SetDrawsOnlyChanges(true);
    Rendering::DrawNextFrameWhole();
  }

  // What it shows, laid out as a screenshot is.
  static Bitmap Shown() { return GpuDevice::ReadWindow(Screen::Width(), Screen::Height()); }

  // What a surface that loses its picture at a swap holds after it.
  static constexpr Color32 kWiped{255, 0, 255, 255};
  // Leaves the window's surface as such a surface is left.
  static void Wipe() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

 private:
  SDL_GLContext _context = nullptr;
  SDL_Window* _before = nullptr;
  SDL_Window* _window = nullptr;
};

}  // namespace velmora
