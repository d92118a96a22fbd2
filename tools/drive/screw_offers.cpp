#include "drive/screw_offers.h"

#include <string>

#include "drive/driver.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr const char* kScrewOffers[] = {ScrewScripts::SMActivityTypes::SandyTreasure,
                                        ScrewScripts::SMActivityTypes::ThreeGiftPack,
                                        ScrewScripts::SMActivityTypes::CircusGift};

}  // namespace

void ListScrewOffers(Driver& game, int passed) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(passed);
  proto::SGetResActivities list;
  const int64_t now = APIManager::Instance().GetServerTime();
  for (const char* type : kScrewOffers) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(std::string(type) + "_drive");
    entry.set_activity_type(type);
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + 30 * kHour);
    entry.set_reward_end_time(now + 31 * kHour);
  }
  ActivityManager& activities = ActivityManager::Instance();
  // Each is set up for this run, as at a start that lists only it.
  for (const char* type : kScrewOffers) {
    if (ActivityEntityBase* activity = activities.Find(type)) activity->IsInited = false;
  }
  activities.ParseActivityServerData(list);
  game.Step(2);
  activities.UpdateActivityState();
  game.Step(2);
}

}  // namespace velmora
