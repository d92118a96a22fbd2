#pragma once

#include <memory>

#include "configs/core/table.h"
#include "engine/core/wiring.h"
#include "modes/asmr/configs/asmr_rows.h"

namespace velmora::ASMR {

class ASMRLevel;

// The way into a care level and out of it, which stands on the model: the level itself and the loading window that
// leads to it and home again. The mode fills it; inert until then.
struct AsmrPlayPort {
  virtual ~AsmrPlayPort() = default;
  // The level of the row, running; null when it cannot run, and released then.
  virtual std::shared_ptr<ASMRLevel> MakeLevel(RowPtr<Level> row, int mapId) { return nullptr; }
  // Reports the level's exit and releases it.
  virtual void EndLevel(ASMRLevel& level) {}
  // The loading window, into the level of the row or back home.
  virtual void OpenEntering(RowPtr<Level> row) {}
  virtual void OpenLeaving() {}
};
inline Port<AsmrPlayPort> asmrPlay{"AsmrPlay"};

}  // namespace velmora::ASMR
