/*
 * Keeps the registry of live activities and feeds it from the server's list. RegisterActivity
 * fills a slot, InitImmediately lets each filled activity join the registry, and a request then
 * brings the list. OnList hands it to the triple-match activities and to ParseActivityServerData,
 * which applies changed entries, refreshes the activities and starts the missing downloads. Update
 * asks again at intervals while a home is on the screen. Entries are matched to activities by
 * type, while their files are tracked by the id of the run.
 */
#include "liveops/core/activities/activity_manager.h"

#include "app/scene_port.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/utils/string_utils.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/activity_runs.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// The names are the types that the activities return from Guid, and RegisterActivity fills the
// slot of that name.
Slots<ActivityEntityBase*> activities{"Activities",
                                      {
                                          "OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS",
                                          "OPS_EVENT_TYPE_ACTIVITY_BATTLE_CATPASS",
                                          "OPS_EVENT_TYPE_RANK",
                                          "OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK",
                                          "OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE",
                                          "OPS_EVENT_TYPE_ACTIVITY_BULLS_EYE",
                                          "OPS_EVENT_TYPE_ACTIVITY_GOLF_VS",
                                          "OPS_EVENT_TYPE_ACTIVITY_DIVING_CHALLENGE",
                                          "OPS_EVENT_TYPE_ACTIVITY_FLOWER_DUNGEON",
                                          "OPS_EVENT_TYPE_ACTIVITY_PARIS_DUNGEON",
                                          "OPS_EVENT_TYPE_COLLECTION_ROOM",
                                          "OPS_EVENT_TYPE_ACTIVITY_STREAK_BALLON",
                                          "OPS_EVENT_TYPE_ACTIVITY_STREAK_SEABED",
                                          "OPS_EVENT_TYPE_LEVEL_RUSH",
                                          "OPS_EVENT_TYPE_ACTIVITY_MUSHROOM",
                                          "OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE",
                                          "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
                                          "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE",
                                          "OPS_EVENT_TYPE_ENDLESS_TREASURE",
                                          "OPS_EVENT_TYPE_ENDLESS_SEA",
                                          "OPS_EVENT_TYPE_ENDLESS_MUSIC",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_GOLF_VS",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
                                          "SM_OPS_EVENT_TYPE_ACTIVITY_CIRCUSGIFT",
                                      }};

// The states in which a home is on the screen: the lobby of each mode, with the care game's windows over it.
bool AtAHome() {
  using enum StatusType;
  switch (sceneFlow->Current()) {
    case Home:
    case BackHome:
    case BackHomeFromSM:
    case BackHomeFromTM: return true;
    default: return false;
  }
}

}  // namespace

// Guid is pure virtual in the base class, so this must not be called from the base's constructor,
// before the class that defines it exists.
void RegisterActivity(ActivityEntityBase& activity) { activities.Fill(activity.Guid(), &activity); }

void ActivityManager::InitImmediately() {
  for (ActivityEntityBase* activity : activities.Filled()) activity->Init();
}

// Compares the Guid and not the object, so another object of the same type counts as registered.
bool ActivityManager::IsRegistered(const ActivityEntityBase* activity) const {
  return activity && _activityModules.contains(activity->Guid());
}

void ActivityManager::Register(ActivityEntityBase& activity) {
  // emplace leaves an existing entry alone, so the first activity of a type stays and the repeated
  // one is just logged.
  if (!_activityModules.emplace(activity.Guid(), &activity).second) {
    DebugUtil::LogError("register " + activity.Guid() + " to config hub repeated.");
  }
}

void ActivityManager::Unregister(const ActivityEntityBase& activity) {
  if (_activityModules.erase(activity.Guid()) == 0) {
    DebugUtil::LogError("unregister " + activity.Guid() + " from config hub cannot be found.");
  }
}

bool ActivityManager::IsLocalConfigValid(std::string_view timeout, int cdTime) {
  if (timeout.empty()) return false;
  // A negative age means that the device's clock was set back since the fetch, and the list then
  // counts as stale. With a cdTime of 600, a list fetched at 1000 holds until 1599 and is stale at
  // 1600.
  const int64_t age = Clock::UnixSeconds() - StringExtension::ToLong(timeout);
  return age >= 0 && age < cdTime;
}

void ActivityManager::RequestActivityInfosFromServer() {
  // A recent list is used again without a request. The activities here already took its entries
  // when it arrived, so they are just refreshed, while the triple-match ones are set up from it
  // again.
  if (_list && IsLocalConfigValid(_listFetchedTime, SeverActivityDataFetchCD)) {
    tripleMatchActivities->Init(*_list);
    UpdateActivityState();
    return;
  }
  SendListRequest();
}

void ActivityManager::Update() {
  if (_listAsked || !AtAHome()) return;
  // Nothing asked yet means no waiting. The interval runs from the last request and not from its
  // answer, so a failed one is not repeated at once.
  if (_listAskedAt && Clock::RealSeconds() - *_listAskedAt < kHomeRefreshSeconds) return;
  SendListRequest();
}

void ActivityManager::SendListRequest() {
  // One at a time: a second would only bring the same list.
  if (_listAsked) return;
  // Both marks are set before sending, so that an answer arriving during Send finds them in place
  // and its clearing of _listAsked is not overwritten.
  _listAsked = true;
  _listAskedAt = Clock::RealSeconds();
  proto::CGetResActivities request;
  request.set_platform(static_cast<proto::Platform>(DeviceHelper::GetPlatform()));
  request.set_version(StringExtension::ToLong(AssetConfigController::Instance().VersionCode));
  APIManager::Instance().Send<proto::SGetResActivities>(request, Bind(this, &ActivityManager::OnList),
                                                        Bind(this, &ActivityManager::OnListFailed));
}

void ActivityManager::OnListFailed(ErrorCode code, const std::string& text, const proto::SGetResActivities* reply) {
  // The earlier list and its fetch time stay as they are; clearing the mark lets a later request
  // through.
  _listAsked = false;
  DebugUtil::LogWarning("活动: 获取服务器活动配置出错 error code : {0}, string : {1}, message : {2}", EnumName(code),
                        text, reply ? reply->ShortDebugString() : "");
}

void ActivityManager::OnList(const proto::SGetResActivities& list) {
  // Cleared first, so that trouble while the list is being applied cannot block later requests.
  _listAsked = false;
  tripleMatchActivities->Init(list);
  ParseActivityServerData(list);
  // A copy, because the reply is only lent to this callback, while RequestActivityInfosFromServer
  // reads the list later. It is kept together with its time once it has been applied.
  _list = std::make_shared<proto::SGetResActivities>(list);
  _listFetchedTime = std::to_string(Clock::UnixSeconds());
}

void ActivityManager::ParseActivityServerData(const proto::SGetResActivities& list) {
  // Set before the entries are read, because UpdateActivityState and TryPullOtherRes below return
  // at once without it.
  _initedData = true;
  for (const proto::ResActivity& entry : list.activities()) {
    // Caught for each entry, so that one with unreadable settings does not keep those after it
    // from being applied.
    try {
      Apply(entry);
    } catch (const std::exception& error) {
      DebugUtil::LogError("the activity {0} cannot be set up: {1}", entry.activity_id(), error);
    }
  }
  // These steps need the whole list applied: by then the activities have their new times and the
  // resources know the files of each run.
  CheckActivityResState();
  UpdateActivityState();
  TryPullActivityRes();
  if (auto* game = StorageManager::FindStorage<StorageM3Game>()) ForgetOldActivityRuns(game->ActivityData());
}

void ActivityManager::Apply(const proto::ResActivity& entry) {
  // The values go in by position, so their order must match the fields of ActivityCheckData.
  const ActivityCheckData listed{entry.activity_id(), entry.start_time(), entry.end_time(), entry.reward_end_time(),
                                 entry.manual_end()};
  const auto known = _activityCheckDatas.find(entry.activity_type());
  // An entry with the same run, times and manual end as last time is skipped, which spares the
  // activity a new set-up with each refresh.
  if (known != _activityCheckDatas.end() && known->second == listed) return;

  if (ActivityEntityBase* activity = Find(entry.activity_type())) {
    activity->InitFromServerData({entry.activity_id(), entry.activity_type(), entry.start_time(), entry.end_time(),
                                  entry.reward_end_time(), entry.manual_end(), entry.config(),
                                  entry.activity_sub_type()});
    // Each run has ids of its own, and the one before is over.
    if (known != _activityCheckDatas.end() && known->second.ActivityId != entry.activity_id()) {
      // Reached only once the activity has taken the new run without throwing. The old id is still
      // readable here, because the record is not overwritten until the end.
      _resources.Forget(known->second.ActivityId);
    }
    // A run ended by hand is given no files to fetch, but it is still watched below.
    if (!entry.manual_end()) {
      _resources.SetFiles(entry.activity_id(), {entry.resource_path().begin(), entry.resource_path().end()});
    }
    _resources.Watch(entry.activity_id());
  }
  // Last, so that an entry which failed does not pass for unchanged the next time.
  _activityCheckDatas[entry.activity_type()] = listed;
}

void ActivityManager::UpdateActivityState() {
  if (!_initedData || _activityModules.empty()) return;
  for (ActivityEntityBase* activity : _activityModules.Values()) {
    // One whose config could not be read must not hold up the others.
    EngineErrors::Contain(activity->Guid(), [activity] { activity->UpdateActivityState(); });
  }
  // Announced after the loop, so that a screen which reacts sees the new state of each activity
  // and not a mixture.
  AnnounceChange();
}

void ActivityManager::AnnounceChange() {
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::ACTIVITY_CHANGE);
}

void ActivityManager::AnnounceFilesArrived() {
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::ACTIVITY_FILES_ARRIVED);
}

void ActivityManager::TryPullActivityRes() {
  _resources.DownloadMissing();
  TryPullOtherRes();
}

void ActivityManager::TryPullOtherRes() {
  if (!_initedData) return;
  for (ActivityEntityBase* activity : _activityModules.Values()) activity->CheckOrDownloadOtherRes();
}

bool ActivityManager::IsActivityResourcesDownloaded(const std::string& activityId) const {
  return _resources.IsActivityResourcesDownloaded(activityId);
}

// Goes to each registered activity, open or not, so an activity has to tell from shopId whether
// the purchase concerns it.
void ActivityManager::OnPurchased(int shopId) {
  for (ActivityEntityBase* activity : _activityModules.Values()) activity->OnPurchased(shopId);
}

void ActivityManager::PopEnergyActivity() {
  if (_energyPopActivitys.empty()) return;
  // The queue turns by one offer per call: with A, B and C waiting, A is shown and the order
  // becomes B, C, A. If A is no longer open it drops out, nothing is shown this time, and B is
  // next.
  ActivityEntityBase* offer = _energyPopActivitys.front();
  _energyPopActivitys.pop_front();
  if (!offer || !offer->IsActivityOpened()) return;
  offer->PopEnergyActivity();
  _energyPopActivitys.push_back(offer);
}

}  // namespace velmora
