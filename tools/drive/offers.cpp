#include "drive/offers.h"

#include "drive/driver.h"
#include "engine/timing/clock.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "server/local_server.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr const char* kOffers[] = {"OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
                                   "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE", "OPS_EVENT_TYPE_ENDLESS_SEA",
                                   "OPS_EVENT_TYPE_ENDLESS_MUSIC", "OPS_EVENT_TYPE_ENDLESS_TREASURE"};

}  // namespace

int64_t EveryOfferOpenAfter(int64_t afterMs) {
  const int64_t period = kOfferPeriodHours * kHour;
  const int64_t moment = afterMs / period * period + kOffersOpenAtHour * kHour;
  return moment > afterMs ? moment : moment + period;
}

void MeetEveryOffer(Driver& game) { game.Server().SetTime(EveryOfferOpenAfter(Clock::UnixMilliseconds())); }

void ListEveryOffer(Driver& game) {
  // The offers open from the fourth level on.
  auto* levels = StorageManager::GetStorage<StorageM3Game>();
  if (levels->PlayedLevelCount() < 10) levels->SetPlayedLevelCount(10);
  proto::SGetResActivities list;
  const int64_t now = APIManager::Instance().GetServerTime();
  for (const char* type : kOffers) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(std::string(type) + "_gallery");
    entry.set_activity_type(type);
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + 30 * kHour);
    entry.set_reward_end_time(now + 31 * kHour);
  }
  ActivityManager& activities = ActivityManager::Instance();
  activities.ParseActivityServerData(list);
  game.Step(2);
  for (const char* type : kOffers) {
    if (ActivityEntityBase* offer = activities.Find(type)) offer->UpdateActivityState();
  }
}

}  // namespace velmora
