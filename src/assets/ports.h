#pragma once

#include "engine/core/wiring.h"

// What the bundles need from the layers above them.
namespace velmora {

struct AssetsNoticePort {
  virtual ~AssetsNoticePort() = default;

  // Tells the player that some content cannot be fetched now.
  virtual void TellDownloadFailed() {}
};
inline Port<AssetsNoticePort> assetsNotice{"AssetsNotice"};

}  // namespace velmora
