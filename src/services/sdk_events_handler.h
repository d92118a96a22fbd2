#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/events/sdk_events.h"

namespace velmora {

// The game's answer to the service layer's events: dialogs, scene changes and requests. The app's entry node carries
// it.
class SDKEventsHandler : public Component {
 protected:
  void Awake() override;
  void OnDestroy() override { _unsubscribe.Invoke(); }

 private:
  template <class Event>
  void Listen(std::type_identity_t<Action<const Event&>> reaction);

  Multicast<> _unsubscribe;
};

}  // namespace velmora
