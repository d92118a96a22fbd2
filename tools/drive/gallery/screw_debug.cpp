#include "drive/gallery/exhibits.h"

// Only a tester's build has the screw debug panel.
#ifdef VELMORA_DEV
#include "debug/screw/screw_debug_windows.h"

namespace velmora {

void AddScrewDebugExhibits(Gallery& gallery) {
  gallery.Add("screw-DebugUi", [](Driver&) { ScrewScripts::DebugUiController::Open(); });
}

}  // namespace velmora

#else

namespace velmora {

void AddScrewDebugExhibits(Gallery&) {}

}  // namespace velmora

#endif
