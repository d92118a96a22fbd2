#pragma once

#include "engine/scene/component.h"

namespace velmora {

class Image;

// Warns that giving up drops the bull's-eye rate back to the lowest.
class ArcheryPopupView : public Component {
 public:
  void SetVisible(bool visible);
  // Shows the drop if the view is visible, hides it, and calls back.
  void PlayAnim(Action<> then);

 private:
  Ref<Image> RateMark(int rate) const;
  void SetRateInfo();

  Ref<Image> _curRateSprite;
};

}  // namespace velmora
