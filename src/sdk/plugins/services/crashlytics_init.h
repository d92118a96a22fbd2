#pragma once

#include <string>

#include "engine/scene/component.h"
#include "platform/tracking/analytics_service.h"

namespace velmora::Nexlet {

// Starts the analytics service, tells it who the player is, and binds its push token to the player on the server.
class CrashlyticsInit : public Component {
 protected:
  void Start() override;

 private:
  void Update() override;
  void OnDependenciesChecked(DependencyStatus status);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& message);
  void OnDynamicLink(const std::string& link);
  void BindToken(const std::string& token);

  bool _userIdSet = false;
  // A push token waits to be bound.
  bool _tokenUpdated = false;
};

}  // namespace velmora::Nexlet
