#pragma once

#include <vector>

namespace velmora {

// The columns with which an activity's config row says when the player may see the activity and when it opens. The
// conditions are listed once (`OpenType`: 1 and 5 the least and the most levels played, 3 and 4 the least and the most
// seconds since the installation) and each list of thresholds gives one value to each condition, in that order.
struct OpenCondition {
  std::vector<int> OpenType;
  // From these the entrance shows. A row without `OpenTypePreview` opens here too.
  std::vector<int> OpenTypeParam;
};

// The open condition of an activity that shows before it opens.
struct PreviewedOpenCondition : OpenCondition {
  // From these it opens. The first value plus one is the level that the player is told to reach.
  std::vector<int> OpenTypePreview;
};

}  // namespace velmora
