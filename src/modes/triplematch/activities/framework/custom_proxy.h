#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/framework/activity_entity.h"
#include "modes/triplematch/activities/framework/custom_config.h"

namespace velmora {

class BaseEvent;
class StorageActivityCustom;

namespace proto {
class ResActivity;
}

namespace Activity {

// The schedule as the registry and the entities see it. It also keeps, for each activity type, the one activity that
// is its main one, server and custom activities alike.
class ProxyBase {
 public:
  virtual ~ProxyBase() = default;

  virtual void Init() = 0;
  virtual void Dispose() = 0;
  virtual void Update() = 0;
  virtual int GetFetchCd() const = 0;
  virtual int GetAdvancedDays() const = 0;
  virtual bool IsActivityValid(const std::string& activityType) const = 0;
  virtual bool CheckOpenType(Mode mode, const std::string& activityType, const std::vector<int>& openType,
                             const std::vector<int>& openTypeParam) = 0;
  // Null when the type has no define row, or the custom activity is unknown.
  virtual std::shared_ptr<EntityBase> GetEntity(Mode mode, const std::string& activityType,
                                                const std::string& activityId, const std::string& userData) = 0;
  // Each type with the user data of its first custom activity that has not closed.
  virtual OrderedMap<std::string, std::string> GetActivityCustom() = 0;
  virtual void ClearOutDateActivity(const std::vector<const proto::ResActivity*>& activitys) = 0;
  virtual void ResetMainActivity(const std::string& activityType, bool checkTest) = 0;
  virtual bool CheckActivityIsMain(const std::string& activityType, Mode mode, const std::string& guid,
                                   uint64_t startTime) = 0;
  virtual void SaveMainActivity(const std::string& activityType, Mode mode, const std::string& guid,
                                uint64_t rewardEndTime, bool isTestActivity) = 0;
  virtual bool SyncActivityCustom(int groupId, const std::string& activityType, const std::string& activityId,
                                  int64_t startTime, int64_t endTime) = 0;
  // The profile's records were replaced by a copy taken from the server.
  virtual void FollowTakenProfile() = 0;
};

// The game's own schedule: groups hand out their activities one after another, a group opens after a number of login
// days and may be kept for novices or for the others, and a novice stops being one once the novice groups are done.
// Its saved record carries it across runs.
class ProxyCustom : public ProxyBase {
 public:
  ~ProxyCustom() override;

  void Init() override;
  void Dispose() override;
  void Update() override;
  int GetFetchCd() const override { return _baseConfig ? _baseConfig->FetchCd : 0; }
  int GetAdvancedDays() const override { return _baseConfig ? _baseConfig->AdvanceDays : 0; }
  bool IsActivityValid(const std::string& activityType) const override;
  bool CheckOpenType(Mode mode, const std::string& activityType, const std::vector<int>& openType,
                     const std::vector<int>& openTypeParam) override;
  std::shared_ptr<EntityBase> GetEntity(Mode mode, const std::string& activityType, const std::string& activityId,
                                        const std::string& userData) override;
  OrderedMap<std::string, std::string> GetActivityCustom() override;
  void ClearOutDateActivity(const std::vector<const proto::ResActivity*>& activitys) override;
  void ResetMainActivity(const std::string& activityType, bool checkTest) override;
  bool CheckActivityIsMain(const std::string& activityType, Mode mode, const std::string& guid,
                           uint64_t startTime) override;
  void SaveMainActivity(const std::string& activityType, Mode mode, const std::string& guid, uint64_t rewardEndTime,
                        bool isTestActivity) override;
  bool SyncActivityCustom(int groupId, const std::string& activityType, const std::string& activityId,
                          int64_t startTime, int64_t endTime) override;
  // Each entity goes on in its row's item of the taken list, and the rows that only the taken profile has started get
  // theirs, so that the schedule does not start them again. An entity whose row the taken profile lacks leaves the
  // schedule; its model keeps it until the next list, and nothing that it writes is saved.
  void FollowTakenProfile() override;

  Custom::Status status() const;
  const std::vector<EntityCustom*> EntitiesOf(int groupId) const;

 private:
  bool UpdateStatus();
  bool UpdateTime();
  void UpdateEntity();
  bool IsCompleteAll(Custom::ValidType validType);
  bool IsGroupComplete(int groupId);
  bool IsValid(const std::string& validType) const;
  bool CheckActivityIsValid(Mode mode, const std::string& activityType) const;
  std::shared_ptr<const Custom::Entity> GetAvailableConfig(int groupId, const std::string& groupValidType);
  int CountOfType(int groupId, const std::string& activityType, bool entities) const;
  // Gives each item of the saved list an entity, the one of `earlier` for its row if there is one, and removes the
  // items that cannot have one.
  void BindSavedItems(OrderedMap<std::string, std::shared_ptr<EntityCustom>> earlier);
  void CreateEntity(std::shared_ptr<StorageActivityCustomItem> item,
                    OrderedMap<std::string, std::shared_ptr<EntityCustom>>* earlier = nullptr);
  void OnStateChanged(const BaseEvent& event);

  std::map<int, std::vector<std::shared_ptr<const Custom::Entity>>> _configByGroup;
  std::map<std::string, std::shared_ptr<const Custom::Define>> _configDefinesById;
  std::map<int, std::shared_ptr<const Custom::Entity>> _configsById;
  std::map<int, std::vector<EntityCustom*>> _entityByGroup;
  OrderedMap<std::string, std::shared_ptr<EntityCustom>> _entityById;
  OrderedMap<std::string, std::shared_ptr<EntityOperating>> _entityByIdOperating;
  std::shared_ptr<const Custom::Base> _baseConfig;
  StorageActivityCustom* _data = nullptr;
  EventSubscriptions _listening;
};

}  // namespace Activity
}  // namespace velmora
