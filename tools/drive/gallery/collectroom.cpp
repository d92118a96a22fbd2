#include "app/guide/guide_sub_system.h"
#include "drive/decorating.h"
#include "drive/gallery/exhibits.h"
#include "home/rooms/room_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

// The room's pieces that cost tokens.
constexpr int kPieces = 8;

// The room listed as a run of twelve days ending `hoursLeft` from now, with a day of rewards after it, for a player of
// 40 levels, with all but `leftOver` of its pieces bought.
ActivityCollectRoomManager& Listed(int leftOver = kPieces, int64_t hoursLeft = 240) {
  ActivityCollectRoomManager& room = ActivityCollectRoomManager::Instance();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id(room.Guid() + "_gallery");
  entry.set_activity_type(room.Guid());
  const int64_t end = now + hoursLeft * kHour;
  entry.set_start_time(end - 288 * kHour);
  entry.set_end_time(end);
  entry.set_reward_end_time(end + 24 * kHour);
  entry.set_config(R"({"activitypublicconfig": [{"Id": 1}]})");
  ActivityManager::Instance().ParseActivityServerData(list);
  room.UpdateActivityState();
  Furnish(room.GetCurRoomId(), leftOver);
  return room;
}

void Open(std::string_view path, const Args& args = {}) { UIManager::Instance().OpenWindow(path, false, args); }

// Into the lent room, as a player who has come to play its levels.
void EnterLentRoom(Driver& game, ActivityCollectRoomManager& listed) {
  const int room = listed.GetCurRoomId();
  RoomManager::Instance().EnterRoom(room, true);
  game.WaitUntil("the lent room", [room] {
    return RoomManager::Instance().IsRoomReady() && RoomManager::Instance().CurRoomId() == room;
  });
}

}  // namespace

void AddCollectRoomExhibits(Gallery& gallery) {
  gallery.AddAlone("collectroom-UIPopupCollectionRoomMainUI", [](Driver& game) {
    ActivityCollectRoomManager& room = Listed(6);
    room.CollectRoomData().SetIsPopupHelp(true);
    room.CollectRoomData().ClaimedData().Set(1, true);
    GuideSubSystem::Instance().SetGuideFinish(GuideTrigger::CollectRoomStart);
    Open(ActivityCollectRoomManager::MainUI);
    game.Wait(1);
  });
  gallery.AddAlone("collectroom-UIPopupCollectionRoomMainUI-due", [](Driver& game) {
    Listed(4).CollectRoomData().SetIsPopupHelp(true);
    GuideSubSystem::Instance().SetGuideFinish(GuideTrigger::CollectRoomStart);
    Open(ActivityCollectRoomManager::MainUI);
    game.Wait(1);
  });
  // Past its end, furnished whole and every chest paid.
  gallery.AddAlone("collectroom-UIPopupCollectionRoomMainUI-ended", [](Driver& game) {
    ActivityCollectRoomManager& room = Listed(0, -12);
    room.CollectRoomData().SetIsPopupHelp(true);
    for (const int chest : room.GetCurRoomChestsCfg()) room.CollectRoomData().ClaimedData().Set(chest, true);
    GuideSubSystem::Instance().SetGuideFinish(GuideTrigger::CollectRoomStart);
    Open(ActivityCollectRoomManager::MainUI);
    game.Wait(1);
  });
  gallery.AddAlone("collectroom-UICollectionRoomHelp", [](Driver&) {
    Listed();
    Open(ActivityCollectRoomManager::HelpUI);
  });
  // A loss in the lent room.
  gallery.AddAlone("collectroom-UICollectionFailed", [](Driver& game) {
    EnterLentRoom(game, Listed());
    Open(ActivityCollectRoomManager::FailUI, {QuitEnum::FailedQuit});
  });
  // The list of rooms reached from the lent room: it opens on the events' tab, where the room's card shows its
  // picture under its name and the time that it is lent for.
  gallery.AddAlone("collectroom-UIChooseRoom", [](Driver& game) {
    EnterLentRoom(game, Listed(6));
    Open(UINameConst::UIChooseRoom);
    game.Wait(1);
  });
  const std::pair<const char*, ComingSoonEnum> kinds[] = {{"soon", ComingSoonEnum::ArriveMaxLevel},
                                                          {"end", ComingSoonEnum::ActivityEnd},
                                                          {"finished", ComingSoonEnum::FinishRoom}};
  for (const auto& [name, kind] : kinds) {
    gallery.AddAlone(fmt::format("collectroom-UIPopupCollectionComingSoon-{}", name), [kind](Driver&) {
      Listed();
      Open(UINameConst::UIPopupCollectionComingSoon, {kind});
    });
  }
  gallery.AddAlone("collectroom-UIPopupNoCollection", [](Driver&) {
    Listed();
    Open(UINameConst::UIPopupNoCollection);
  });
}

}  // namespace velmora
