/*
 * Uses the clock and lightning boosts chosen before a level, shortly after the start event. Both
 * go through UseChosenBoost, which sends an ordinary item-use event, so payment and effect are
 * left to whoever handles that event.
 */
#include "modes/triplematch/core/boosts/match_level_boost_system.h"

#include "economy/items/item_model.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

// The choice is passed by value as it stood at the start of play, while the item id is read
// through the member pointer after the wait. itemId serves the unlimited check alone; the id sent
// is the one stored in the model.
Routine UseChosenBoost(bool chosen, int itemId, int RcModel::* boostId) {
  if (!chosen && !ItemModel::Instance().IsUnlimitedItem(itemId)) co_return;
  co_await RealSeconds(MatchLevelBoostSystemTM::kUseDelaySeconds);
  EventDispatcher::Instance().DispatchEvent(GameItemUseEvent(RcModel::Instance().*boostId));
}

}  // namespace

void MatchLevelBoostSystemTM::Init() {
  _listening.Add(TMatchEvents::kStart, [this](const BaseEvent& evt) { OnGameStartEvt(evt); });
}

void MatchLevelBoostSystemTM::Release() { _listening.Clear(); }

void MatchLevelBoostSystemTM::OnGameStartEvt(const BaseEvent&) {
  StartGlobalRoutine(UseLevelBoostClock());
  StartGlobalRoutine(UseLevelBoostLighting());
}

Routine MatchLevelBoostSystemTM::UseLevelBoostClock() {
  return UseChosenBoost(RcModel::StorageTMatch().LevelBoost().UseClock(), RcModel::kClock,
                        &RcModel::OuterBoostClockItemId);
}

Routine MatchLevelBoostSystemTM::UseLevelBoostLighting() {
  return UseChosenBoost(RcModel::StorageTMatch().LevelBoost().UseLighting(), RcModel::kLighting,
                        &RcModel::OuterBoostLightingItemId);
}

}  // namespace velmora
