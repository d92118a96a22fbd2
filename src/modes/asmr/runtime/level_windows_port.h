#pragma once

#include "engine/core/wiring.h"

namespace velmora::ASMR {

class ASMRLevel;

// The windows of a running care level, its HUD and its ending, which the mode's screens fill. What asks the HUD does
// nothing while it is not open.
struct AsmrLevelWindowsPort {
  virtual ~AsmrLevelWindowsPort() = default;
  virtual void OpenHud(ASMRLevel& level) {}
  // The step at that index has begun, with the level that far complete.
  virtual void GoToNextStep(int index, int complete) {}
  virtual void SetFinishLevel() {}
  // Shows or hides the progress bar, emptied.
  virtual void ShowProgressBar(bool show) {}
  virtual void ShowPinchHint(bool show) {}
  virtual void OnProgressChanged(float value) {}
  // Opens the ending's window and gives the seconds its opening plays; 0 when it did not open.
  virtual float OpenEnding() { return 0; }
  virtual void CloseEnding() {}
};
inline Port<AsmrLevelWindowsPort> asmrLevelWindows{"AsmrLevelWindows"};

}  // namespace velmora::ASMR
