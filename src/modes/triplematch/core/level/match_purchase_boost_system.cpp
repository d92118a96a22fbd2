/*
 * Sets the count of continues back to zero on each kEnter event, from Init until Release stops
 * listening.
 */
#include "modes/triplematch/core/level/match_purchase_boost_system.h"

#include "modes/triplematch/core/events.h"

namespace velmora {

void MatchPruchaseBoostSystemTM::Init() {
  _listening.Add(TMatchEvents::kEnter, [this](const BaseEvent& evt) { OnEnterEvt(evt); });
}

void MatchPruchaseBoostSystemTM::Release() { _listening.Clear(); }

}  // namespace velmora
