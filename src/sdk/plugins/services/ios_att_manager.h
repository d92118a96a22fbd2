#pragma once

#include <string>

#include "framework/core/manager.h"

namespace velmora {

enum class NeedTrackingType { NONE, NEED, ALREADY };

// The system's prompt for leave to track the player, on a platform that has one.
class iOSATTManager : public Manager<iOSATTManager> {
 public:
  static constexpr char KEY_ATT_REQUEST_ALREADY[] = "ATTREQUESTALREADY";
  static constexpr char KEY_ATT_FORBID[] = "ATTFORBIDKeyVersion2";
  static constexpr char KEY_ATT_STATE_VALUE[] = "ATTSTATEVALUE";

  METHODS(iOSATTManager, OnATTAccepted, OnATTRefused);

  // Shows the prompt if it is needed and not forbidden.
  void AutoTracking();
  NeedTrackingType GetNeedTrackingAuthorizationType() const;
  // 1 forbids.
  void SetForbidAutoModeState(int state);
  // Fetches the resource server's state value into the preferences.
  void RequestATTState();

  void OnATTAccepted();
  void OnATTRefused();
};

}  // namespace velmora
