#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace velmora {

// A widget that counts down by the time passed, looking once a second: the game's running time, which a device clock
// set back or forward does not move.
class UICDTimerBase : public Component {
 public:
  // Only while the node is active.
  void StartTimer();
  void StopTimer() { StopRoutine(_ticking); }

  // "5:03", without the hours; "1:05:03"; and "3s", without the minutes.
  std::string LeftTimeToString() const;
  std::string LeftTimeToStringHHMMMM() const;
  std::string LeftTimeToStringMM() const;

  int64_t totalTimeMillSec = 60;

 protected:
  virtual void OnTimerInit() {}
  // Before the tick's time is taken off.
  virtual void OnTimerUpdate() {}
  virtual void OnTimerFinished() {}
  virtual void OnTimerRestart() {}

 private:
  Routine Tick();

  RoutineHandle _ticking;
  int64_t _lastRefreshTimeMillSec = 0;
};

enum class M3StarChestState { Normal, CD };

// The gift at the top of a level, which is either ready or cooling down.
class UIGameMainStarChest : public UICDTimerBase {
 public:
  static constexpr auto ANI_GIFT_CAN_GET = "GiftCanGet";
  static constexpr auto ANI_GIFT_CD = "Gift";

  void Init() { OnTimerInit(); }
  void Refresh() { OnTimerInit(); }
  void ChangeState(M3StarChestState state);

 protected:
  void Awake() override;
  void OnTimerUpdate() override { UpdateTimerText(); }
  void OnTimerFinished() override;

 private:
  void OnBtnAD();
  void UpdateTimerText();

  M3StarChestState _chestState = M3StarChestState::Normal;
};

}  // namespace velmora
