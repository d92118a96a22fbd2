#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/manager.h"

namespace velmora {

// One entry of a tab of debug buttons.
struct DebugTabEntry {
  std::string TitleStr;
  std::function<void(int, int)> ClickCallBack;
};

// A tab of debug buttons.
struct DebugTabCfg {
  std::string TitleStr;
  std::vector<DebugTabEntry> Cfg;
  int Idx = 0;
  std::string tabName;
};

// The switches that every debug overlay reads. They live for the run; only the frame-rate button keeps its own
// preference.
class DebugModel : public Manager<DebugModel> {
 public:
  // The overlays stay hidden or inert.
  bool CloseDebug = false;
  std::vector<DebugTabCfg> Cfg;
  // The id lines under the frame rate are hidden.
  bool CloseFPS = true;
  std::string TabName = "all";

  // Wipes the saved game but keeps the player's id. Nothing calls it.
  static void ResetStorage(const std::string& key);
};

}  // namespace velmora
