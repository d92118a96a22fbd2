#pragma once

#include "framework/core/singleton.h"

namespace velmora {

enum class RedPointType { Theme, Room };

// Says whether a badge is due, from the flags that features raise and clear in the profile.
class RedPointManager : public Singleton<RedPointManager> {
 public:
  bool IsRedPoint(RedPointType type) const;
};

}  // namespace velmora
