#pragma once

namespace velmora {

// Animators, figures and video players, their kinds of assets and their turn in the frame.
void RegisterAnimationComponents();

}  // namespace velmora
