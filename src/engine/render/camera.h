#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace velmora {

class RenderTexture;

// What a camera wipes before it draws.
NAMED_ENUM(CameraClear, Color, Depth, Nothing);

// Looks along its node's +z, with +y up. Enabled cameras draw every frame, the lowest depth first.
// Screen points are pixels from the bottom left, viewport points run 0..1; z of both is the distance ahead.
class Camera : public Component {
 public:
  static constexpr uint32_t kAllLayers = ~0u;

  FIELDS(Camera, _main, _orthographic, _orthographicSize, _fieldOfView, _nearClip, _farClip, _depth, _cullingMask,
         _clear, _backgroundColor, _effect);

  // The enabled cameras in drawing order, but for those held ahead.
  static std::vector<Camera*> All();
  // The enabled cameras held ahead, in drawing order.
  static std::vector<Camera*> Ahead();
  // The first enabled camera marked as main, or null.
  static Camera* Main();

  // While held ahead, a camera is out of the frames, and of All and Main: the view that it shows is about to come into
  // sight, and the frames before it draw that view's kept picture of 3D things ahead, a band of it a frame
  // (Rendering::DrawToWindow), so that the frame that first shows it has only to copy it in.
  // Held without its shadows, the picture holds its 3D things alone, and the frames draw their shadows over it: so for
  // things that come into sight over a view that stands already, as a pile come to rest unseen in its box, where a
  // picture holding every shadow would be mended for each one that a thing moving amid the others changes.
  bool HeldAhead() const { return _heldAhead; }
  bool HeldAheadWithShadows() const { return _heldAheadWithShadows; }
  void SetHeldAhead(bool held, bool withShadows = true) {
    _heldAhead = held;
    _heldAheadWithShadows = withShadows;
  }

  bool IsMain() const { return _main; }
  void SetMain(bool main) { _main = main; }
  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Half the height of the view, in world units.
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // From top to bottom, in degrees.
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float NearClip() const { return _nearClip; }
  void SetNearClip(float distance) { _nearClip = distance; }
  float FarClip() const { return _farClip; }
  void SetFarClip(float distance) { _farClip = distance; }
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  // One bit for each node layer that it sees.
  uint32_t CullingMask() const { return static_cast<uint32_t>(_cullingMask); }
  void SetCullingMask(uint32_t mask) { _cullingMask = static_cast<int>(mask); }
  bool SeesLayer(int layer) const { return (CullingMask() >> layer) & 1; }
  CameraClear Clear() const { return _clear; }
  void SetClear(CameraClear clear) { _clear = clear; }
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }

  // Whether the opaque picture over the whole screen that its flat things begin with, such as a level's backdrop,
  // stays while what lies over it changes: a frame that keeps what stands still anew then takes that picture from one
  // kept of it alone, rather than drawing it again.
  bool KeepsItsBackdrop() const { return _keepsItsBackdrop; }
  void SetKeepsItsBackdrop(bool keeps) { _keepsItsBackdrop = keeps; }

  // Null for the screen.
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
  // A material through which the whole picture is passed once this camera has drawn.
  const MaterialPtr& Effect() const { return _effect; }
  void SetEffect(MaterialPtr effect) { _effect = std::move(effect); }

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  // The height of the view in world units, that far ahead.
  float ViewHeightAt(float distance) const;
  float DistanceTo(Vec3 world) const;
  Mat4 WorldToClip() const;

  Vec3 WorldToViewportPoint(Point world) const;
  Vec3 ViewportToWorldPoint(Point viewport) const;
  Vec3 WorldToScreenPoint(Point world) const;
  Vec3 ScreenToWorldPoint(Point screen) const;
  Vec3 ScreenToViewportPoint(Point screen) const;
  Vec3 ViewportToScreenPoint(Point viewport) const;
  // From the near plane through a pixel.
  Ray ScreenPointToRay(Vec2 screen) const;

  // Draws into the target texture at once, enabled or not.
  void Render();

  // Raised when it has drawn, before its effect; a listener may call Rendering::CopyTargetTo.
  Multicast<> rendered;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _main = false;
  bool _orthographic = true;
  float _orthographicSize = 5;
  float _fieldOfView = 60;
  float _nearClip = 0.3f;
  float _farClip = 1000;
  float _depth = 0;
  int _cullingMask = -1;
  CameraClear _clear = CameraClear::Color;
  Color _backgroundColor{0, 0, 0, 1};
  bool _keepsItsBackdrop = false;
  std::shared_ptr<RenderTexture> _target;
  MaterialPtr _effect;
  bool _heldAhead = false;
  bool _heldAheadWithShadows = true;
};

}  // namespace velmora
