#pragma once

#include <cstdint>
#include <string>

#include "framework/core/singleton.h"
#include "framework/utils/time_utils.h"

namespace velmora {

// OtherDay cools for the rest of the local day; LossTime until its interval has passed.
enum class CDType { OtherDay, LossTime };

// Cool-downs by key, kept in the profile. Popups and offers ask before they show.
class CoolingTimeManager : public Singleton<CoolingTimeManager> {
 public:
  using CDType = velmora::CDType;

  // `time` is a device stamp, usually TimeUtils::DeviceMilliseconds(); both are in milliseconds.
  void UpdateCoolTime(CDType type, const std::string& key, int64_t time, int64_t interval = 0);
  bool IsCooling(CDType type, const std::string& key) const;
  void RemoveCooling(CDType type, const std::string& key);
};

}  // namespace velmora
