#pragma once

#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

// The continues taken in the level being played, paid or watched for. The continue windows price the next one by it
// and add one after each; the level's retry and win reports carry it.
class MatchPruchaseBoostSystemTM : public GlobalSystemTM<MatchPruchaseBoostSystemTM>, public IInitable {
 public:
  void Init() override;
  void Release() override;

  void OnEnterEvt(const BaseEvent& evt) { RetainPurchaseCntInSingleLevel = 0; }

  // 0 before the first level is built.
  static int KeptInLevel() { return HasInstance() ? Instance().RetainPurchaseCntInSingleLevel : 0; }

  int RetainPurchaseCntInSingleLevel = 0;

 private:
  EventSubscriptions _listening;
};

}  // namespace velmora
