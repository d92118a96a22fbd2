#pragma once

#include <cstddef>
#include <vector>

namespace velmora {

// Chooses the faces of a layout from those collected. Faces of one group look alike, so the groups take turns; a face
// collected since the last layout is always among them.
class FacePicker {
 public:
  // At least one, and fewer than asked when the collection runs out.
  std::vector<int> Pick(int kinds, bool isLevelSecond);

 private:
  size_t _facesSeen = 0;
};

}  // namespace velmora
