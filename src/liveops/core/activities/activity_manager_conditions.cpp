#include <algorithm>

#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "liveops/core/activities/activity_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

enum class OpenType { LeastLevel = 1, LeastAge = 3, MostAge = 4, MostLevel = 5 };

uint64_t SecondsSinceInstall() {
  const auto installed = static_cast<int64_t>(StorageManager::GetStorage<StorageCommon>()->InstalledAt());
  // The installation is dated by the server, and the device's clock may be behind it.
  return std::max<int64_t>(Clock::UnixMilliseconds() - installed, 0) / 1000;
}

// Null when the condition is met.
const char* Complaint(OpenType type, int parameter, int level) {
  // A negative one becomes an age that nobody reaches.
  const auto age = static_cast<uint64_t>(parameter);
  switch (type) {
    case OpenType::LeastLevel: return level >= parameter ? nullptr : "不满足开启条件: 未满足最大关卡";
    case OpenType::LeastAge: return SecondsSinceInstall() >= age ? nullptr : "不满足开启条件: 不满足最大注册时间";
    case OpenType::MostAge: return SecondsSinceInstall() <= age ? nullptr : "不满足开启条件: 不满足最小注册时间";
    case OpenType::MostLevel: return level <= parameter ? nullptr : "不满足开启条件: 小于某一关卡";
  }
  return nullptr;
}

// A type without a parameter is no condition.
bool MeetsAll(const std::vector<int>& types, const std::vector<int>& parameters, int level, const std::string& logStr,
              bool log) {
  std::string complaints;
  for (size_t i = 0; i < std::min(types.size(), parameters.size()); ++i) {
    if (const char* complaint = Complaint(OpenType{types[i]}, parameters[i], level)) complaints += complaint;
  }
  if (log && !complaints.empty()) DebugUtil::Log(logStr + complaints);
  return complaints.empty();
}

}  // namespace

bool ActivityManager::CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                                    const std::string& logStr, bool log) {
  return MeetsAll(openType, openTypeParam, StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount(), logStr,
                  log);
}

bool ActivityManager::CheckOpenType(std::string_view openType, std::string_view openTypeParam,
                                    const std::string& logStr) {
  if (openType.empty() || openTypeParam.empty()) return true;
  return CheckOpenType(StringUtils::StringToIntList(openType), StringUtils::StringToIntList(openTypeParam), logStr);
}

bool ActivityManager::SMCheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                                      const std::string& logStr, bool log) {
  return MeetsAll(openType, openTypeParam, StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(), logStr, log);
}

}  // namespace velmora
