#pragma once

#include <string>
#include <vector>

namespace velmora {

// The notes of drawing what the cameras and the overlay see now, as the frame's drawing would.
std::vector<std::string> DrawingNotes();

}  // namespace velmora
