/*
 * Decides whether the player meets an activity's open conditions. The public checks differ in the
 * form of their lists and in the storage record that gives the level; all of them end in MeetsAll,
 * which runs the table above through CheckOpenTypes. Types and parameters are paired by position,
 * and one failed pair fails the whole check.
 */
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/open_types.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// The activities' own open types: 1 and 5 the least and the most levels played, 3 and 4 the least and the most seconds
// since the installation.
constexpr OpenTypeRule kActivityRules[] = {
    {1, [](int p, const OpenTypeFacts& f) { return f.level >= p; }, OpenTypeReason::kLevelTooLow},
    // A negative age is one that nobody reaches.
    {3, [](int p, const OpenTypeFacts& f) { return f.secondsSinceInstall >= static_cast<uint64_t>(p); },
     OpenTypeReason::kTooYoung},
    {4, [](int p, const OpenTypeFacts& f) { return f.secondsSinceInstall <= static_cast<uint64_t>(p); },
     OpenTypeReason::kTooOld},
    {5, [](int p, const OpenTypeFacts& f) { return f.level <= p; }, OpenTypeReason::kLevelTooHigh},
};
// A type without a parameter is no condition.
constexpr OpenTypeTable kActivityTable{kActivityRules, /*missingParameterFails=*/false};

// With types {1, 5} and parameters {20, 50}, levels 20 to 50 pass, both ends included, and 51
// fails by the rule of type 5. An empty list of types passes.
bool MeetsAll(const std::vector<int>& types, const std::vector<int>& parameters, int level, const std::string& logStr,
              bool log) {
  std::string complaints;
  // The facts are taken anew at each call, so types 3 and 4 can change their answer as time
  // passes.
  const bool met = CheckOpenTypes(kActivityTable, types, parameters, OpenTypeFacts::Current(level), &complaints);
  if (log && !complaints.empty()) DebugUtil::Log(logStr + complaints);
  return met;
}

}  // namespace

bool ActivityManager::CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                                    const std::string& logStr, bool log) {
  return MeetsAll(openType, openTypeParam, StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount(), logStr,
                  log);
}

bool ActivityManager::CheckOpenType(std::string_view openType, std::string_view openTypeParam,
                                    const std::string& logStr) {
  // Tested before the parsing, so a row that lacks either text passes without the level being
  // read.
  if (openType.empty() || openTypeParam.empty()) return true;
  return CheckOpenType(StringUtils::StringToIntList(openType), StringUtils::StringToIntList(openTypeParam), logStr);
}

bool ActivityManager::SMCheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                                      const std::string& logStr, bool log) {
  // Only the level differs from CheckOpenType: types 3 and 4 read the same installation time.
  return MeetsAll(openType, openTypeParam, StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(), logStr, log);
}

}  // namespace velmora
