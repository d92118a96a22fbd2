#pragma once

#include "framework/core/sub_system.h"

namespace velmora {

// Makes the profile's six root records and has the saved profile read into them.
class StorageSubSystem : public SubSystem, public IInitable {
 public:
  void Init() override;
  // The manager saves by itself.
  void Release() override {}
};

}  // namespace velmora
