#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Stays where another node is.
class PositionFollower : public Component {
 public:
  Ref<Node> reference;
  FIELDS(PositionFollower, reference);

 protected:
  void Update() override;
};

// Switches its node off once another has come close, or has gone.
class DistanceWatcher : public Component {
 public:
  Ref<Node> reference;
  FIELDS(DistanceWatcher, reference);

 protected:
  void Update() override;
};

// Stands in a layout for another component, and gives way to it as the node wakes.
class ComponentBridge : public Component {
 protected:
  // Adds the real component to the node.
  virtual Ref<Component> AddTargetComponent() { return nullptr; }
  void Awake() override;

 private:
  bool _inited = false;
};

// The base of views that bind the children of a node.
class CodeGenView {
 public:
  virtual ~CodeGenView() = default;
  virtual void FindChildren() = 0;

  Ref<Node> node;
};

}  // namespace velmora
