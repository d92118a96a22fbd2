#pragma once

#include <string_view>

#include "engine/render/material.h"

namespace velmora {

// The material that an atlas's sprites are drawn with: once ResourcesManager has preloaded the atlas, the renderer
// gets ready to draw each of its pages with it, a page a frame (see Rendering::Warm), so that the first frame that
// shows them does not.
void DrawAtlasWith(std::string_view atlasName, MaterialPtr material);

}  // namespace velmora
