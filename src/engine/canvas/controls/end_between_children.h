#pragma once

#include "engine/scene/component.h"

namespace velmora {

// On the content of a scrolling column: lengthens the column's foot so that, scrolled to its end, the view's top edge
// falls in the gap between two children rather than across one. A long list then ends on whole cards.
class EndBetweenChildren final : public Component {
 protected:
  void LateUpdate() override;

 private:
  // What this adds to the layout's own foot.
  float _added = 0;
};

}  // namespace velmora
