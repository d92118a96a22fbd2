#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/downloads/download_utils.h"
#include "framework/core/manager.h"
#include "modes/triplematch/activities/framework/activity_entity.h"

namespace velmora::Activity {

// A file that a model needs besides its activity's own: a group, a bundle and its digest of the version file.
struct OtherResFile {
  std::string group;
  std::string key;
  std::string md5;
};

// What the registry knows of each of its models.
class IEntity {
 public:
  virtual ~IEntity() = default;

  virtual std::string ActivityType() const = 0;
  virtual uint64_t RewardEndTime() const = 0;
  virtual uint64_t EndTime() const = 0;
  // True once, until Dispose.
  virtual bool Init() = 0;
  virtual void Dispose() = 0;
  virtual bool IsActivityAlive(bool isDependRes) = 0;
  virtual void OpenActivityMainUI() = 0;
  virtual bool IsActivityInReward(bool isDependRes) = 0;
  virtual std::vector<OtherResFile> GetOtherResFiles() = 0;
  // Binds the model to its entity, which the schedule gives or which is made here.
  virtual void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                                  uint64_t endTime, uint64_t rewardEndTime, bool manualEnd,
                                  const std::string& configJson, const std::string& activitySubType, Mode activityMode,
                                  const std::string& userData) = 0;
  virtual DownloadingListener& Listener() = 0;
  // Where the bound activity's record is kept; empty while the model is bound to none.
  virtual std::string RecordKey() const = 0;
};

// What every model of the mode does: it is bound to one entity once the server's list names its activity, forwards the
// entity's times and state, and hears how its files download. Without an entity every check is false.
class ActivityModel : public IEntity, public DownloadingListener {
 public:
  ActivityModel() = default;
  ActivityModel(const ActivityModel&) = delete;
  ActivityModel& operator=(const ActivityModel&) = delete;
  ~ActivityModel() override;

  bool Init() override;
  void Dispose() override;
  void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                          uint64_t endTime, uint64_t rewardEndTime, bool manualEnd, const std::string& configJson,
                          const std::string& activitySubType, Mode activityMode, const std::string& userData) override;
  void OpenActivityMainUI() override {}
  bool IsActivityInReward(bool isDependRes) override;
  bool IsActivityAlive(bool isDependRes) override;
  virtual bool IsJoinedActivity() { return true; }
  virtual bool IsActivityOpened(bool isDependRes);
  // Runs at each change of the entity's state, before the bus hears of it.
  virtual void OnActivityStateUpdate(State /*stateOld*/, State /*stateNew*/) {}
  std::vector<OtherResFile> GetOtherResFiles() override { return {}; }
  float GetDownloadProgress() const { return _entity ? Progress : 0.f; }
  bool IsActivityResAllDownloaded() const;
  void TryPullActivityRes();
  void Prepare2Download(bool /*isDownloadingStarter*/) {}
  DownloadingListener& Listener() override { return *this; }
  std::string RecordKey() const override { return _entity ? _entity->StorageKey() : std::string(); }

  void OnDownloadVersionFileFailed() override {}
  void OnDownloadResFailed() override;
  void OnDownloadFinished() override;
  void OnDownloading(float rate) override { Progress = rate; }

  EntityBase* Entity() const { return _entity.get(); }
  bool HasEntity() const { return _entity != nullptr; }
  // These need an entity.
  std::string ActivityId() const { return _entity->ActivityId(); }
  std::string UserData() const { return _entity->UserData(); }
  std::string StorageKey() const { return _entity->StorageKey(); }
  uint64_t StartTime() const { return _entity->StartTime(); }
  uint64_t EndTime() const override { return _entity ? _entity->EndTime() : 0; }
  uint64_t RewardEndTime() const override { return _entity ? _entity->RewardEndTime() : 0; }
  bool ManualEnd() const { return _entity->ManualEnd(); }
  State state() const { return _entity ? _entity->state() : State::None; }
  Activity::Mode Mode() const { return _entity->Mode(); }
  void SetManualEnd(bool manualEnd);
  void SetAliveTime(int aliveTime);
  void UpdateState();

  int64_t GetActivityLeftTime() const { return _entity ? _entity->GetActivityLeftTime() : 0; }
  int64_t GetActivityRewardLeftTime() const { return _entity ? _entity->GetActivityRewardLeftTime() : 0; }
  std::string GetActivityLeftTimeString() const { return _entity ? _entity->GetActivityLeftTimeString() : ""; }
  std::string GetActivityRewardLeftTimeString() const {
    return _entity ? _entity->GetActivityRewardLeftTimeString() : "";
  }
  int GetDayNum(int64_t timeStamp = 0) const { return _entity ? _entity->GetDayNum(timeStamp) : 0; }
  std::string ToString() const { return _entity ? _entity->ToString() : ""; }

  // Lobby popups to queue once the files have come.
  std::vector<std::string> CheckTaskList;
  float Progress = 0;

 private:
  void Unbind();

  // Shared with the schedule, which makes it; without a schedule the model makes its own.
  std::shared_ptr<EntityBase> _entity;
  bool _initialed = false;
};

// A model is one component for the whole app; once a frame it brings its entity's state up to date, so that changes
// and their events come without a reader.
template <class T>
class ModelBase : public Manager<T>, public ActivityModel {
 protected:
  void Update() override { UpdateState(); }
};

// A model whose own sheets come in its entry of the server's list: `Config` reads them as soon as the entity is
// bound, and then the model goes on with `OnConfigRead`.
template <class T, class Config>
class ConfiguredModelBase : public ModelBase<T> {
 public:
  static Config& ConfigMgr() { return Config::Instance(); }

  void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                          uint64_t endTime, uint64_t rewardEndTime, bool manualEnd, const std::string& configJson,
                          const std::string& activitySubType, Mode activityMode, const std::string& userData) override {
    ActivityModel::InitFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd,
                                      configJson, activitySubType, activityMode, userData);
    ConfigMgr().InitConfig(configJson);
    OnConfigRead(activityId, startTime);
  }

 protected:
  virtual void OnConfigRead(const std::string& activityId, uint64_t startTime) = 0;
};

}  // namespace velmora::Activity
