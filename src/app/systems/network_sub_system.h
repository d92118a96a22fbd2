#pragma once

#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Whether this run has the network. After an offline start it makes one attempt to go online, when a connection shows.
class NetworkSubSystem : public GlobalSystem<NetworkSubSystem>, public IInitable {
 public:
  bool UseNetwork() const { return _useNetwork; }
  void Init() override;
  void Release() override { _polling.Stop(); }

 private:
  Routine AwaitNetwork();
  void OnVersionFileLoaded(bool success);

  bool _useNetwork = false;
  RoutineHandle _polling;
};

}  // namespace velmora
