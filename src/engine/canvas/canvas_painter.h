#pragma once

namespace velmora {

class Canvas;
class DrawList;

// Draws what a canvas holds, apart from nested canvases that have an order of their own.
void PaintCanvas(const Canvas& canvas, DrawList& list);

}  // namespace velmora
