/*
 * Gets offers open in a driven game in one of two ways. Either a clock is moved to the next moment
 * at which a repeating period has them open, or the clocks stay put and runs that are already open
 * are listed. The played level count is set before the activities update their state, so that the
 * update sees it.
 */
#include "drive/offers.h"

#include <string>
#include <vector>

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "liveops/core/activities/activity_manager.h"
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

int64_t NextHourOfPeriod(int64_t afterMs, int64_t periodHours, int64_t atHour) {
  // Whole division finds the start of the period that holds the moment. With periods of 288 hours
  // and hour 13, hour 300 gives 288 + 13 = 301. Hour 301 itself gives 589, as the result must lie
  // strictly after the moment given.
  const int64_t period = periodHours * kHour;
  const int64_t moment = afterMs / period * period + atHour * kHour;
  return moment > afterMs ? moment : moment + period;
}

int64_t EveryOfferOpenAfter(int64_t afterMs) { return NextHourOfPeriod(afterMs, kOfferPeriodHours, kOffersOpenAtHour); }

void SkipToHourOfWeek(Driver& game, int hourOfWeek) {
  const int64_t now = game.ServerMilliseconds();
  game.Skip(static_cast<double>(NextHourOfPeriod(now, 168, hourOfWeek) - now) / 1000);
}

void MeetEveryOffer(Driver& game) { game.Server().SetTime(EveryOfferOpenAfter(game.ServerMilliseconds())); }

void EnterWithEveryOffer(Driver& game) {
  // The server's clock has to move before the lobby is entered, as the lobby's listing depends on
  // it.
  MeetEveryOffer(game);
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  ActivityManager::Instance().UpdateActivityState();
  game.Wait(1.5);
}

void ListOffersOpen(std::span<const char* const> types, std::string_view idSuffix, LocalServer* server) {
  std::vector<ActivityListing> listings;
  for (const char* type : types)
    listings.push_back({.id = type + std::string(idSuffix),
                        .type = type,
                        .startsIn = -kHour,
                        .endsIn = 30 * kHour,
                        .rewardsEndIn = 31 * kHour});
  ListActivities(listings, server);
}

void ListEveryOffer(Driver& game) {
  // The offers open from the fourth level on.
  auto* levels = StorageManager::GetStorage<StorageM3Game>();
  // Only raises the count: a player with 25 levels keeps them.
  if (levels->PlayedLevelCount() < 10) levels->SetPlayedLevelCount(10);
  ListOffersOpen(kOffers, "_gallery", game.HasServer() ? &game.Server() : nullptr);
  game.Step(2);
  for (const char* type : kOffers) {
    // A type with no activity in the game is passed over.
    if (ActivityEntityBase* offer = ActivityManager::Instance().Find(type)) offer->UpdateActivityState();
  }
}

}  // namespace velmora
