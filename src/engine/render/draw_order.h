#pragma once

#include <vector>

namespace velmora {

class Camera;
class Drawable;

// What a camera (null: the overlay) sees, from back to front.
std::vector<Drawable*> InDrawingOrder(const Camera* camera);
// The same into `ordered`, whose storage a frame can keep for the next.
void InDrawingOrder(const Camera* camera, std::vector<Drawable*>& ordered);

}  // namespace velmora
