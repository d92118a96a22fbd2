#pragma once

#include "framework/core/manager.h"

namespace velmora {

// Asks for leave to track the player where the system has such a prompt, and reports the answer.
class IDFAManager : public Manager<IDFAManager> {
 public:
  METHODS(IDFAManager, OnATTAccepted, OnATTRefused);

  // The prompt came with iOS 14.5.
  bool isVersionSucc() const;
  void RequestIDFA();

  // The platform calls these by name.
  void OnATTAccepted();
  void OnATTRefused();
};

}  // namespace velmora
