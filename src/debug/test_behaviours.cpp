#include "debug/test_behaviours.h"

#include "engine/canvas/button.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "framework/core/debug_util.h"

namespace velmora {

void ArrayOutOfBoundsExample::DescribeFields(FieldBuilder<ArrayOutOfBoundsExample> fields) {
  fields.Add("nullObj", &ArrayOutOfBoundsExample::nullObj);
  fields.Add("obj", &ArrayOutOfBoundsExample::obj);
}

void ArrayOutOfBoundsExample::Start() {
  OwnNode().Require<Button>()->onClick += Bind(this, &ArrayOutOfBoundsExample::TriggerArrayOutOfBounds);
}

void ArrayOutOfBoundsExample::TriggerArrayOutOfBounds() {
  // Following the empty handle throws the missing object's error, which ends the press here.
  if (nullObj) {
    const Vec3 position = obj->Position();
    DebugUtil::Log("({0}, {1}, {2})", position.x, position.y, position.z);
  }
  // The sixth of five numbers is never read: the press logs the error that reading it is.
  constexpr size_t kSixth = 5;
  DebugUtil::LogError(
      "IndexOutOfRangeException: Index {0} was outside the bounds of the array of {1}.\n"
      "  at ArrayOutOfBoundsExample.TriggerArrayOutOfBounds",
      kSixth, numbers.size());
}

void Test::RandomTest::Awake() {
  constexpr int kLines = 1000;
  for (int line = 0; line < kLines; ++line) DebugUtil::Log("========{0}", Random::Range(0, 2));
}

}  // namespace velmora
