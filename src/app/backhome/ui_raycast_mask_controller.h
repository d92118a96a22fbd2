#pragma once

#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// An empty window that swallows every touch while the screw lobby animates.
class UIRaycastMaskController : public UIWindowController {
 public:
  bool OnBack() override { return true; }

 private:
  void PrivateAwake() override { isPlayDefaultAudio = false; }
};

}  // namespace velmora::ScrewScripts
