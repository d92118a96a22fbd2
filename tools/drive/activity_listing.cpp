/*
 * Builds the server's list answer from plain listings and feeds it straight to the activity
 * manager, so activities open without a request. When a local server is given, the same answer is
 * scripted there too, and a later request for the list gets the same entries. WaitForListing and
 * RefreshActivities then drive the game until it has caught up.
 */
#include "drive/activity_listing.h"

#include "drive/driver.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "server/local_server.h"

namespace velmora {

void ListActivity(const ActivityListing& listing, LocalServer* server) { ListActivities({&listing, 1}, server); }

void ListActivities(std::span<const ActivityListing> listings, LocalServer* server) {
  proto::SGetResActivities list;
  for (const ActivityListing& listing : listings) {
    // Offsets may be negative: with `from` 1000, startsIn -500 and endsIn 2000 the entry runs from
    // 500 to 3000.
    const int64_t now = listing.from.value_or(APIManager::Instance().GetServerTime());
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(listing.id);
    entry.set_activity_type(listing.type);
    entry.set_start_time(now + listing.startsIn);
    entry.set_end_time(now + listing.endsIn);
    entry.set_reward_end_time(now + listing.rewardsEndIn);
    entry.set_config(listing.config);
    entry.set_activity_sub_type(listing.subType);
    for (const std::string& file : listing.resources) entry.add_resource_path(file);
  }
  ActivityManager::Instance().ParseActivityServerData(list);
  if (server) {
    constexpr int kEveryLaterRequest = 1 << 20;
    server->Expect("CGetResActivities",
                   {.reply = std::make_shared<proto::SGetResActivities>(list), .times = kEveryLaterRequest});
  }
}

void WaitForListing(Driver& game, ActivityEntityBase& activity, std::string_view what) {
  ActivityManager::Instance().RequestActivityInfosFromServer();
  // Both flags are needed: the server's entry taken up, and the activity's own setup done.
  game.WaitUntil(what, [&] { return activity.InitedFromServer() && activity.IsInited; });
}

void RefreshActivities(Driver& game) {
  ActivityManager::Instance().UpdateActivityState();
  ActivityManager::AnnounceChange();
  game.Step(2);
}

}  // namespace velmora
