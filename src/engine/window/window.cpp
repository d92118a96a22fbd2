#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/timing/time.h"
#include "engine/window/window_events.h"

namespace velmora {
namespace {

constexpr float kAspect = 9.0f / 16;
// Leaves room for the title bar.
constexpr float kShareOfDesktop = 0.92f;
constexpr int kMinimumHeight = 480;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Vec2Int StartingSize(const WindowOptions& options) {
  if (options.width > 0 && options.height > 0) return {options.width, options.height};
  float height = Screen::kDesignHeight;
  if (SDL_Rect desktop; SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
    height = std::min({height, desktop.h * kShareOfDesktop, desktop.w / kAspect});
  }
  return Vec2Int(std::lround(height * kAspect), std::lround(height));
}

SDL_Window* Open(const WindowOptions& options) {
  // Fingers arrive as fingers; the click that brings the window forward also counts as a tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  GlContext::ConnectToDisplay();
  const Vec2Int size = StartingSize(options);
  return GlContext::OpenWindow(options.title.c_str(), size.x, size.y);
}

}  // namespace

Window::Window(const WindowOptions& options)
    : _window(Open(options)), _events(std::make_unique<WindowEvents>(_window)) {
  SDL_SetWindowMinimumSize(_window, kMinimumHeight * kAspect, kMinimumHeight);
  // Waits for the display's refresh where it can, but not when a frame is already late.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (float dpi = 0; SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
  Engine::Instance().AddSystem(FramePhase::Draw, Bind(this, &Window::Draw));
}

// The context stays: textures that outlive the window still free themselves through it.
Window::~Window() {
  Engine::Instance().RemoveSystem(FramePhase::Draw, Bind(this, &Window::Draw));
  SDL_HideWindow(_window);
}

void Window::SetIcon(const Bitmap& icon) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(icon.pixels.data()), icon.width, icon.height, 32,
                                         icon.width * sizeof(Color32), SDL_PIXELFORMAT_RGBA32);
  SDL_SetWindowIcon(_window, surface);
  SDL_FreeSurface(surface);
}

void Window::Run() {
  Engine& engine = Engine::Instance();
  for (_events->Poll(); !engine.QuitRequested(); _events->Poll()) {
    if (_events->Minimized()) {
      SDL_WaitEvent(nullptr);
      continue;
    }
    engine.RunFrame();
    // A frame the same as the one shown is neither drawn nor swapped.
    if (Rendering::WindowFrameDrawn()) SDL_GL_SwapWindow(_window);
    SyncScreenSaver();
    WaitForNextFrame();
  }
  engine.Shutdown();
}

void Window::Draw() { Rendering::DrawToWindow(); }

void Window::WaitForNextFrame() {
  const double now = Now();
  // Time lost to a slow frame is not made up.
  _nextFrameTime = std::max(_nextFrameTime + 1.0 / Time::TargetFrameRate(), now);
  std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrameTime - now));
}

void Window::SyncScreenSaver() {
  if (Screen::NeverSleeps() != static_cast<bool>(SDL_IsScreenSaverEnabled())) return;
  Screen::NeverSleeps() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

}  // namespace velmora
