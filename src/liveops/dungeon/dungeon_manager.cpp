/*
 * Runs the flower and Paris dungeons with one body of code, each steered by a constant set of
 * traits. Server data leads to reading the config rows, choosing the active row and building the
 * list of map points; progress lives in a stored record for the activity id. The map hands over a
 * point before its level starts, and a win then moves the record one point on and marks that point
 * finished. During a level, separate counts of the targets serve the rules, the display and the
 * locked seats. Windows and layouts are asked for by flower names and translated on the way.
 */
#include "liveops/dungeon/dungeon_manager.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "configs/config_const.h"
#include "configs/table_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/common_time.h"
#include "game/tile/core/m3_const.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/activities/activity_opening.h"
#include "liveops/dungeon/dungeon_views.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using DungeonRows::ActivityConfig;
using DungeonRows::LevelGroup;
using DungeonRows::Mapping;
using DungeonRows::RewardsDungeon;

// The module and the records are functions, not references, so building this constant touches
// neither the config manager nor the storage. Both are looked up at each use.
const DungeonTraits kFlower{
    .dungeon = Dungeon::Flower,
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_FLOWER_DUNGEON",
    .levelKind = LevelEnum::FlowerDungeon,
    .module = []() -> ConfigManagerBase& { return FlowerDungeonConfigManager::Instance(); },
    .records = []() -> DungeonTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivityFlowerDungeon();
    },
    .iconEvent = GameEventType::GameEventTileFlowerdungeonIcon,
    .levelEvent = GameEventType::GameEventTileFlowerdungeonLevel,
    .rewardsEvent = GameEventType::GameEventTileFlowerdungeonRewards,
    .iconPopEvent = GameEventType::GameEventTileFlowerdungeonIconPop,
    .reason = ItemChangeReason::Flowerdungeon,
    .layoutFolder = "UI/Activities/FlowerDungeon/Prefabs/",
    .backgroundAtlas = "ActivityFlowerDungeonAtlas",
    .backgroundSprite = "ui_flowerdungeon_11",
    .joinText = "UI_FlowerDungeon_info",
    .previewText = "UI_FlowerDungeon_pre_info",
    .windowPrefix = "UIFlowerDungeon",
};

// The records have the same type as the flower dungeon's but sit in their own dictionary, so
// progress in one dungeon does not show in the other.
const DungeonTraits kParis{
    .dungeon = Dungeon::Paris,
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_PARIS_DUNGEON",
    .levelKind = LevelEnum::ParisDungeon,
    .module = []() -> ConfigManagerBase& { return ParisDungeonConfigManager::Instance(); },
    .records = []() -> DungeonTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivityParisDungeon();
    },
    .iconEvent = GameEventType::GameEventTileParisdungeonIcon,
    .levelEvent = GameEventType::GameEventTileParisdungeonLevel,
    .rewardsEvent = GameEventType::GameEventTileParisdungeonRewards,
    .iconPopEvent = GameEventType::GameEventTileParisdungeonIconPop,
    .reason = ItemChangeReason::Parisdungeon,
    .layoutFolder = "UI/Activities/ParisDungeon/Prefabs/",
    .backgroundAtlas = "ActivityParisDungeonAtlas",
    .backgroundSprite = "ParisDungeon11",
    .joinText = "UI_ParisDungeon_info",
    .previewText = "UI_ParisDungeon_pre_info",
    .windowPrefix = "UIParisDungeon",
};

// The windows, by the flower dungeon's names; the Paris dungeon's read Paris for Flower.
struct WindowName {
  std::string_view name;
  UIWindowType type;
};
// Names without their folder: Layout adds it and swaps in Paris where needed. A window opened
// through Windows() needs its row here; the home button is registered apart from this list.
constexpr WindowName kWindows[] = {
    {"UITileFlowerDungeon", UIWindowType::Normal},
    {"UIFlowerDungeonMap", UIWindowType::Normal},
    {"UIFlowerDungeonPopInfo", UIWindowType::Normal},
    {"UITileFlowerDungeonTip", UIWindowType::Normal},
    {"UIFlowerDungeonCollect", UIWindowType::Normal},
    {"UIFlowerDungeonCollectBig", UIWindowType::Normal},
    {"UIFlowerDungeonCongratulations", UIWindowType::PopupTip},
    {"UIFlowerDungeonPopGuide", UIWindowType::PopupTip},
};

// Replaces the first "Flower", 6 letters long, and leaves a name without it unchanged. For Paris,
// "UITileFlowerDungeonTip" becomes "UITileParisDungeonTip".
std::string ForDungeon(std::string_view flowerName, const DungeonTraits& traits) {
  std::string name(flowerName);
  if (traits.dungeon == Dungeon::Paris) {
    if (const auto at = name.find("Flower"); at != std::string::npos) name.replace(at, 6, "Paris");
  }
  return name;
}

std::string LevelCountText() { return std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()); }

}  // namespace

ActivityDungeonManager& ActivityDungeonManager::Flower() {
  // Made on the first call and never deleted, so no destructor runs at exit while other code may
  // still hold the reference. The manager keeps a reference to its traits, which works because
  // they are static too.
  static auto* const manager = new ActivityDungeonManager(kFlower);
  return *manager;
}

ActivityDungeonManager& ActivityDungeonManager::Paris() {
  static auto* const manager = new ActivityDungeonManager(kParis);
  return *manager;
}

std::string ActivityDungeonManager::Named(std::string_view flowerName) const { return ForDungeon(flowerName, _traits); }

// For Paris, "UIFlowerDungeonMap" gives "UI/Activities/ParisDungeon/Prefabs/UIParisDungeonMap".
std::string ActivityDungeonManager::Layout(std::string_view flowerName) const {
  return std::string(_traits.layoutFolder) + ForDungeon(flowerName, _traits);
}

std::string ActivityDungeonManager::HomeButton() const { return Layout("UIPopupFlowerDungeon"); }

UIManager& ActivityDungeonManager::Windows() const {
  UIManager& windows = UIManager::Instance();
  for (const WindowName& window : kWindows)
    windows.AddWindowMeta(Layout(window.name), UIWindowLayer::Normal, window.type);
  windows.AddWindowMeta(HomeButton(), UIWindowLayer::Normal, UIWindowType::Normal);
  return windows;
}

void ActivityDungeonManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  _publicConfig.InitFromServerData(data.configJson);
  InitServerDataFinish();
  Log::Debug("InitConfig:{}", Guid());
}

// Counts as done only once an active row was found, so a try without one is repeated at the next
// call. After a success, new server data no longer rebuilds the model here; UpdateActivityState
// does that when the dungeon unlocks.
void ActivityDungeonManager::InitServerDataFinish() {
  if (IsInited) return;
  Windows();
  ReadConfigs();
  BuildModel();
  IsInited = _curActivity != nullptr;
}

void ActivityDungeonManager::ReadConfigs() {
  _activityCfgDict = {};
  // If two rows share an Id, the later one wins.
  for (const auto& row : _traits.module().GetConfig<ActivityConfig>()) _activityCfgDict.insert_or_assign(row->Id, row);
  StorageFlowerDungeonActivity& record = StorageDungeon();
  // A run that already has its row keeps it, even if the mapping would now choose another. Only
  // UpdateActivityState overrides the choice, at the unlock.
  if (record.ActiveId() > 0) return;
  if (const RowPtr<Mapping> mapping = GetCommon()) record.SetActiveId(mapping->ActivityId);
}

// Needs ReadConfigs first, since the active row is looked up in the dictionary filled there.
// Without a row it stops before touching the point list, which then stays as it was.
void ActivityDungeonManager::BuildModel() {
  _curActivity = GetActivityConfig(StorageDungeon().ActiveId());
  if (!_curActivity) return;
  _levelGroups.clear();
  for (const auto& row : _traits.module().GetConfig<LevelGroup>()) {
    // Table order is kept, and it matters: a point's number on the map is its place in this list
    // plus 1.
    if (row->LevelGroupId == _curActivity->LevelGroupId) _levelGroups.push_back(row);
  }
  _rewardsDungeons = _traits.module().GetConfig<RewardsDungeon>();
  InitLevelConfig();
}

RowPtr<ActivityConfig> ActivityDungeonManager::GetActivityConfig(int activityId) const {
  return _activityCfgDict.ValueOr(activityId);
}

Rows<Mapping> ActivityDungeonManager::GetCommons() { return _commons.Get(_traits.module()); }

// Goes through two gates in turn: passing the first marks the preview in the record, passing the
// second chooses the row and marks the unlock. The marks are stored, and IsPreviewOpen and IsOpen
// ask for them as well as for the gates.
void ActivityDungeonManager::UpdateActivityState() {
  if (!_curActivity) return;
  const ActivityOpening opening = ActivityOpening::Of(*_curActivity);
  if (!opening.PreviewPasses()) return;
  StorageFlowerDungeonActivity& record = StorageDungeon();
  record.SetIsActivityCanPreview(true);
  if (!opening.UnlockPasses()) return;
  // Once unlocked and open, the row is settled; without this stop each call would choose and
  // rebuild again.
  if (record.IsActivityUnlock() && IsOpen()) return;
  const RowPtr<Mapping> mapping = GetCommon();
  // Without a mapping the unlock mark stays unset, so a later call tries again.
  if (!mapping) return;
  // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
  record.SetActiveId(mapping->ActivityId);
  // ReadConfigs finds the id already set and leaves it alone; BuildModel then loads the points of
  // the newly chosen row.
  ReadConfigs();
  BuildModel();
  record.SetIsActivityUnlock(true);
}

StorageFlowerDungeonActivity& ActivityDungeonManager::StorageDungeon() {
  // The first use in a run adds its record, so even a mere question about progress can write to
  // the storage.
  return *_traits.records().GetOrAdd(ActivityId);
}

// Stays true in the reward time as well, so callers that must not show an emptied dungeon also ask
// CheckRewardTime.
bool ActivityDungeonManager::IsOpen() {
  if (!_curActivity || !ActivityOpening::Of(*_curActivity).UnlockPasses()) {
    return false;
  }
  if (!IsActivityOpened() && !IsActivityInReward()) return false;
  return StorageDungeon().IsActivityUnlock();
}

bool ActivityDungeonManager::IsPreviewOpen() {
  if (!_curActivity || !ActivityOpening::Of(*_curActivity).PreviewPasses()) {
    return false;
  }
  if (!IsActivityOpened() && !IsActivityInReward()) return false;
  return StorageDungeon().IsActivityCanPreview();
}

// In its reward time the dungeon stays only for a reached box not yet paid.
bool ActivityDungeonManager::CheckRewardTime() { return !(IsActivityInReward() && !IsHaveReward()); }

bool ActivityDungeonManager::IsShowEntrance() { return (IsPreviewOpen() || IsOpen()) && CheckRewardTime(); }

std::string ActivityDungeonManager::GetOpenLevel() {
  if (!(IsPreviewOpen() || IsOpen())) return {};
  // The row is present here, since both questions above answer false without one.
  return ActivityOpening::Of(*_curActivity).OpenLevelText(true);
}

// Turns the rows into points numbered from 1. With five rows and boxes on the third and fifth,
// point 3 is a kBox and point 5 a kLastBox. If the last row is a level, the map has no kLastBox,
// and a row whose RewardsPos is neither 0 nor 1 stays kOther.
std::vector<LevelPointData> ActivityDungeonManager::GetLevelPointDatas() const {
  std::vector<LevelPointData> points;
  points.reserve(_levelGroups.size());
  for (size_t i = 0; i < _levelGroups.size(); ++i) {
    const LevelGroup& row = *_levelGroups[i];
    LevelPointData& point = points.emplace_back();
    point.id = row.LevelId;
    point.num = static_cast<int>(i) + 1;
    if (row.RewardsPos == 0) {
      point.type = LevelPointData::kLevel;
      point.levelNum = row.LevelTip;
      point.levelID = row.DungeonLevelId;
      point.settlementRewards = row.SettlementRewards;
    } else if (row.RewardsPos == 1) {
      point.type = i + 1 == _levelGroups.size() ? LevelPointData::kLastBox : LevelPointData::kBox;
      point.boxRewardId = row.BoxRewardsId;
      point.boxResId = row.BoxId;
      point.boxResDatas = GetResDataByIndex(row.BoxRewardsId);
    }
  }
  return points;
}

ResList ActivityDungeonManager::GetResDataByIndex(int boxRewardId) const {
  for (const auto& row : _rewardsDungeons) {
    if (row->Id == boxRewardId) return ResData::FromColumns(row->RewardIds, row->Nums);
  }
  return {};
}

int ActivityDungeonManager::GetCurNum() {
  StorageFlowerDungeonActivity& record = StorageDungeon();
  // Points count from 1, so a record still at 0 is moved to the first point and stored that way.
  if (record.CurNum() == 0) record.SetCurNum(1);
  return record.CurNum();
}

int ActivityDungeonManager::GetLastNum() {
  StorageFlowerDungeonActivity& record = StorageDungeon();
  if (record.LastNum() == 0) record.SetLastNum(1);
  return record.LastNum();
}

// With upTo at 4 and points 1 to 3 finished, point 3 is kFinished, 4 is kReached and 5 is kLocked.
// The last point can be finished while still the current one, because AddCurNum does not go past
// it.
int ActivityDungeonManager::StateOf(int num, int upTo) {
  if (num > upTo) return kLocked;
  return IsCompleteNums(num) ? kFinished : kReached;
}

int ActivityDungeonManager::GetCurState(int num) { return StateOf(num, GetCurNum()); }
// Differs from GetCurState only in how far the player is taken to have come; both read the same
// list of finished points.
int ActivityDungeonManager::GetLastState(int num) { return StateOf(num, GetLastNum()); }

// The argument is the point just done, not the new position. A point already finished moves
// nothing, so replaying it does not push the player on, and this must run before AddReceivedNums
// marks the point.
void ActivityDungeonManager::AddCurNum(int num) {
  if (IsCompleteNums(num)) return;
  StorageDungeon().SetCurNum(std::min(GetCurNum() + 1, GetAllNum()));
}

void ActivityDungeonManager::AddReceivedNums(int num) {
  auto& finished = StorageDungeon().CompleteNum();
  if (!finished.Contains(num)) finished.Add(num);
}

void ActivityDungeonManager::RefreshLastLayerNum() {
  StorageFlowerDungeonActivity& record = StorageDungeon();
  record.SetLastNum(record.LastNum() + 1);
}

bool ActivityDungeonManager::IsCompleteNums(int num) { return StorageDungeon().CompleteNum().Contains(num); }

// Looks for a box that the player has reached but that is not in the finished list. The place in
// the list plus 1 is the point's number.
bool ActivityDungeonManager::IsHaveReward() {
  for (size_t i = 0; i < _levelGroups.size(); ++i) {
    if (_levelGroups[i]->RewardsPos == 1 && GetCurState(static_cast<int>(i) + 1) == kReached) return true;
  }
  return false;
}

void ActivityDungeonManager::ReceiveReward(const ResList& resDatas) {
  if (!resDatas.empty()) UserData::Instance().AddRes(resDatas, {_traits.reason});
}

// Remembers the chosen point for the level about to be played: LevelComplete and
// GetSettlementRewards work from these fields. The flag stays true until a win replaces it with
// whether the point had been finished before.
void ActivityDungeonManager::SetCurLevelInfo(const LevelPointData& point) {
  curNum = point.num;
  curLevelNum = point.levelNum;
  curLevelID = point.levelID;
  settlementRewards = point.settlementRewards;
  isCompleteThisNum = true;
}

int ActivityDungeonManager::GetCurID() {
  const int index = GetCurNum() - 1;
  // The stored number can lie outside the list, for one when no points are loaded; 0 then stands
  // for no point. The result is the row's own LevelId, not the DungeonLevelId that the level is
  // loaded by.
  if (index < 0 || index >= GetAllNum()) return 0;
  return _levelGroups[index]->LevelId;
}

// Opens the window itself rather than only answering. Players who have seen the join window get
// the map; the others get the join window, with 1 as its argument.
bool ActivityDungeonManager::CanShowUI() {
  if (!IsOpen() || !CheckRewardTime()) return false;
  StorageFlowerDungeonActivity& record = StorageDungeon();
  if (CommonUtils::IsSameDayWithToday(record.UiPopTime())) return false;
  const bool joined = record.IsOpenActivityJoinUI();
  const std::string window = joined ? Layout("UIFlowerDungeonMap") : Layout("UITileFlowerDungeon");
  const Ref<UIWindow> opened =
      joined ? Windows().OpenWindow(window, true, {}) : Windows().OpenWindow(window, true, {1});
  // A window that did not open is no popup shown: the day stays free for another try.
  if (!opened) return false;
  BITileDungeonIconPop(joined ? 2 : 1);
  record.SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  return true;
}

// Works only after SetBackHomeFromGame and only for a level of this dungeon. A level of the other
// kind leaves the flag standing.
bool ActivityDungeonManager::CanShowUIFormLevel(Action<> onCloseMapUI) {
  if (!IsOpen() || !CheckRewardTime() || !IsBackHoneFormGame) return false;
  if (!LevelDataModel::Instance().IsLevelEnum(_traits.levelKind)) return false;
  // Cleared before the map opens, so one return from a level opens it once.
  IsBackHoneFormGame = false;
  // Uses up the day's popup too, so CanShowUI does not open the map again on the same day.
  StorageDungeon().SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  Windows().OpenWindow(Layout("UIFlowerDungeonMap"), false, {std::move(onCloseMapUI)});
  return true;
}

void ActivityDungeonManager::CloseMapAndTip() {
  // Closing needs no registration, so this asks the window manager directly; a window that is not
  // open is skipped.
  UIManager& windows = UIManager::Instance();
  for (const char* name : {"UIFlowerDungeonMap", "UITileFlowerDungeonTip"}) {
    if (const Ref<UIWindow> window = windows.GetOpenedWindowByPath(Layout(name))) window->CloseWindowWithinUIMgr(true);
  }
}

void ActivityDungeonManager::ShowCongratulations() {
  Windows().OpenWindow(Layout("UIFlowerDungeonCongratulations"), false, {});
}

Ref<DungeonTargetPanel> ActivityDungeonManager::CheckShowDungeonPoint(Node* parent) {
  // The type is written with its namespace because inside this class plain Layout means the
  // method.
  const auto layout = ResourcesManager::Instance().LoadResource<velmora::Layout>(Layout("e_FlowerDungeonPoint"));
  if (!layout || !parent) return nullptr;
  const Ref<Node> panel = layout->Instantiate(parent);
  panel->SetLocalPosition(Vec3(0, CommonUtils::IsAtMost16By10() ? 0.f : -30.f, 0));
  panel->SetLocalScale(1);
  panel->SetActive(true);
  return panel->GetOrAdd<DungeonPointPanel>();
}

void ActivityDungeonManager::CheckLevelGuide(const Ref<Node>& panel) {
  StorageFlowerDungeonActivity& record = StorageDungeon();
  // Without a panel the guide has nothing to point at, so it stays due for a later call.
  if (record.LevelGuideIsComplete() || !panel) return;
  Windows().OpenWindow(Layout("UIFlowerDungeonPopGuide"), false, {panel->Position(), panel->GetRect()->Size(), panel});
  record.SetLevelGuideIsComplete(true);
}

void ActivityDungeonManager::SendEvent(GameEventType type, std::string data2, std::string data3) {
  GameBIManager::Instance().SendGameEvent(type, LevelCountText(), std::move(data2), std::move(data3));
}

void ActivityDungeonManager::BITileDungeonIcon() { SendEvent(_traits.iconEvent, std::to_string(GetCurID())); }
void ActivityDungeonManager::BITileDungeonLevel(int levelID) { SendEvent(_traits.levelEvent, std::to_string(levelID)); }
void ActivityDungeonManager::BITileDungeonRewards(int levelID) {
  SendEvent(_traits.rewardsEvent, std::to_string(levelID));
}
void ActivityDungeonManager::BITileDungeonIconPop(int type) {
  // Any type but 1 is reported as the map; CanShowUI sends 1 for the join window and 2 for the
  // map.
  SendEvent(_traits.iconPopEvent, type == 1 ? "弹窗" : "副本大地图", std::to_string(GetCurID()));
}

void ActivityDungeonManager::ClearCache() {
  // Empties the records of every run of this dungeon, not just the present one.
  if (IsOpen()) _traits.records().Clear();
}

void ActivityDungeonManager::SetCurNum(int num) {
  // With no points the upper bound would be 0, below the lower bound of 1, and std::clamp does not
  // allow that.
  if (!IsOpen() || GetAllNum() == 0) return;
  StorageDungeon().SetCurNum(std::clamp(num, 1, GetAllNum()));
  // Fills in the finished list behind the new position: jumping to 5 marks 1 to 4, boxes included,
  // without paying them.
  for (int point = 1; point < StorageDungeon().CurNum(); ++point) AddReceivedNums(point);
}

void ActivityDungeonManager::SetLastNum(int num) {
  if (!IsOpen() || GetAllNum() == 0) return;
  StorageDungeon().SetLastNum(std::clamp(num, 1, GetAllNum()));
}

// The level side.

void ActivityDungeonManager::InitLevelConfig() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kDungeon);
  _levelConfigs = tables.GetConvertedTable<TableLevelConfig, TableDungeonLevelConfig>();
  _levelDict = {};
  for (const auto& row : _levelConfigs) _levelDict.insert_or_assign(row->id, row);
  _difficultyDict = {};
  for (const auto& row : tables.GetConvertedTable<TableDynamicDifficulty, TableDungeonDynamicDifficulty>()) {
    // Keyed by layout alone, so among several rows for one layout the last is kept.
    _difficultyDict.insert_or_assign(row->layout, row);
  }
  _tileTypeConfigs = tables.GetTable<TableDungeonTileConf>();
}

RowPtr<TableLevelConfig> ActivityDungeonManager::GetLevelConfigByLevelID(int levelId) const {
  return _levelDict.ValueOr(levelId);
}

RowPtr<TableDynamicDifficulty> ActivityDungeonManager::GetDynamicDifficulty(int layout) const {
  return _difficultyDict.ValueOr(layout);
}

std::vector<int> ActivityDungeonManager::GetTileCons() const {
  std::vector<int> kinds;
  for (const auto& row : _tileTypeConfigs) kinds.push_back(row->tileId);
  return kinds;
}

// Both dungeons answer the same ports, so this is how a manager tells that the level being played
// is its own.
bool ActivityDungeonManager::IsPlayingMine() const { return LevelDataModel::Instance().IsLevelEnum(_traits.levelKind); }

int ActivityDungeonManager::GetSettlementRewards() const {
  // The port's method is const, but IsOpen and IsCompleteNums reach the record through a call that
  // may add it.
  auto& self = const_cast<ActivityDungeonManager&>(*this);
  // A finished point pays nothing more. LevelComplete marks the point, so the amount has to be
  // read before it runs.
  if (!IsPlayingMine() || !self.IsOpen() || self.IsCompleteNums(curNum)) return 0;
  return settlementRewards;
}

// The order matters. With the player at 4, winning point 4 first notes that it was not finished,
// then moves the position to 5, then adds 4 to the list. Marking it first would make the win look
// like a replay and leave the player at 4.
void ActivityDungeonManager::LevelComplete() {
  if (!IsPlayingMine() || !IsOpen()) return;
  isCompleteThisNum = IsCompleteNums(curNum);
  AddCurNum(curNum);
  AddReceivedNums(curNum);
}

// Starts a level with three equal copies that then drift apart: _targetLogic drops as soon as a
// match is counted, _targetUI when the display catches up, and _targetLock goes to 0 when its seat
// is released.
void ActivityDungeonManager::SetTargetTileTypeNumInfo(const OrderedMap<int, int>& targets,
                                                      const OrderedMap<int, int>& totals) {
  _countedTileIds.clear();
  _targetTotals = totals;
  _targetLogic = targets;
  _targetUI = targets;
  _targetLock = targets;
}

DungeonTargetResult ActivityDungeonManager::UpdateTargetTileTypeNumDic(
    int tileType, const std::vector<std::shared_ptr<M3Item>>& tiles) {
  int* remaining = _targetLogic.Find(tileType);
  if (!remaining || *remaining < 1) return DungeonTargetResult::None;
  // Kept so that CheckThisM3ItemIsUnlock does not count these tiles a second time.
  for (const auto& tile : tiles) _countedTileIds.push_back(tile->ID);
  // With a match count of 3, a target of 9 goes to 6, 3 and 0: two matches return Advanced, the
  // third Completed. A rest below 4 ends at 0 rather than going negative.
  if (*remaining >= 4) {
    *remaining -= M3Const::kM3MatchCount;
    return DungeonTargetResult::Advanced;
  }
  *remaining = 0;
  return DungeonTargetResult::Completed;
}

// Steps by the result handed in instead of copying _targetLogic, which may already be further on.
// If the rules went from 9 to 3 in two matches, the display still shows 6 after the first.
void ActivityDungeonManager::SyncTargetTileTypeNumUIDic(int tileType, DungeonTargetResult result) {
  int* shown = _targetUI.Find(tileType);
  if (!shown) return;
  if (result == DungeonTargetResult::Completed) *shown = 0;
  if (result == DungeonTargetResult::Advanced) *shown -= M3Const::kM3MatchCount;
}

void ActivityDungeonManager::SyncTargetTileTypeNumLockDic(int tileType) {
  // This count never steps down: it holds the full target until the release and 0 after it.
  if (int* lock = _targetLock.Find(tileType)) *lock = 0;
}

// Tells whether the next match would complete the target: exactly one match must be left, and
// enough tiles not yet counted must be there. With a match count of 3 and four tiles, one already
// counted leaves three and passes; two counted fail. The tiles' own type is not checked, so the
// caller passes tiles of this type.
bool ActivityDungeonManager::CheckThisM3ItemIsUnlock(int type, const M3ItemList& tiles) {
  if (_targetLogic.ValueOr(type) != M3Const::kM3MatchCount) return false;
  const auto fresh = std::ranges::count_if(tiles, [this](const M3ItemPtr& tile) {
    return std::ranges::find(_countedTileIds, tile->ID) == _countedTileIds.end();
  });
  return fresh >= M3Const::kM3MatchCount;
}

int ActivityDungeonManager::GetCurLockCount() {
  // The lock counts outlive their level, so without this check another kind of level would see the
  // old ones.
  if (!IsPlayingMine()) return 0;
  return static_cast<int>(std::ranges::count_if(_targetLock, [](const auto& entry) { return entry.second > 0; }));
}

SpritePtr ActivityDungeonManager::GetMapBg() {
  return ResourcesManager::Instance().GetSpriteVariant(_traits.backgroundAtlas, _traits.backgroundSprite);
}

std::string ActivityDungeonManager::GetTargetDebugInfoStr() const {
  std::string text;
  // Prints the count the rules use, which can be ahead of the number on the panel.
  for (const auto& [type, remaining] : _targetLogic) {
    if (!text.empty()) text += "\n";
    text += fmt::format("<color=#FF0000>目标花色id:{0} 目标数量:{1} 关卡总数量:{2}</color>", type, remaining,
                        _targetTotals.ValueOr(type));
  }
  return text;
}

}  // namespace velmora
