#include "engine/render/gpu/gl_context.h"

#include <SDL.h>
#include <fmt/format.h>
#include <malloc.h>
#include <stdlib.h>

#include <string_view>

namespace velmora::GlContext {
namespace {

SDL_GLContext context = nullptr;

// Textures pass through buffers of many megabytes on their way to the driver, which keeps its own copies in the heap
// when it renders in software. Blocks this large go back to the system when freed, rather than staying in the heap.
constexpr int kLargeBlockBytes = 1 << 20;
// The software renderer takes the memory of each frame's drawing from the heap and frees it at the frame's end. With
// the threshold set, the heap would hand its free top back to the system from 128 kB on, and the next frame would
// have each of those pages given to it anew and cleared, some hundred a frame in a home. Up to twice a large block
// stays in the heap instead.
constexpr int kKeptFreeTopBytes = 2 * kLargeBlockBytes;
// A frame of lit 3D things takes more of the heap for its drawing than that, and a frame of them drawn in part frees it
// at each of its pieces: kept up to this, the next piece takes it again rather than each page anew.
constexpr int kKeptFreeTopForThingsBytes = 8 * kLargeBlockBytes;
bool largerFreeTop = false;

// Mesa's software renderer does a draw call's vertex work on the thread that makes the call. With its command thread
// the calls are queued and carried out on a thread of the driver's, and the game's thread goes on with the frame; a
// call that needs an answer (a read-back, a fence) waits for the queue. A setting made outside the game holds.
// It is set as the program starts, before any thread can read the environment: with no display the device opens at the
// first drawing, while the loaders already read the environment on their threads (the time zone, for a file's date),
// and a variable added then can move the environment from under them.
[[maybe_unused]] const bool commandsQueued = setenv("mesa_glthread", "true", 0) == 0;

SDL_Window* Open(const char* title, int width, int height, Uint32 flags) {
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeTopBytes);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags | SDL_WINDOW_OPENGL);
  if (window) context = SDL_GL_CreateContext(window);
  if (!context) throw GraphicsUnavailable(fmt::format("OpenGL ES 3 is not available: {}", SDL_GetError()));
  return window;
}

}  // namespace

void ConnectToDisplay() {
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // With no display SDL falls back on a driver that shows nothing; that is only wanted when it was asked for.
  const std::string_view driver = started ? SDL_GetCurrentVideoDriver() : "";
  const bool blind = (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
  if (!started || blind) {
    throw GraphicsUnavailable("There is no display to open a window on. Start the game from a desktop session.");
  }
}

SDL_Window* OpenWindow(const char* title, int width, int height) {
  if (context) throw GraphicsUnavailable("The window must be opened before anything is drawn.");
  return Open(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

void EnsureOpen() {
  if (context) return;
  // Nobody reads SDL's events here, so it must not turn Ctrl-C into one.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_VideoInit("offscreen") != 0) {
    throw GraphicsUnavailable(fmt::format("Cannot draw without a display: {}", SDL_GetError()));
  }
  Open("", 1, 1, SDL_WINDOW_HIDDEN);
}

void* Function(const char* name) { return SDL_GL_GetProcAddress(name); }

void KeepLargerFreeTop(bool larger) {
  largerFreeTop = larger;
  mallopt(M_TRIM_THRESHOLD, larger ? kKeptFreeTopForThingsBytes : kKeptFreeTopBytes);
}

bool KeepsLargerFreeTop() { return largerFreeTop; }

}  // namespace velmora::GlContext
