#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace velmora {

class Camera;

// Frames a room with the scene's main camera. A room is designed in pixels from its centre, 100 to a world unit, and
// covers a screen up to 3:4: what does not fit is cut off. A wider screen shows the room's height as 3:4 does.
class RoomCamera {
 public:
  static constexpr float DESIGN_WIDTH = 864;
  static constexpr float DESIGN_HEIGHT = 1720;
  static constexpr float CAMERA_BASE_Z = -50;

  // Sends the camera home.
  RoomCamera();

  Ref<Camera> Get() const;
  void Set(Camera* camera);

  // The part of the design that fills the screen, which all rooms share. It is the whole, except during FocusTowards.
  static Vec2 CenterPosition() { return _dynamicCenterPosition; }
  static float DesignWidth() { return _dynamicDesignSize.x; }
  static float DesignHeight() { return _dynamicDesignSize.y; }

  // The camera's size while it shows the whole room.
  static float HomeSize();
  // How large a pixel of the design is on the screen, with the shared design area framed.
  static float ScreenPixelsPerDesignPixel();
  // The size at which a design area covers the screen. On a tall screen the camera also takes it at once.
  float CalculateOrthographicSize(float width, float height);
  // False, and no move, when there is no size or the view would reach beyond the room.
  bool TryFocusAt(Vec2 point, float size);
  // A third of the way to an item, whose anchor in the design is `offset`.
  void FocusTowards(Vec3 itemPosition, Vec2 offset);
  void FocusOff();

 private:
  static void ResetDesignArea();
  void GlideTo(Vec3 position, float size);

  static inline Vec2 _dynamicCenterPosition{0};
  static inline Vec2 _dynamicDesignSize{DESIGN_WIDTH, DESIGN_HEIGHT};

  Ref<Camera> _camera;
};

}  // namespace velmora
