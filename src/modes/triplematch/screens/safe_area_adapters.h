#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Keeps a full-width node clear of side notches: it shrinks by half of the side insets beyond fixOffset on each side.
class IFSafeArea : public Component {
 public:
  static void DescribeFields(FieldBuilder<IFSafeArea> fields);

  void FixSafeArea();
  void CloseSafeArea();

  int fixOffset = 60;

 protected:
  void Awake() override { FixSafeArea(); }
};

// Keeps a node's top edge below a notch: it moves down by half of the top and bottom insets plus fixOffset.
class IFRcSafeArea : public Component {
 public:
  static void DescribeFields(FieldBuilder<IFRcSafeArea> fields);

  void FixSafeArea();

  int fixOffset = 0;

 protected:
  void Awake() override { FixSafeArea(); }
};

}  // namespace velmora
