#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/manager.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_resources.h"

namespace velmora {

enum class ErrorCode;

namespace proto {
class ResActivity;
class SGetResActivities;
}  // namespace proto

// The triple-match mode keeps its activities itself, from the same list.
struct TripleMatchActivitiesPort {
  virtual ~TripleMatchActivitiesPort() = default;

  virtual void Init(const proto::SGetResActivities& list) {}
};
inline Port<TripleMatchActivitiesPort> tripleMatchActivities{"TripleMatchActivities"};

// Knows every live activity by its type, fetches the server's list of those that run, and downloads their files.
// Nothing of the list is saved.
class ActivityManager : public Manager<ActivityManager> {
 public:
  // Seconds for which a list is used again.
  static constexpr int SeverActivityDataFetchCD = 300;

  bool IsRegistered(const ActivityEntityBase* activity) const;
  void Register(ActivityEntityBase& activity);
  void Unregister(const ActivityEntityBase& activity);
  // Null when none is registered under that type.
  ActivityEntityBase* Find(const std::string& type) const { return _activityModules.ValueOr(type); }

  void RequestActivityInfosFromServer();
  // While the player is at a home the list is asked for again each time this many seconds have passed since it was
  // last asked for, so that an activity which starts while the game stays open, or while it was in the background,
  // comes to the home within a minute.
  static constexpr double kHomeRefreshSeconds = 45;
  // An entry whose id, times and manual end are unchanged is skipped. An activity that the list leaves out runs on.
  void ParseActivityServerData(const proto::SGetResActivities& list);
  // Does nothing before the first list.
  void UpdateActivityState();
  // Dispatches "ActivityChange".
  static void AnnounceChange();
  // Tells the lobby that an activity's last missing file has come, so that its entrance is placed without the rest
  // of the columns being laid again.
  static void AnnounceFilesArrived();

  void TryPullActivityRes();
  void TryPullOtherRes();
  bool IsActivityResourcesDownloaded(const std::string& activityId) const;
  void CheckActivityResState() { _resources.CheckActivityResState(); }

  // Whether the player meets every condition of an activity's config. Types 1 and 5 are the least and the most levels
  // played, 3 and 4 the least and the most seconds since the installation; any other passes.
  static bool CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                            const std::string& logStr = {}, bool log = false);
  // The same with both lists as text. It passes if either is empty.
  static bool CheckOpenType(std::string_view openType, std::string_view openTypeParam, const std::string& logStr = {});
  // The same with the screw mode's level.
  static bool SMCheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                              const std::string& logStr = {}, bool log = false);
  // Whether fewer than `cdTime` seconds have passed since that time, in seconds of the device's clock. A time that the
  // clock has been set back past counts as long ago.
  static bool IsLocalConfigValid(std::string_view timeout, int cdTime);

  void OnPurchased(int shopId);
  void AddEnergyPopActivity(ActivityEntityBase* activity) { _energyPopActivitys.push_back(activity); }
  // Asks the offer whose turn it is. One that has closed loses its place, and nothing shows that time.
  void PopEnergyActivity();

 protected:
  void InitImmediately() override;
  void Update() override;

 private:
  struct ActivityCheckData {
    std::string ActivityId;
    uint64_t StartTime = 0;
    uint64_t EndTime = 0;
    uint64_t RewardEndTime = 0;
    bool ManualEnd = false;

    bool operator==(const ActivityCheckData&) const = default;
  };

  void SendListRequest();
  void OnList(const proto::SGetResActivities& list);
  void OnListFailed(ErrorCode code, const std::string& text, const proto::SGetResActivities* reply);
  void Apply(const proto::ResActivity& entry);

  OrderedMap<std::string, ActivityEntityBase*> _activityModules;
  std::map<std::string, ActivityCheckData> _activityCheckDatas;
  ActivityResHotUpdate _resources;
  std::deque<ActivityEntityBase*> _energyPopActivitys;
  bool _initedData = false;
  std::shared_ptr<const proto::SGetResActivities> _list;
  std::string _listFetchedTime;
  bool _listAsked = false;
  // Of the clock that runs on whatever is done to the device's.
  std::optional<double> _listAskedAt;
};

// Fills the activity's slot, from its feature's Register function. The registry runs the Init of each when it is made.
void RegisterActivity(ActivityEntityBase& activity);

}  // namespace velmora
