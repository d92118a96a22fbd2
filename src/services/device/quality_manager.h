#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Decides, as it wakes, whether this is a weak phone, and sets the frame rate and the atlases' detail to suit.
class QualityManager : public Component {
 public:
  static bool IsLowPowerDevice() { return _isSDTexture; }
  void MatchQuality();

 protected:
  void Awake() override { MatchQuality(); }

 private:
  static inline bool _isSDTexture = false;
};

}  // namespace velmora
