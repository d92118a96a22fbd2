#pragma once

#include <vector>

namespace velmora {

class Camera;
class Drawable;

// What a camera (null: the overlay) sees, from back to front.
std::vector<Drawable*> InDrawingOrder(const Camera* camera);

}  // namespace velmora
