#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/tmatch_config.h"

namespace velmora {

// One attempt at a level: what the HUD, the result windows and the lobby read. Its fields stay readable after
// Release, until the next level replaces the record.
struct RcLevelData {
  // Uses of each boost item in the level.
  std::map<int, int> BoostUseInfo;
  // The main level's stored fail count when the level started (the attempts before this one).
  int failCnt = 0;
  // The end of the level is being settled; later end events are ignored.
  bool isSettlement = false;
  // Seconds left on the level clock.
  float LastTimes = 0;
  std::optional<Rc::LayoutRc> LayoutTMCfg;
  int level = 0;
  // Items of each kind taken into the bar, net of those the broom sent back.
  std::map<int, int> tripleItems;
  bool win = false;

  RcLevelData() = default;
  RcLevelData(const RcLevelData& other);
  RcLevelData& operator=(const RcLevelData&) = delete;
  ~RcLevelData();

  // Starts counting triples and boost uses.
  void Init();
  void Release();

  // The record the win window stores as "RcLevelResultData"; absent values are left out.
  std::string ToJson() const;
  // Null for text that is not such a record.
  static std::shared_ptr<RcLevelData> FromJson(std::string_view text);

  // The boosts of BoostUseInfo in the order of their first use in the level.
  const std::vector<int>& BoostUseOrder() const { return _boostUseOrder; }

  FIELDS(RcLevelData, BoostUseInfo, failCnt, isSettlement, LastTimes, LayoutTMCfg, level, tripleItems, win);

 private:
  std::vector<int> _boostUseOrder;
  EventSubscriptions _listening;
};

}  // namespace velmora
