#pragma once

#include "framework/core/sub_system_manager.h"

namespace velmora {

// Owns the subsystems, and runs the steps of hubs.h at their moments.
class MyGame {
 public:
  void Init();
  void Start() { _subSystemManager.Start(); }
  void Update();
  void OnApplicationPause(bool pauseStatus) { _subSystemManager.OnApplicationPause(pauseStatus); }
  void Release();

  // Binds the managers to the profile that has just been loaded.
  static void InitManager();

 private:
  void InitSubSystems();

  SubSystemManager _subSystemManager;
};

}  // namespace velmora
