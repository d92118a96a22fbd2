#pragma once

#include <array>

#include "engine/scene/component.h"

namespace velmora {

// Makes an error entry on each press of its button, for trying the error overlay: a missing object when `nullObj` is
// set and `obj` is empty, an index out of range otherwise.
class ArrayOutOfBoundsExample : public Component {
 public:
  static void DescribeFields(FieldBuilder<ArrayOutOfBoundsExample> fields);

  void TriggerArrayOutOfBounds();

  bool nullObj = false;
  Ref<Node> obj;
  std::array<int, 5> numbers{};

 protected:
  void Start() override;
};

namespace Test {

// Logs a thousand random bits when it wakes.
class RandomTest : public Component {
 protected:
  void Awake() override;
};

}  // namespace Test
}  // namespace velmora
