#pragma once

#include <stdexcept>

struct SDL_Window;

namespace velmora {

// There is no display, or no OpenGL ES 3 on it. Its text is fit to show to the player.
class GraphicsUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The process's one OpenGL ES context. It is opened once, for a window or for none, and lasts to the end.
namespace GlContext {

// Both throw GraphicsUnavailable.
SDL_Window* OpenWindow(const char* title, int width, int height);
void EnsureOpen();

// Starts SDL's video on a real display; throws GraphicsUnavailable if there is none.
void ConnectToDisplay();

// An entry point of an extension, or null; ask only once the context is open.
void* Function(const char* name);

// Whether the heap keeps a larger free top, for frames that draw lit 3D things, than it keeps for the rest.
void KeepLargerFreeTop(bool larger);
bool KeepsLargerFreeTop();

}  // namespace GlContext
}  // namespace velmora
