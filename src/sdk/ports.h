#pragma once

#include "engine/core/wiring.h"

// What the ads need from the features above them.
namespace velmora {

struct AdsScrewModePort {
  virtual ~AdsScrewModePort() = default;

  // Counted from 1.
  virtual int GetCurLevel() const { return 1; }
  // The levels to pass before the mode shows a banner.
  virtual int BannerUnlockLevel() const { return 1; }
};
inline Port<AdsScrewModePort> adsScrewMode{"AdsScrewMode"};

}  // namespace velmora
