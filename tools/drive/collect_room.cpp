/*
 * Brings a scripted player to the collection room's entry in the lobby. LentRoom goes the whole
 * way from before the lobby, while SeeTheLentRoom starts inside it and marks the help and popup as
 * seen. Both rely on OpenCollectRoom to make the activity ready.
 */
#include "drive/collect_room.h"

#include "drive/activity_listing.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/offers.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "server/local_server.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {

// Needs a run with a server: Server() throws a DriveError otherwise.
void MeetCollectRoom(Driver& game) {
  game.Server().SetTime(NextHourOfPeriod(Clock::UnixMilliseconds(), kCollectRoomPeriodHours, kCollectRoomOpenAtHour));
}

ActivityCollectRoomManager& OpenCollectRoom(Driver& game) {
  auto* levels = StorageManager::GetStorage<StorageM3Game>();
  // Only ever raises the count: 12 becomes 40, while 55 stays.
  if (levels->PlayedLevelCount() < 40) levels->SetPlayedLevelCount(40);
  ActivityCollectRoomManager& room = ActivityCollectRoomManager::Instance();
  WaitForListing(game, room, "the room is listed");
  RefreshActivities(game);
  // Checked before the button is awaited, so that a closed room fails with its own reason.
  if (!room.IsEnable()) throw DriveError("the collection room is not open");
  game.WaitFor("UICollectionRoomButton");
  return room;
}

ActivityCollectRoomManager& LentRoom(Driver& game) {
  DriveAds::WatchAllUnseen(game);
  MeetCollectRoom(game);
  game.EnterLobby();
  return SeeTheLentRoom(game);
}

ActivityCollectRoomManager& SeeTheLentRoom(Driver& game) {
  ActivityCollectRoomManager& room = OpenCollectRoom(game);
  room.CollectRoomData().SetIsPopupHelp(true);
  room.CollectRoomData().SetIsFirstPopuped(true);
  room.CollectRoomData().SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  return room;
}

}  // namespace velmora
