/*
 * Binds the activities that the server lists to their models and downloads the files they need.
 * Init registers the models, takes over the schedule's proxy and hands the list to
 * ParseActivityServerDataTM, which binds each accepted entry, notes its run and records its files.
 * Those records feed a waiting queue, from which TryPullActivityRes starts pulls as routines;
 * FinishPull frees a pull's place, tells the model and starts the next. Empty marker files on disk
 * show which bundles are present, and a flag per activity caches the answer. Models and proxy must
 * be in place before a list is parsed.
 */
#include "modes/triplematch/activities/framework/activity_registry.h"

#include <fmt/format.h>

#include <filesystem>

#include "assets/downloads/download_manager.h"
#include "assets/version/version_manager.h"
#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/settings/file_path_tools.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/activity_runs.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora::Activity {
namespace {

// Downloaded bundles are marked "a/b.dy.TAG"; the server may end a name in any dot and two characters.
constexpr std::string_view kMarkerExtension = ".dy";

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

// What makes an entry of the list another run of its type than the one bound.
std::string RunKey(const proto::ResActivity& activity) {
  // With id 7, times 100, 200 and 250, no manual end and no user data this gives
  // "7|100|200|250|false|"; an end moved to 220 gives another key, and the entry is bound again.
  // Config, sub type and resource paths are left out, so an entry that differs in these alone
  // counts as the same run.
  return fmt::format("{}|{}|{}|{}|{}|{}", activity.activity_id(), activity.start_time(), activity.end_time(),
                     activity.reward_end_time(), activity.manual_end(), activity.user_data());
}

// Empty for a name that cannot be a file of the download folder.
std::string MarkerPath(const std::string& fileNameWithMd5) {
  const std::string marker = FilePathTools::ActivityFileMarker(fileNameWithMd5, kMarkerExtension, true);
  return marker.empty() ? marker : FilePathTools::GetBundleLoadPath(marker);
}

}  // namespace

StorageActivity& Configure::GetData() { return StorageManager::GetStorage<StorageM3Game>()->ActivityData(); }

std::string GuidOf(const proto::ResActivity& activity) {
  return activity.activity_mode() == proto::CUSTOM_MODE ? activity.user_data() : activity.activity_id();
}

// ---- Files.

bool ResHotUpdate::IsFileNeedDownload(const std::string& fileNameWithMd5) {
  const std::string marker = MarkerPath(fileNameWithMd5);
  if (marker.empty()) {
    DebugUtil::LogError("{0} is no name of a file of the download folder", fileNameWithMd5);
    return true;
  }
  std::error_code unreadable;
  // The error_code overload does not throw on a file system error: it returns false, so a marker
  // that cannot be looked up counts as missing and its file is fetched.
  return !std::filesystem::exists(marker, unreadable);
}

// Marks a fetched file as present. If the marker cannot be written, the error is logged and the
// file still counts as missing at the next check.
void ResHotUpdate::DownLoadPost(const std::string& fileNameWithMd5) {
  const std::string marker = MarkerPath(fileNameWithMd5);
  std::error_code unreadable;
  if (marker.empty() || std::filesystem::exists(marker, unreadable)) return;
  try {
    Files::Write(marker, "");
  } catch (const FileError& error) {
    DebugUtil::LogError(error);
    return;
  }
  DebugUtil::Log("ActivityResHotUpdate DownLoadPost : {0}", marker);
}

bool ResHotUpdate::IsActivityDownloadAllRes(const std::string& activityId) {
  // The cached answer serves only the log: a warning is written when an activity that counted as
  // complete no longer does, not while its files are still on their way.
  const bool was = _activityResDownloadedDict.ValueOr(activityId);
  const ActivityDownInfo* info = _activityResDict.Find(activityId);
  if (!info) {
    if (was) DebugUtil::LogError("活动资源变更警告: 活动已关闭或结束" + activityId);
    return false;
  }
  // The first missing file decides. An activity with no files of its own and no further ones
  // counts as complete.
  for (const std::string& name : info->ActivityRes) {
    if (!IsFileNeedDownload(name)) continue;
    if (was) DebugUtil::LogError("活动资源变更警告: 发现活动资源发生变更," + activityId);
    return false;
  }
  if (OtherResOf(*info).empty()) return true;
  // Further files are fetched, but whether they are there is not kept.
  if (was) DebugUtil::LogError("活动资源变更警告: 发现活动资源发生变更," + activityId);
  return false;
}

// Looks at the disk again and stores the result. With an id it touches only a flag that already
// exists, so AddDownloadRes has to create the flag first; with null it refreshes every recorded
// activity.
void ResHotUpdate::CheckActivityResState(const std::string* activityId) {
  if (activityId) {
    if (_activityResDownloadedDict.contains(*activityId)) {
      _activityResDownloadedDict[*activityId] = IsActivityDownloadAllRes(*activityId);
    }
    return;
  }
  for (const std::string& id : _activityResDownloadedDict.Keys()) {
    _activityResDownloadedDict[id] = IsActivityDownloadAllRes(id);
  }
}

// Reads only the cached flag, without touching the disk, so it is as fresh as the last
// CheckActivityResState.
bool ResHotUpdate::IsActivityResourcesDownloaded(const std::string& activityId) const {
  return !activityId.empty() && _activityResDownloadedDict.ValueOr(activityId);
}

// ---- The registry.

void Model::Init(std::unique_ptr<ProxyBase> customProxy, const proto::SGetResActivities* list) {
  // Release clears _isInit, so the call goes on to a full set-up instead of ending in the branch
  // for later lists.
  if (_profileReplaced) Release();
  if (_isInit) {
    // In a later call the proxy passed in is dropped and the one from the set-up stays in use.
    if (list) TakeUpChangedRuns(*list);
    return;
  }
  _isInit = true;
  EventManager::Instance().Subscribe<ProfileReplacedEvent>(this);
  // Must come before the list is parsed, since entries whose type is not registered are skipped.
  // The proxy must be set by then too: models fetch it through CustomProxy while they are bound.
  RegisterActivity();
  _customProxy = std::move(customProxy);
  if (_customProxy) _customProxy->Init();
  // A null list binds nothing, yet the set-up counts as done; with _boundRuns still empty, the
  // next list passes all its entries on through TakeUpChangedRuns.
  RequestActivityInfosFromServer(list);
  DebugUtil::Log("the 3D mode's activities start");
  // Init runs after the binding, so a model can already read its entity there. The loop goes over
  // a copy, which stays valid even if a model's Init registers another.
  const std::vector<IEntity*> registered = _activities.Values();
  for (IEntity* model : registered) model->Init();
}

void Model::Release() {
  _profileReplaced = false;
  if (!_isInit) return;
  _isInit = false;
  // Models let go of their entities while the proxy still exists; it is disposed of and destroyed
  // only afterwards.
  for (IEntity* model : _activities.Values()) {
    model->Dispose();
    Unregister(*model);
  }
  _activities.clear();
  _testActivityDic.clear();
  _boundRuns.clear();
  if (_customProxy) _customProxy->Dispose();
  _customProxy.reset();
}

// Until the next list the run goes on, on the taken profile's records: the windows still open close with the way back
// to the login.
void Model::OnNotify(const ProfileReplacedEvent& /*event*/) {
  // Set only while a run is set up. Without one there are no bindings to drop, and the next Init
  // starts on the new records anyway.
  _profileReplaced = _isInit;
  if (_isInit && _customProxy) _customProxy->FollowTakenProfile();
}

void Model::RegisterActivity() {
  models.ForEachFilled([this](IEntity& (*model)()) { Register(model()); });
}

// The first model of a type stays: emplace does not overwrite, so a second one of the same type is
// only logged.
void Model::Register(IEntity& activity) {
  if (!_activities.emplace(activity.ActivityType(), &activity).second) {
    DebugUtil::LogError("register " + activity.ActivityType() + " to activity manager repeated.");
  }
}

void Model::Unregister(IEntity& activity) {
  if (_activities.erase(activity.ActivityType()) == 0) {
    DebugUtil::LogError("unregister " + activity.ActivityType() + " from activity manager cannot be found.");
  }
}

IEntity* Model::GetActivityEntity(const std::string& activityType) const { return _activities.ValueOr(activityType); }

void Model::Update() {
  if (_customProxy) _customProxy->Update();
}

void Model::ParseActivityServerDataTM(const proto::SGetResActivities* data) {
  if (!data) return;
  _testActivityDic.clear();
  const uint64_t now = Now();
  for (const proto::ResActivity& activity : data->activities()) {
    // TransferActivityData uses the model without a null check and relies on this test.
    if (!IsRegistered(activity.activity_type())) continue;
    // An operating entry that has not started is not noted in _boundRuns, so a later list offers
    // it again. With start 1000 it is passed over at 900 and taken up by the first list that comes
    // at 1000 or after.
    if (activity.activity_mode() == proto::OPERATING_MODE && now < activity.start_time()) continue;
    if (!TransferActivityData(activity, now)) continue;
    // Noted only once the entry was accepted; a refused one stays unknown and is tried again with
    // the next list.
    _boundRuns[activity.activity_type()] = RunKey(activity);
    InitActivityDownInfo(activity, now);
  }
  // Each run a model was bound to at an earlier start left its record; the models read only the ones bound now.
  const auto inUse = [this](const char* type) {
    const IEntity* model = GetActivityEntity(type);
    return model ? model->RecordKey() : std::string();
  };
  // Has to follow the loop: RecordKey gives the key of the current run only after its model has
  // been bound.
  ForgetOldTripleMatchRuns(Configure::GetData(), {.battlePass = inUse(kBattlePassType),
                                                  .winStreak = inUse(kWinStreakType),
                                                  .rechargeGiftPack = inUse(kRechargeGiftType),
                                                  .threeGiftPack = inUse(kThreePackType)});
  // The flags are refreshed before the event goes out, so that listeners see the state of the
  // files that belong to the new bindings.
  CheckActivityResState();
  TryPullActivityRes();
  EventDispatcher::Instance().DispatchEvent(EventEnum::ACTIVITY_UPDATE);
}

void Model::TakeUpChangedRuns(const proto::SGetResActivities& list) {
  proto::SGetResActivities changed;
  for (const proto::ResActivity& activity : list.activities()) {
    const auto bound = _boundRuns.find(activity.activity_type());
    // Taken up when the type has no bound run or its key differs. If nothing changed, no parse
    // follows, and so no update event either.
    if (bound == _boundRuns.end() || bound->second != RunKey(activity)) *changed.add_activities() = activity;
  }
  if (changed.activities_size() > 0) ParseActivityServerDataTM(&changed);
}

// Returns false when the entry may not be bound, and then the model is left untouched. The entry's
// type must be registered.
bool Model::TransferActivityData(const proto::ResActivity& activity, uint64_t now) {
  const std::string guid = GuidOf(activity);
  const auto mode = static_cast<Activity::Mode>(activity.activity_mode());
  uint64_t start = activity.start_time();
  std::shared_ptr<EntityBase> entity;
  if (_customProxy) {
    entity = _customProxy->GetEntity(mode, activity.activity_type(), activity.activity_id(), activity.user_data());
    // A listed custom run that the schedule has not made yet binds nothing: the model keeps the run it is bound to.
    if (!entity && mode == Activity::Mode::CustomMode) return false;
    // The replaced start serves only the main slot check below; the model still gets the entry's
    // own value. For a start of 0, an entity that starts at 500 gives 500, while a missing entity
    // or one with start 0 gives the present time.
    if (start == 0) start = entity && entity->StartTime() != 0 ? entity->StartTime() : now;
    if (!_customProxy->CheckActivityIsMain(activity.activity_type(), mode, guid, start)) return false;
    if (entity) entity->IsActivityOpened();
  }
  IEntity* model = GetActivityEntity(activity.activity_type());
  model->InitFromServerData(activity.activity_id(), activity.activity_type(), activity.start_time(),
                            activity.end_time(), activity.reward_end_time(), activity.manual_end(), activity.config(),
                            activity.activity_sub_type(), mode, activity.user_data());
  if (_customProxy) {
    // Looked up again after the binding, so that an entity first made by the model's own lookup is
    // found too, and its reward end is read after it was given the entry's times.
    entity = _customProxy->GetEntity(mode, activity.activity_type(), activity.activity_id(), activity.user_data());
    if (entity) {
      entity->IsActivityOpened();
      _customProxy->SaveMainActivity(entity->ActivityType(), entity->Mode(), guid, entity->RewardEndTime(),
                                     CheckActivityIsTest(entity->ActivityType(), guid));
    }
  }
  return true;
}

bool Model::CheckActivityIsTest(const std::string& activityType, const std::string& guid) const {
  const auto found = _testActivityDic.find(activityType);
  // Type and guid must both match: another run of the same type is not a test just because one is
  // recorded.
  return found != _testActivityDic.end() && GuidOf(*found->second) == guid;
}

void Model::ScreeningTestActivity(const proto::ResActivity& activity) {
  // A copy, so the start time can be filled in below without changing the server's entry.
  auto record = std::make_shared<proto::ResActivity>(activity);
  std::shared_ptr<EntityBase> custom;
  if (activity.activity_mode() == proto::CUSTOM_MODE && _customProxy) {
    custom = _customProxy->GetEntity(Mode::CustomMode, activity.activity_type(), activity.activity_id(),
                                     activity.user_data());
    if (!custom) {
      DebugUtil::LogError(activity.activity_type() + " entity is null");
      return;
    }
    if (record->start_time() == 0) record->set_start_time(custom->StartTime());
  }
  if (!activity.is_test()) return;
  // One test per type is kept; a later one replaces it.
  _testActivityDic[activity.activity_type()] = record;
  if (_customProxy) {
    // A custom run takes its reward end from the schedule's entity, any other from the entry
    // itself.
    const uint64_t rewardEnd = custom ? custom->RewardEndTime() : activity.reward_end_time();
    _customProxy->SaveMainActivity(activity.activity_type(), static_cast<Activity::Mode>(activity.activity_mode()),
                                   GuidOf(activity), rewardEnd, true);
  }
}

// ---- Downloads.

void Model::InitActivityDownInfo(const proto::ResActivity& activity, uint64_t serverTime) {
  // The moment of the reward end still counts: with an end of 300 the files are wanted at 300 and
  // dropped at 301. Dropping removes only the record; a flag that exists turns false at the next
  // CheckActivityResState.
  if (activity.reward_end_time() < serverTime || activity.manual_end()) {
    RemoveDownloadRes(activity.activity_id());
    return;
  }
  ActivityDownInfo info;
  info.ActivityId = activity.activity_id();
  info.ActivityRes.assign(activity.resource_path().begin(), activity.resource_path().end());
  info.ActivityType = activity.activity_type();
  AddDownloadRes(activity.activity_id(), std::move(info));
}

void Model::AddDownloadRes(const std::string& activityId, ActivityDownInfo info) {
  _activityResDict[activityId] = info;
  // Creates the flag, without which the check on the next line would skip this id. Starting from
  // false also keeps the check from warning about a change when the files are simply new.
  _activityResDownloadedDict[activityId] = false;
  CheckActivityResState(&activityId);
  if (!_activityResDownloadedDict[activityId]) TryPullActivityRes(&info);
}

std::vector<OtherResFile> Model::OtherResOf(const ActivityDownInfo& info) {
  IEntity* model = GetActivityEntity(info.ActivityType);
  return model ? model->GetOtherResFiles() : std::vector<OtherResFile>();
}

void Model::TryPullActivityRes(const std::string& activityId) {
  if (const ActivityDownInfo* info = _activityResDict.Find(activityId)) TryPullActivityRes(info);
}

void Model::TryPullActivityRes(const ActivityDownInfo* info) {
  // The queue keeps its own copy, so the caller's record may go or change while the entry waits.
  if (info) _waitDownQueues.push_back(*info);
  // With all places taken the entry stays queued; FinishPull calls this again when a place is
  // free.
  if (_downQueues.size() >= MaxDownCount) return;
  for (auto entry = _waitDownQueues.begin(); entry != _waitDownQueues.end(); ++entry) {
    // Its files became complete while it waited. The erase invalidates the iterator, so the search
    // starts afresh with a new call instead of going on in this loop.
    if (_activityResDownloadedDict.ValueOr(entry->ActivityId)) {
      _waitDownQueues.erase(entry);
      return TryPullActivityRes();
    }
    // An activity is not fetched twice at once: with A running and A, B waiting, B is started and
    // the second A stays queued.
    if (_downQueues.contains(entry->ActivityId)) continue;
    ActivityDownInfo started = *entry;
    _waitDownQueues.erase(entry);
    // Recorded before the routine runs to its first wait.
    _downQueues[started.ActivityId] = RoutineHandle();
    const std::string activityId = started.ActivityId;
    RoutineHandle routine = StartRoutine(StartPullActivityRes(std::move(started)));
    // A routine that has already ended took its entry out through FinishPull; putting the handle
    // back would block a place for good.
    if (_downQueues.contains(activityId)) _downQueues[activityId] = routine;
    return;
  }
}

// Ends a pull in a fixed order: free the place, refresh the flags, tell the model, start the next
// one. The hook thus sees current flags. If the activity's record was dropped meanwhile, the type
// is empty and no model is told.
void Model::FinishPull(const std::string& activityId, void (DownloadingListener::*hook)()) {
  const ActivityDownInfo* info = _activityResDict.Find(activityId);
  const std::string type = info ? info->ActivityType : std::string();
  _downQueues.erase(activityId);
  CheckActivityResState();
  if (IEntity* model = GetActivityEntity(type)) (model->Listener().*hook)();
  TryPullActivityRes();
}

// The record is taken by value, so it lives in the routine's frame across all waits, whatever
// happens to the queue or the dictionary.
Routine Model::StartPullActivityRes(ActivityDownInfo downRes) {
  struct Flags {
    bool versionFileLoaded = false;
    bool downloadVersionFileFailed = false;
    bool resourceDownloaded = false;
    bool downloadResFailed = false;
    int resCount = 0;
  };
  co_await EndOfFrame();
  // Shared with the download callbacks: one failure ends the routine while other downloads may
  // still report, and they must find the flags alive.
  const auto flags = std::make_shared<Flags>();
  VersionManager::Instance().LoadVersionFile([flags](bool loaded) {
    flags->versionFileLoaded = true;
    flags->downloadVersionFileFailed = !loaded;
  });
  co_await Until([flags] { return flags->versionFileLoaded; });
  if (flags->downloadVersionFileFailed) {
    co_await EndOfFrame();
    FinishPull(downRes.ActivityId, &DownloadingListener::OnDownloadVersionFileFailed);
    co_return;
  }

  const std::vector<OtherResFile> others = OtherResOf(downRes);
  // The full number is set before any file is counted off, so a download that reports at once
  // cannot end the pull early. With three own files, one already present, and one further file, it
  // starts at 4, drops to 3 at once and ends the pull at 0.
  flags->resCount = static_cast<int>(downRes.ActivityRes.size() + others.size());
  const auto countDone = [flags] {
    if (--flags->resCount <= 0) flags->resourceDownloaded = true;
  };
  std::vector<DownloadInfoPtr> tasks;
  for (const std::string& name : downRes.ActivityRes) {
    if (!IsFileNeedDownload(name)) {
      countDone();
      continue;
    }
    if (MarkerPath(name).empty()) {
      // Never fetched: it could not be kept inside the download folder.
      flags->resourceDownloaded = flags->downloadResFailed = true;
      continue;
    }
    auto task = DownloadManager::Instance().DownloadInSeconds(
        downRes.ActivityId, name, ActivityResType::Activity, [flags, name, countDone](const DownloadInfo& download) {
          if (download.result == DownloadResult::Success) {
            // The marker is written before the file is counted off, because FinishPull looks for
            // the markers as soon as the last one is done.
            DownLoadPost(name);
            countDone();
            return;
          }
          // A single failure ends the wait without regard to the other files. An aborted download
          // counts as a failure too, but is not logged.
          flags->resourceDownloaded = flags->downloadResFailed = true;
          if (download.result != DownloadResult::ForceAbort) DebugUtil::LogError("can not download : " + download.url);
        });
    if (task) DebugUtil::LogError("donwloadinfoUrl : " + task->url);
    tasks.push_back(task);
  }
  for (const OtherResFile& file : others) {
    tasks.push_back(DownloadManager::Instance().DownloadInSeconds(
        file.key, file.md5, [flags, key = file.key, group = file.group, countDone](const DownloadInfo& download) {
          if (download.result != DownloadResult::Success) {
            flags->resourceDownloaded = flags->downloadResFailed = true;
            return;
          }
          VersionManager::Instance().RefreshRemoteToLocal(group, key);
          countDone();
        }));
  }
  // Without any files no countDone is ever called, and the loop below would not end.
  if (flags->resCount <= 0) flags->resourceDownloaded = true;

  IEntity* model = GetActivityEntity(downRes.ActivityType);
  while (!flags->resourceDownloaded) {
    float progress = 0;
    // Plain mean over the requested files: 0.5 and 1.0 give 0.75. Files already present are not
    // part of it, and a null task counts as 0.
    for (const auto& task : tasks) progress += task ? task->currProgress : 0.f;
    if (model && !tasks.empty()) model->Listener().OnDownloading(progress / static_cast<float>(tasks.size()));
    co_await EndOfFrame();
  }
  FinishPull(downRes.ActivityId, flags->downloadResFailed ? &DownloadingListener::OnDownloadResFailed
                                                          : &DownloadingListener::OnDownloadFinished);
}

}  // namespace velmora::Activity
