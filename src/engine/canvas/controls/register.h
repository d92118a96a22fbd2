#pragma once

namespace velmora {

void RegisterCanvasControls();

}  // namespace velmora
