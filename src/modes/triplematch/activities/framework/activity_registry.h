#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"
#include "framework/core/manager.h"
#include "framework/events/sdk_events.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"

namespace velmora {

class StorageActivity;

namespace proto {
class ResActivity;
class SGetResActivities;
}  // namespace proto

namespace Activity {

// The activity types of the mode.
inline constexpr char kBattlePassType[] = "OPS_EVENT_TYPE_TMBATTLEPASS";
inline constexpr char kRechargeGiftType[] = "OPS_EVENT_TYPE_TM_RECHARGE_GIFT";
inline constexpr char kWinStreakType[] = "OPS_EVENT_TYPE_TM_WIN_STREAK";
inline constexpr char kThreePackType[] = "OPS_EVENT_TYPE_TM_THREE_PACK";

class ProxyBase;

// The models that the registry registers, in this order; each activity fills its own slot with its accessor.
inline Slots<IEntity& (*)()> models{"TripleMatchActivityModels",
                                    {kBattlePassType, kRechargeGiftType, kWinStreakType, kThreePackType}};

// What the framework asks of the rest of the game.
namespace Configure {
StorageActivity& GetData();
// The schedule counts every player as being at level 1.
inline int GetCurLevelId() { return 1; }
inline bool IsPassLevel(int /*levelId*/) { return true; }
inline void ReloadGame() {}
}  // namespace Configure

// The files that one activity needs, and whom to tell how they come.
struct ActivityDownInfo {
  std::string ActivityId;
  std::vector<std::string> ActivityRes;
  // The type of the model that hears of the download.
  std::string ActivityType;
};

// Whether each activity's files are all there. A server name "a_b_TAG_MD5.ab" is kept as "a/b.ab" and counts as there
// once the empty file "a/b.dy.TAG" lies beside it.
class ResHotUpdate {
 public:
  virtual ~ResHotUpdate() = default;

  void CheckActivityResState(const std::string* activityId = nullptr);
  bool IsActivityDownloadAllRes(const std::string& activityId);
  // False for an id that was never recorded.
  bool IsActivityResourcesDownloaded(const std::string& activityId) const;
  // Also for a name that cannot be a file of the download folder, which is logged.
  static bool IsFileNeedDownload(const std::string& fileNameWithMd5);
  static void DownLoadPost(const std::string& fileNameWithMd5);

 protected:
  OrderedMap<std::string, ActivityDownInfo> _activityResDict;
  OrderedMap<std::string, bool> _activityResDownloadedDict;
  // Whom an activity's record tells of further files; set by the registry.
  virtual std::vector<OtherResFile> OtherResOf(const ActivityDownInfo& info) = 0;
};

// The mode's activities by type. It is set up once a run, by the first list of the server: it binds each listed
// activity that may hold its type's main slot to its model, and fetches their files, three activities at a time. A
// later list binds only the runs that it lists anew or changed, such as one that started while the game stayed open;
// a model keeps the run it is bound to for as long as the server lists it unchanged. A profile taken from the server
// ends the run: its bindings were made on the records that were replaced. Until the next list the schedule goes on in
// the taken profile's records.
class Model : public Manager<Model>, public ResHotUpdate, private IEventHandler<ProfileReplacedEvent> {
 public:
  static constexpr int MaxDownCount = 3;

  // The first call of a run sets the mode up, and later ones take up what their lists changed; after a profile is
  // taken, the next call sets the mode up on its records.
  void Init(std::unique_ptr<ProxyBase> customProxy, const proto::SGetResActivities* list);
  void Release();
  bool IsInit() const { return _isInit; }

  void Register(IEntity& activity);
  void Unregister(IEntity& activity);
  bool IsRegistered(const std::string& activityType) const { return _activities.contains(activityType); }
  // Null when none is registered under that type.
  IEntity* GetActivityEntity(const std::string& activityType) const;
  ProxyBase* CustomProxy() const { return _customProxy.get(); }

  void RequestActivityInfosFromServer(const proto::SGetResActivities* list) { ParseActivityServerDataTM(list); }
  void ParseActivityServerDataTM(const proto::SGetResActivities* data);
  // The entries of a later list whose runs differ from those bound.
  void TakeUpChangedRuns(const proto::SGetResActivities& list);
  bool TransferActivityData(const proto::ResActivity& activity, uint64_t serverTime);

  bool CheckActivityIsTest(const std::string& activityType, const std::string& guid) const;
  bool CheckHasTestActivity(const std::string& activityType) const { return _testActivityDic.contains(activityType); }
  void ScreeningTestActivity(const proto::ResActivity& activity);

  void InitActivityDownInfo(const proto::ResActivity& activity, uint64_t serverTime);
  void AddDownloadRes(const std::string& activityId, ActivityDownInfo info);
  void RemoveDownloadRes(const std::string& activityId) { _activityResDict.erase(activityId); }
  // Starts at most one download; each that ends calls this again.
  void TryPullActivityRes(const ActivityDownInfo* info = nullptr);
  void TryPullActivityRes(const std::string& activityId);
  // The activities whose files are being fetched.
  std::vector<std::string> Downloading() const { return _downQueues.Keys(); }

 protected:
  void Update() override;
  std::vector<OtherResFile> OtherResOf(const ActivityDownInfo& info) override;
  virtual Routine StartPullActivityRes(ActivityDownInfo downRes);

 private:
  void RegisterActivity();
  void OnNotify(const ProfileReplacedEvent& event) override;
  void FinishPull(const std::string& activityId, void (DownloadingListener::*hook)());

  OrderedMap<std::string, IEntity*> _activities;
  std::unique_ptr<ProxyBase> _customProxy;
  bool _isInit = false;
  bool _profileReplaced = false;
  std::map<std::string, std::shared_ptr<const proto::ResActivity>> _testActivityDic;
  // By type: the run that each bound entry of a list described, as RunKey writes it.
  std::map<std::string, std::string> _boundRuns;
  std::vector<ActivityDownInfo> _waitDownQueues;
  OrderedMap<std::string, RoutineHandle> _downQueues;
};

// The guid of a listed activity: its custom row for one of the schedule's, else its id.
std::string GuidOf(const proto::ResActivity& activity);

}  // namespace Activity
}  // namespace velmora
