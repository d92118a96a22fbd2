/*
 * Runs the custom activity schedule: config tables are indexed by id and group, saved items become
 * entities, and each group starts its next row when its last entity allows it. State changes and
 * new login days both lead to UpdateEntity, which adds an item to the saved list and an entity to
 * the maps together. The same saved record holds one main activity per type, and
 * CheckActivityIsMain consults it before a type may start again. Init must run before the other
 * calls do useful work, and FollowTakenProfile must run when the profile's records are replaced,
 * because `_data` points into them.
 */
#include "modes/triplematch/activities/framework/custom_proxy.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora::Activity {
namespace {

constexpr uint64_t kHour = 60 * 60 * 1000;
constexpr uint64_t kDay = 24 * kHour;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }
// Days are whole 24-hour blocks of server time in milliseconds, not spans since a login:
// 172,799,999 is in day 1 and 172,800,000 in day 2.
uint64_t DayOf(uint64_t time) { return time / kDay; }

}  // namespace

ProxyCustom::~ProxyCustom() { Dispose(); }

Custom::Status ProxyCustom::status() const {
  return _data ? static_cast<Custom::Status>(_data->Status()) : Custom::Status::None;
}

// The order matters. The config maps must be full before saved items are bound, the status check
// reads the bound entities, and the login day must be counted before UpdateEntity compares it with
// each group's UnlockDays.
void ProxyCustom::Init() {
  auto& tables = ActivityConfigManager::Instance();
  const auto& bases = tables.BaseList();
  _baseConfig = bases.empty() ? nullptr : bases.front();
  if (!_baseConfig) DebugUtil::LogError("the custom schedule has no base row");
  _data = &Configure::GetData().Custom();

  for (const auto& define : tables.DefineList()) {
    if (!_configDefinesById.emplace(define->Id, define).second) {
      DebugUtil::LogError("define [" + define->Id + "] repeated");
    }
  }

  std::map<std::string, int> groupOfType;
  for (const auto& row : tables.EntityList()) {
    if (_configsById.contains(row->Id)) {
      const auto group = groupOfType.find(row->ActivityType);
      DebugUtil::LogError("[{0} (group:{1})] repeated id:{2}", row->ActivityType,
                          group == groupOfType.end() ? row->GroupId : group->second, row->Id);
      continue;
    }
    // An unavailable row is indexed by id but joins no group, so it is never started and does not
    // raise the count of its type that BindSavedItems allows.
    _configsById.emplace(row->Id, row);
    if (!row->Available) continue;
    // The first available row of a type fixes the type's group. If "A" appears in group 1 and
    // later in group 2, the later row stays out of the schedule.
    const auto [group, fresh] = groupOfType.emplace(row->ActivityType, row->GroupId);
    if (!fresh && group->second != row->GroupId) {
      DebugUtil::LogError("[{0} (group:{1})] cannot being in multiple group (group:{2})", row->ActivityType,
                          group->second, row->GroupId);
      continue;
    }
    _configByGroup[row->GroupId].push_back(row);
  }

  BindSavedItems({});
  UpdateStatus();
  UpdateTime();
  UpdateEntity();
  // The check keeps a repeated Init from subscribing twice; Dispose empties the list so that a
  // later Init subscribes again.
  if (_listening.Empty()) _listening.Add(kStateChangedEvent, Bind(this, &ProxyCustom::OnStateChanged));
}

void ProxyCustom::BindSavedItems(OrderedMap<std::string, std::shared_ptr<EntityCustom>> earlier) {
  // Each row has one entity. A profile may list a row twice after an update has moved the rows of its group and the
  // turn came back to it: the later listing is the run under way, so the earlier ones go.
  std::vector<std::shared_ptr<StorageActivityCustomItem>> removed;
  std::unordered_set<std::string> listed;
  const auto& items = _data->CustomList();
  // Walking backwards makes the last listing the first one seen. With user data 5, 6, 5, index 2
  // is kept and index 0 goes to `removed`.
  for (int i = items.Count() - 1; i >= 0; --i) {
    if (!listed.insert(items[i]->UserData()).second) {
      DebugUtil::LogError("[{0} (id:{1})] is listed twice, the earlier listing will be removed.",
                          items[i]->ActivityType(), items[i]->Id());
      removed.push_back(items[i]);
    }
  }
  // Items are only collected here and taken off the list after the loop, so the list does not
  // change while it is being walked.
  for (const auto& item : items) {
    if (std::ranges::find(removed, item) != removed.end()) continue;
    const auto row = _configsById.find(item->Id());
    if (row == _configsById.end()) {
      DebugUtil::LogError("[{0} (id:{1})] is not exist, it will be removed.", item->ActivityType(), item->Id());
      removed.push_back(item);
      continue;
    }
    if (!_configDefinesById.contains(item->ActivityType())) {
      DebugUtil::LogError("define of [activityType:" + item->ActivityType() + "] cannot be found, it will be removed.");
      removed.push_back(item);
      continue;
    }
    if (_entityById.contains(item->UserData())) {
      removed.push_back(item);
      continue;
    }
    const int groupId = row->second->GroupId;
    const int held = CountOfType(groupId, item->ActivityType(), true);
    const int available = CountOfType(groupId, item->ActivityType(), false);
    // `held` counts the entities bound so far, so list order decides who stays. With two available
    // rows of a type in the group, the third item meets 2 >= 2 and is dropped.
    if (held >= available) {
      DebugUtil::LogError("[{0} (group:{1})] is beyond the max count({2}/{3}), it will be removed.",
                          item->ActivityType(), groupId, held, available);
      removed.push_back(item);
      continue;
    }
    CreateEntity(item, &earlier);
  }
  for (const auto& item : removed) _data->CustomList().Remove(item);
}

// Points the schedule at the new records and rebinds it, keeping entity objects that others may
// hold. Before Init there is nothing to follow.
void ProxyCustom::FollowTakenProfile() {
  if (!_data) return;
  _data = &Configure::GetData().Custom();
  // `earlier` owns the old entities while the maps are rebuilt. `_entityByGroup` holds bare
  // pointers to them, so it has to be emptied along with the owning map.
  OrderedMap<std::string, std::shared_ptr<EntityCustom>> earlier = std::move(_entityById);
  _entityById.clear();
  _entityByGroup.clear();
  BindSavedItems(std::move(earlier));
}

// Empties the tables, entities and subscription, so that Init can build them afresh. The group
// lists go before the map that owns their entities.
void ProxyCustom::Dispose() {
  _configByGroup.clear();
  _configDefinesById.clear();
  _configsById.clear();
  _entityByGroup.clear();
  _entityById.clear();
  _entityByIdOperating.clear();
  _listening.Clear();
}

// With `entities` true it counts what the group has started of the type, otherwise the available
// rows that it has for it. Comparing the two tells whether the type has a turn left.
int ProxyCustom::CountOfType(int groupId, const std::string& activityType, bool entities) const {
  if (entities) {
    const auto found = _entityByGroup.find(groupId);
    if (found == _entityByGroup.end()) return 0;
    return static_cast<int>(std::ranges::count(found->second, activityType, &EntityCustom::ActivityType));
  }
  const auto found = _configByGroup.find(groupId);
  if (found == _configByGroup.end()) return 0;
  return static_cast<int>(
      std::ranges::count_if(found->second, [&](const auto& row) { return row->ActivityType == activityType; }));
}

void ProxyCustom::CreateEntity(std::shared_ptr<StorageActivityCustomItem> item,
                               OrderedMap<std::string, std::shared_ptr<EntityCustom>>* earlier) {
  const auto row = _configsById.find(item->Id());
  if (row == _configsById.end()) {
    DebugUtil::LogError("config of [entity id:{0}] cannot be found", item->Id());
    return;
  }
  std::shared_ptr<EntityCustom> entity;
  // An entity is reused only if both user data and id match. It then moves over to the new item,
  // so pointers to it held elsewhere stay good.
  if (auto* held = earlier ? earlier->Find(item->UserData()) : nullptr; held && (*held)->Id() == item->Id()) {
    entity = *held;
    entity->Follow(item);
  } else {
    const auto define = _configDefinesById.find(item->ActivityType());
    // The entity gets its own copy of the row, so a change to that copy cannot reach the shared
    // table.
    entity = std::make_shared<EntityCustom>(define == _configDefinesById.end() ? nullptr : define->second,
                                            std::make_shared<Custom::Entity>(*row->second), item);
  }
  // The pointer is taken before the next line moves `entity` away. Appending also records the
  // order of creation, and GetAvailableConfig relies on the last element being the newest.
  _entityByGroup[row->second->GroupId].push_back(entity.get());
  _entityById[entity->UserData()] = std::move(entity);
}

// Returns a copy of the list, so a caller's loop is not upset when an entity is added. The
// pointers are borrowed from `_entityById`.
const std::vector<EntityCustom*> ProxyCustom::EntitiesOf(int groupId) const {
  const auto found = _entityByGroup.find(groupId);
  return found == _entityByGroup.end() ? std::vector<EntityCustom*>() : found->second;
}

// Moves the saved status forward by at most one step a call and never back: None becomes Novice or
// NonNovice, Novice may become NonNovice, and NonNovice is final.
bool ProxyCustom::UpdateStatus() {
  const Custom::Status before = status();
  Custom::Status after = before;
  if (before == Custom::Status::None) {
    const int level = Configure::GetCurLevelId();
    // With LevelNovice 20, level 20 still starts as novice and level 21 does not. Without a base
    // row the player starts as novice.
    after = _baseConfig && _baseConfig->LevelNovice < level ? Custom::Status::NonNovice : Custom::Status::Novice;
  } else if (before == Custom::Status::Novice && IsCompleteAll(Custom::ValidType::Novice)) {
    after = Custom::Status::NonNovice;
  }
  if (after == before) return false;
  _data->SetStatus(static_cast<int>(after));
  DebugUtil::Log("state changed: statusOld(" + EnumName(before) + "), statusNew(" + EnumName(after) + ")");
  return true;
}

bool ProxyCustom::IsCompleteAll(Custom::ValidType validType) {
  for (const auto& group : ActivityConfigManager::Instance().GroupList()) {
    const auto type = TryParseEnum<Custom::ValidType>(group->ValidType);
    // Only groups with a nonzero NoviceDepend hold the player back; if there are none, the novice
    // stage counts as complete.
    if (type == validType && group->NoviceDepend != 0 && !IsGroupComplete(group->Id)) return false;
  }
  return true;
}

bool ProxyCustom::IsGroupComplete(int groupId) {
  const auto rows = _configByGroup.find(groupId);
  // A group without available rows counts as complete, as it could otherwise keep a player a
  // novice for good.
  if (rows == _configByGroup.end() || rows->second.empty()) return true;
  const auto entities = EntitiesOf(groupId);
  // Rows that have not started yet keep the group open: three rows with two closed entities are
  // not complete. More entities than rows is accepted, since a row may have become unavailable
  // after it ran.
  if (entities.size() < rows->second.size()) return false;
  return std::ranges::all_of(entities, [](EntityCustom* entity) { return entity->state() == State::Closed; });
}

// Counts days with a login, not days elapsed: a last login on day 100 and a return on day 105 add
// one. A clock that went back adds nothing.
bool ProxyCustom::UpdateTime() {
  const uint64_t now = Now();
  if (DayOf(_data->LastLoginTime()) >= DayOf(now)) return false;
  _data->SetLoginTime(_data->LoginTime() + 1);
  _data->SetLastLoginTime(now);
  DebugUtil::Log("data changed: LoginTime({0})", _data->LoginTime());
  return true;
}

bool ProxyCustom::IsValid(const std::string& validType) const {
  if (validType == "Novice") return status() == Custom::Status::Novice;
  if (validType == "NonNovice") return status() == Custom::Status::NonNovice;
  // Any other text, "Default" and the empty string included, lets everybody in.
  return true;
}

bool ProxyCustom::IsActivityValid(const std::string& activityType) const {
  return !activityType.empty() && _configDefinesById.contains(activityType);
}

bool ProxyCustom::CheckActivityIsValid(Mode mode, const std::string& activityType) const {
  // Custom activities skip the audience test of the define row; theirs is the group's, applied in
  // GetAvailableConfig.
  if (mode == Mode::CustomMode) return true;
  const auto define = _configDefinesById.find(activityType);
  if (define == _configDefinesById.end()) {
    DebugUtil::LogError("define of [activityType:" + activityType + "] cannot be found");
    return false;
  }
  return IsValid(define->second->ValidType);
}

bool ProxyCustom::CheckOpenType(Mode mode, const std::string& activityType, const std::vector<int>& openType,
                                const std::vector<int>& openTypeParam) {
  return CheckActivityIsValid(mode, activityType) && UtilsCustom::CheckOpenType(openType, openTypeParam, "", false);
}

// Starts at most one activity per group and call. A group that is refused leaves nothing behind
// and is simply tried again at the next call.
void ProxyCustom::UpdateEntity() {
  if (!_data) return;
  const uint64_t now = Now();
  for (const auto& group : ActivityConfigManager::Instance().GroupList()) {
    const auto rows = _configByGroup.find(group->Id);
    if (rows == _configByGroup.end() || rows->second.empty() || _data->LoginTime() < group->UnlockDays) continue;
    const auto row = GetAvailableConfig(group->Id, group->ValidType);
    if (!row) continue;
    if (!_configDefinesById.contains(row->ActivityType)) {
      DebugUtil::LogError("define of [activityType:" + row->ActivityType + "] cannot be found.");
      continue;
    }
    const std::string userData = std::to_string(row->Id);
    // Another activity may hold the type at this moment, a server one included. The row is then
    // not used up, as no item has been saved for it.
    if (!CheckActivityIsMain(row->ActivityType, Mode::CustomMode, userData, now)) continue;
    auto item = std::make_shared<StorageActivityCustomItem>();
    item->SetId(row->Id);
    item->SetActivityType(row->ActivityType);
    item->SetUserData(userData);
    // The list and the entity share one item, so what the entity writes to it lands in the saved
    // record.
    _data->CustomList().Add(item);
    CreateEntity(item);
    DebugUtil::Log("create new entity: type({0}), group({1}), id({2})", row->ActivityType, group->Id, row->Id);
  }
}

// Picks the row that a group may start now, or null if it has to wait or has run out. The group's
// newest entity decides when.
std::shared_ptr<const Custom::Entity> ProxyCustom::GetAvailableConfig(int groupId, const std::string& groupValidType) {
  const auto& rows = _configByGroup[groupId];
  const auto entities = EntitiesOf(groupId);
  // The audience and the first row matter only for a group's first start, whatever that row's
  // TriggerMode. A novice group once begun carries on after the player stops being a novice.
  if (entities.empty()) return IsValid(groupValidType) && !rows.empty() ? rows.front() : nullptr;

  EntityCustom* last = entities.back();
  const State lastState = last->state();
  // The newest entity must have closed or be exactly in the state that its row names for letting
  // the next one start.
  if (lastState != State::Closed && last->StartNextActivityState() != lastState) return nullptr;
  const size_t n = entities.size();
  if (n >= rows.size()) return nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The search begins at the row after those already started and wraps round: with 4 rows and 1
    // entity it tries indexes 1, 2, 3, 0.
    const auto& candidate = rows[(n + i) % rows.size()];
    // A row runs once: once an update has moved the rows, the turn may come to one that has run already.
    if (_entityById.contains(std::to_string(candidate->Id))) continue;
    if (CountOfType(groupId, candidate->ActivityType, true) >= CountOfType(groupId, candidate->ActivityType, false)) {
      continue;
    }
    const auto trigger = TryParseEnum<Custom::TriggerMode>(candidate->TriggerMode);
    // A row with an unreadable trigger is passed over in favour of the next one, not waited for.
    if (!trigger || !IsEnumDefined(*trigger)) continue;
    if (*trigger == Custom::TriggerMode::Immediately) return candidate;
    // The wait runs from the end of the rewards if the last activity has closed, otherwise from
    // its end. If that falls on day 100, TriggerParam 3 gives day 103 and TriggerParam 0 gives day
    // 101. Until then the group waits and no later row is tried.
    const uint64_t after = lastState == State::Closed ? last->RewardEndTime() : last->EndTime();
    const uint64_t due = DayOf(after) + static_cast<uint64_t>(std::max(1, candidate->TriggerParam));
    return DayOf(Now()) >= due ? candidate : nullptr;
  }
  return nullptr;
}

// Overwrites the type's record, so the latest caller holds the place. The end kept is that of the
// rewards, which blocks other activities of the type until rewards are over too.
void ProxyCustom::SaveMainActivity(const std::string& activityType, Mode mode, const std::string& guid,
                                   uint64_t rewardEndTime, bool isTestActivity) {
  if (!_data) return;
  const auto main = _data->MainActivity().GetOrAdd(activityType);
  main->SetId(guid);
  main->SetEndtime(static_cast<int64_t>(rewardEndTime));
  main->SetActivityMode(static_cast<int>(mode));
  main->SetIsTest(isTestActivity);
}

// With `checkTest` only a record left by a test activity is dropped; without it the record goes
// whatever it is.
void ProxyCustom::ResetMainActivity(const std::string& activityType, bool checkTest) {
  if (!_data) return;
  const auto main = _data->MainActivity().ValueOr(activityType);
  if (main && (!checkTest || main->IsTest())) _data->MainActivity().Remove(activityType);
}

// Tells whether the activity may be the main one of its type. It does not claim the place; that
// takes SaveMainActivity.
bool ProxyCustom::CheckActivityIsMain(const std::string& activityType, Mode mode, const std::string& guid,
                                      uint64_t startTime) {
  // A test activity's record must not block the type once no test activity of that type is left.
  if (!Model::Instance().CheckHasTestActivity(activityType)) ResetMainActivity(activityType, true);
  if (!CheckActivityIsValid(mode, activityType)) return false;
  const auto main = _data ? _data->MainActivity().ValueOr(activityType) : nullptr;
  // A free place, or one that this activity already holds, needs no look at the times.
  if (!main || main->Id() == guid) return true;
  if (startTime == 0) DebugUtil::LogError("startTime cannot less or equal zero.");
  const auto endTime = static_cast<uint64_t>(main->Endtime());
  if (startTime < endTime) return false;
  // The extra wait applies only to a custom activity after a server one. If the server's ended at
  // hour 100 and OpenCd is 24, a custom one may start from hour 124, but another server one from
  // hour 100.
  const uint64_t openCd = _baseConfig ? static_cast<uint64_t>(_baseConfig->OpenCd) * kHour : 0;
  return !(mode == Mode::CustomMode && main->ActivityMode() == static_cast<int>(Mode::OperatingMode) &&
           startTime < endTime + openCd);
}

std::shared_ptr<EntityBase> ProxyCustom::GetEntity(Mode mode, const std::string& activityType,
                                                   const std::string& activityId, const std::string& userData) {
  const auto define = _configDefinesById.find(activityType);
  if (define == _configDefinesById.end()) {
    DebugUtil::LogError("define of [activityType:" + activityType + "] cannot be found");
    return nullptr;
  }
  if (mode == Mode::CustomMode) {
    auto* entity = _entityById.Find(userData);
    if (!entity) {
      DebugUtil::LogError("[userData:" + userData + "], custom entity cannot be found when initial custom activity");
      return nullptr;
    }
    return *entity;
  }
  // A server activity's entity is made at the first request and kept until Dispose, so later calls
  // with the same id get the same object. Its open conditions are those of the define row at that
  // time.
  auto& operating = _entityByIdOperating[activityId];
  if (!operating) {
    operating = std::make_shared<EntityOperating>();
    operating->SetOpenType(define->second->OpenType);
    operating->SetOpenTypeParam(define->second->OpenTypeParam);
  }
  return operating;
}

void ProxyCustom::Update() {
  for (const auto& [userData, entity] : _entityById) entity->UpdateState();
  // A new day is the only passing of time that needs a look here, because both UnlockDays and
  // "NextDay" count in whole days. Starts that hang on a state come through OnStateChanged.
  if (UpdateTime()) UpdateEntity();
}

void ProxyCustom::OnStateChanged(const BaseEvent& event) {
  const auto* changed = event.TryAs<StateChangedEvent>();
  if (!changed || (changed->Data2 != State::Closed && changed->Data2 != changed->Data3)) return;
  // Status goes first: closing the last novice activity can turn the player into a non-novice, and
  // the groups for non-novices may then open in this same pass.
  UpdateStatus();
  UpdateEntity();
}

OrderedMap<std::string, std::string> ProxyCustom::GetActivityCustom() {
  // Brings the schedule up to date first, so that an activity due just now is already in the
  // answer.
  UpdateEntity();
  OrderedMap<std::string, std::string> current;
  for (const auto& [groupId, entities] : _entityByGroup) {
    for (EntityCustom* entity : entities) {
      if (entity->state() == State::Closed) continue;
      // Groups are walked by ascending id and entities by age, so the first open one of a type
      // wins and a further one is only logged.
      if (current.contains(entity->ActivityType())) {
        DebugUtil::LogError("custom(" + entity->ActivityType() + ") repeated.");
        continue;
      }
      current.emplace(entity->ActivityType(), entity->UserData());
    }
  }
  std::string text = "GetActivityCustom:\n";
  for (const auto& [type, userData] : current) text += "Type:" + type + ", UserData:" + userData + "\n";
  DebugUtil::Log(text);
  return current;
}

// Frees a type whose main activity should still be running but is absent from the server's list or
// was ended by hand.
void ProxyCustom::ClearOutDateActivity(const std::vector<const proto::ResActivity*>& activitys) {
  if (!_data) return;
  const uint64_t now = Now();
  for (const std::string& type : _data->MainActivity().Keys()) {
    const auto main = _data->MainActivity()[type];
    const auto found = std::ranges::find_if(activitys, [&](const proto::ResActivity* activity) {
      return activity->activity_type() == type && GuidOf(*activity) == main->Id();
    });
    // A record past its end is left in place, because CheckActivityIsMain still needs its end time
    // to work out the OpenCd wait.
    const bool running = now < static_cast<uint64_t>(main->Endtime());
    if (running && (found == activitys.end() || (*found)->manual_end())) ResetMainActivity(type, false);
  }
}

// Brings the saved runs of a type up to the number given in `groupId`, which is compared here with
// a count of items and not with a group's id. It returns true only if it had runs to catch up on.
bool ProxyCustom::SyncActivityCustom(int groupId, const std::string& activityType, const std::string& activityId,
                                     int64_t startTime, int64_t endTime) {
  if (!_data) return false;
  std::vector<std::shared_ptr<StorageActivityCustomItem>> items;
  for (const auto& item : _data->CustomList()) {
    if (item->ActivityType() == activityType) items.push_back(item);
  }
  // At least one saved item is needed, as the ids of the missing runs are counted on from it.
  if (items.empty()) return false;
  // Ascending order leaves `id` at the highest saved id when the loop passes from saved items to
  // missing ones.
  std::ranges::stable_sort(items, {}, &StorageActivityCustomItem::Id);
  const int count = static_cast<int>(items.size());
  if (groupId == count) return false;
  if (groupId < count) {
    DebugUtil::LogError("数据不一致:groupId:{0}|{1} activityType:{2}", groupId, count, activityType);
    return false;
  }
  const auto start = static_cast<uint64_t>(startTime);
  int id = 0;
  // With `groupId` 3, one saved item of id 11 and `endTime` 0, item 11 is ended at `start`, 12 is
  // added as already ended and 13 is added still open. An item that was ended before keeps its own
  // end time.
  for (int index = 0; index < groupId; ++index) {
    if (index < count) {
      const auto& item = items[index];
      if (item->StartTime() == 0) item->SetStartTime(start);
      if (!item->ManualEnd()) {
        item->SetManualEnd(true);
        item->SetManualEndTime(start);
      }
      id = item->Id();
      continue;
    }
    ++id;
    const auto row = _configsById.find(id);
    // An id without a row still uses up its turn, so fewer items than `groupId` may result.
    if (row == _configsById.end()) continue;
    auto item = std::make_shared<StorageActivityCustomItem>();
    item->SetId(id);
    item->SetActivityType(row->second->ActivityType);
    item->SetUserData(std::to_string(id));
    item->SetActivityId(activityId);
    item->SetStartTime(start);
    // A given end time applies to each added run; without one, only the last is left open.
    if (endTime > 0) {
      item->SetManualEnd(true);
      item->SetManualEndTime(static_cast<uint64_t>(endTime));
    } else if (index != groupId - 1) {
      item->SetManualEnd(true);
      item->SetManualEndTime(start);
    }
    _data->CustomList().Add(item);
    CreateEntity(item);
  }
  UpdateEntity();
  return true;
}

}  // namespace velmora::Activity
