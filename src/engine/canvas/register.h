#pragma once

namespace velmora {

// Also puts the fitting of canvases and layouts into the frame loop.
void RegisterCanvasComponents();

}  // namespace velmora
