/*
 * Listens for the enter event from Init until Release, keeping the handler in a member so that
 * Release can name the same listener.
 */
#include "modes/triplematch/core/boosts/match_purchase_boost_system.h"

#include "modes/triplematch/core/events.h"

namespace velmora {

void MatchPruchaseBoostSystemTM::Init() {
  _onEnter = [this](const BaseEvent& evt) { OnEnterEvt(evt); };
  EventDispatcher::Instance().AddEventListener(TMatchEvents::kEnter, _onEnter);
}

void MatchPruchaseBoostSystemTM::Release() {
  EventDispatcher::Instance().RemoveEventListener(TMatchEvents::kEnter, _onEnter);
}

}  // namespace velmora
