#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace velmora {

class Rigidbody2D;

// Pins the body on its node to a point of another body, or of the world, about which it may turn. Disabled, it lets
// go; enabled again, it holds where the two points then are.
class HingeJoint2D : public Component {
 public:
  DERIVED_FIELDS(HingeJoint2D, Component, _connectedBody, _anchor, _connectedAnchor, _autoConfigureConnectedAnchor,
                 _useLimits, _lowerAngle, _upperAngle);

  // Empty: the world.
  Ref<Rigidbody2D> ConnectedBody() const { return _connectedBody; }
  void SetConnectedBody(Ref<Rigidbody2D> body);
  // In the node's own units.
  Vec2 Anchor() const { return _anchor; }
  void SetAnchor(Vec2 anchor);
  // In the connected body's node's units, or the world's. Unless set by hand, where the anchor is when the joint holds.
  Vec2 ConnectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vec2 anchor);
  bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool automatic);

  // Degrees, anticlockwise, from how the bodies stood when the joint began to hold.
  bool UseLimits() const { return _useLimits; }
  void SetUseLimits(bool use);
  float LowerAngle() const { return _lowerAngle; }
  float UpperAngle() const { return _upperAngle; }
  void SetLimits(float lowerAngle, float upperAngle);
  float JointAngle() const;

  // The anchor in the world.
  Vec2 WorldAnchor() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Rigidbody2D> _connectedBody;
  Vec2 _anchor{0};
  Vec2 _connectedAnchor{0};
  bool _autoConfigureConnectedAnchor = true;
  bool _useLimits = false;
  float _lowerAngle = 0;
  float _upperAngle = 0;
};

}  // namespace velmora
