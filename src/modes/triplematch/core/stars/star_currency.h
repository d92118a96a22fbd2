#pragma once

#include <memory>

#include "framework/core/singleton.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/model/rc_level_data.h"

namespace velmora {

enum class TMatchResultExecuteType { Star = 0, WeeklyChallenge = 1, Last = 2 };

// One result step of the lobby's chain after a level.
struct TMatchResultExecuteEvent : BaseEvent {
  static constexpr std::string_view kType = "TMatchResultExecute";
  TMatchResultExecuteEvent(std::shared_ptr<RcLevelData> levelData, TMatchResultExecuteType executeType)
      : BaseEvent(kType), ExecuteType(executeType), LevelData(std::move(levelData)) {}
  TMatchResultExecuteType ExecuteType;
  std::shared_ptr<RcLevelData> LevelData;
};

// The stars a won level earns by the share of its time left, credited at the chain's star step.
class TMatchStarCurrencyModel : public Singleton<TMatchStarCurrencyModel> {
 public:
  void Init();
  void Release();

  // By the global thresholds of time left, in percent; 1 when none matches.
  int GetStarCnt(float allTimes, float lastTimes) const;
  void OnTMatchResultExecute(const BaseEvent& evt);

 private:
  EventSubscriptions _listening;
};

}  // namespace velmora
