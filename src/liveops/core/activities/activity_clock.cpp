/*
 * Measures activity moments against the server's clock, with each answer taken from a fresh
 * reading and nothing stored.
 */
#include "liveops/core/activities/activity_clock.h"

#include <algorithm>

#include "framework/utils/common_time.h"
#include "network/api_manager.h"
#include "ui/localization/duration_texts.h"

namespace velmora::ActivityClock {
namespace {

constexpr int64_t kDay = 24 * 60 * 60 * 1000;

}  // namespace

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

// The unsigned difference wraps once the moment has passed, and the cast makes it negative again
// for the clamp: 1000 against 1500 gives -500, so 0.
int64_t Until(uint64_t moment) { return std::max<int64_t>(static_cast<int64_t>(moment - Now()), 0); }

std::string UntilText(uint64_t moment) { return CommonUtils::FormatLongToTimeStr(Until(moment)); }

int DayNumber(uint64_t start, int64_t moment) {
  // Divided in 64 bits: a difference kept in 32 would turn negative after 24.8 days.
  const uint64_t until = moment > 0 ? static_cast<uint64_t>(moment) : Now();
  // Division truncates toward zero: 36 hours after the start gives 1, and 12 hours before it gives
  // 0.
  return static_cast<int>(static_cast<int64_t>(until - start) / kDay);
}

}  // namespace velmora::ActivityClock
