/*
 * Runs a timed activity that lends the player a room: config rows choose the run, wins on its own
 * level track move a counter, and furnishing the room makes chests due. Setup fills the
 * dictionaries, looks up the current row by the record's active id, then splits that row's chest
 * texts by room. Progress lives in two stores, the record under the activity id and the
 * passed-level count in the game storage, and CollectRoomData keeps them in step when a new id
 * arrives. Popups share one time stamp in the record, written after a window has opened.
 */
#include "liveops/collectroom/collect_room_manager.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "app/systems/room_res_system.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/rewards/chest_windows.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "home/rooms/room_manager.h"
#include "liveops/collectroom/collect_room_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/user_group_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using CollectRoom::ActivityConfig;
using CollectRoom::Chests;
using CollectRoom::CollectRoomLevelCount;
using CollectRoom::Common;

// The chest getters return references, so a room without an entry needs a list that outlives the
// call.
const std::vector<int> kDefaultList;

StorageM3Game& GameStorage() { return *StorageManager::GetStorage<StorageM3Game>(); }

ConfigManagerBase& Module() { return CollectRoomConfigManager::Instance(); }

int PlayedMainLevels() { return GameStorage().PlayedLevelCount(); }

// "1,2,3" as its numbers; a piece that is no number counts 0, and an empty text gives none.
std::vector<int> StringToIntList(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) return numbers;
  // A bad piece keeps its place as 0, so "5,x,9" gives 5, 0, 9. Chests and percentages are paired
  // by position, and dropping a piece would shift the ones after it.
  for (const std::string& piece : Strings::Split(text, ','))
    numbers.push_back(Numbers::TryParseInt(Strings::Trim(piece)).value_or(0));
  return numbers;
}

// The steps of the guides' analytics, by guide row.
std::optional<int> GuideStep(int guideId) {
  // The steps do not follow the row numbers: rows 45 and 46 are steps 3 and 4, ahead of 43 and 44.
  // A row without a step makes FinishGuide send nothing.
  switch (guideId) {
    case 41: return 1;
    case 42: return 2;
    case 45: return 3;
    case 46: return 4;
    case 43: return 5;
    case 44: return 6;
    default: return std::nullopt;
  }
}

}  // namespace

ActivityCollectRoomManager& ActivityCollectRoomManager::Instance() {
  // Allocated once and not deleted, so the manager stays valid while other statics are destroyed
  // at exit.
  static auto* const manager = new ActivityCollectRoomManager();
  return *manager;
}

// The record.

StorageCollectRoomActivity& ActivityCollectRoomManager::CollectRoomData() {
  auto& records = ActivityStorageData().CollectRoomData();
  // An id without a record starts a new run: the records of earlier runs are dropped, and the
  // passed-level count is reset by hand because it lies in the game storage, outside this record,
  // and would carry over. A plain read through this method can therefore write to storage.
  if (!records.ContainsKey(ActivityId)) {
    records.Clear();
    records.GetOrAdd(ActivityId);
    GameStorage().SetActivityPlayedLevelCount(0);
  }
  return *records.GetOrAdd(ActivityId);
}

// The activity contract.

void ActivityCollectRoomManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  publicConfig.InitFromServerData(data.configJson);
  InitServerDataFinish();
  Log::Debug("InitConfig:{}", Guid());
}

// The steps are listed in the order they depend on one another. InitConfigHubData fills the
// dictionaries and gives the record its active id, InitModel looks that id up, and InitRoomData
// reads the row it found.
void ActivityCollectRoomManager::InitServerDataFinish() {
  SetUpOnce(*this,
            {&ActivityCollectRoomManager::InitUI, &ActivityCollectRoomManager::InitConfigHubData,
             &ActivityCollectRoomManager::InitModel, &ActivityCollectRoomManager::InitRoomData},
            _curActivity);
}

void ActivityCollectRoomManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const char* path : {MainUI, HelpUI, FailUI})
    windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
}

void ActivityCollectRoomManager::InitConfigHubData() {
  // The dictionaries are emptied before they are filled, so that ids gone from a newer config do
  // not linger.
  _chestDict = {};
  for (const auto& row : Module().GetConfig<Chests>()) {
    _chestDict.insert_or_assign(row->Id, ResData::FromColumns(row->Rewards, row->RewardsCount));
  }
  _activityCfgDict = {};
  for (const auto& row : Module().GetConfig<ActivityConfig>()) _activityCfgDict.insert_or_assign(row->Id, row);
  _levelCountDict = {};
  const auto levelCounts = Module().GetConfig<CollectRoomLevelCount>();
  for (const auto& row : levelCounts) _levelCountDict.insert_or_assign(row->Id, row);
  // The row count doubles as the last position of the track, which relies on ids running from 1
  // without gaps: 50 rows mean positions 1 to 50.
  _maxLevelIdx = static_cast<int>(levelCounts.size());
  InitActivityData();
}

void ActivityCollectRoomManager::InitActivityData() {
  StorageCollectRoomActivity& record = CollectRoomData();
  // An id already in the record wins over the config, so a player whose user group changes during
  // a run keeps the row he began with. UpdateActivityState sets the id to 0 to force a new choice.
  if (record.ActiveId() > 0) return;
  if (const RowPtr<Common> common = GetCommon()) record.SetActiveId(common->ActivityId);
}

void ActivityCollectRoomManager::InitModel() { _curActivity = _activityCfgDict.ValueOr(CollectRoomData().ActiveId()); }

Rows<Common> ActivityCollectRoomManager::GetCommons() {
  // Remote rows are used as they come, while fallback rows are filtered by the player's user
  // group. The filtered rows are kept in _commons and reused; an empty result is searched for
  // again on the next call.
  if (Module().IsRemote()) return Module().GetConfig<Common>();
  if (_commons.empty()) {
    const int group = UserGroupManager::Instance().UserGroup();
    for (const auto& row : Module().GetConfig<Common>()) {
      if (std::ranges::find(row->UserGroup, group) != row->UserGroup.end()) _commons.push_back(row);
    }
  }
  return _commons;
}

RowPtr<Common> ActivityCollectRoomManager::GetCommon() {
  return FindRow(GetCommons(), &Common::SubUserGroup, UserGroupManager::Instance().SubUserGroup());
}

void ActivityCollectRoomManager::InitRoomData() {
  _roomChestDict = {};
  _roomProgressDict = {};
  if (!_curActivity || _curActivity->RoomIds.empty()) return;
  // Without chests or percentages both dictionaries stay empty, so the chest getters return an
  // empty list and no chest falls due. The two messages say that the rewards, or the progress, are
  // not configured.
  if (_curActivity->ChestIdx.empty()) return Log::Error("严重错误：未配置奖励");
  if (_curActivity->Progress.empty()) return Log::Error("严重错误：未配进度");
  const std::vector<std::string> chests = Strings::Split(_curActivity->ChestIdx, '#');
  const std::vector<std::string> progress = Strings::Split(_curActivity->Progress, '#');
  // Rooms take the part of both texts at their own position. With RoomIds 7 and 8, ChestIdx
  // "1,2#3,4" and Progress "50,100#40,100", room 8 gets chests 3 and 4, due at 40 and 100 per
  // cent. The loop ends with the shortest of the three, and rooms beyond that get no entry.
  for (size_t i = 0; i < _curActivity->RoomIds.size() && i < chests.size() && i < progress.size(); ++i) {
    _roomChestDict.insert_or_assign(_curActivity->RoomIds[i], StringToIntList(chests[i]));
    _roomProgressDict.insert_or_assign(_curActivity->RoomIds[i], StringToIntList(progress[i]));
  }
}

void ActivityCollectRoomManager::UpdateActivityState() {
  if (!_curActivity || PlayedMainLevels() < UnlockLevel()) return;
  StorageCollectRoomActivity& record = CollectRoomData();
  // UpdateSubActivityTime sets this flag when it records the times of the run. Until then the row
  // is chosen afresh from the player's current groups; afterwards this method leaves the choice
  // alone.
  if (record.IsActivityUnlock()) return;
  record.SetActiveId(0);
  InitActivityData();
  InitModel();
}

void ActivityCollectRoomManager::UpdateSubActivityTime(uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime,
                                                       uint64_t, uint64_t) {
  StorageCollectRoomActivity& record = CollectRoomData();
  if (record.StartTimeMs() == startTime || record.EndTimeMs() == endTime || record.RewardEndTimeMs() == rewardEndTime)
    return;
  record.SetStartTimeMs(startTime);
  record.SetEndTimeMs(endTime);
  record.SetRewardEndTimeMs(rewardEndTime);
  record.SetIsActivityUnlock(true);
}

void ActivityCollectRoomManager::CheckOrDownloadOtherRes() {
  if (!_curActivity) return;
  // The whole list is fetched, not just the current room, because IsRoomResReady, and IsEnable
  // through it, waits for all of the row's rooms.
  for (const int roomId : _curActivity->RoomIds) {
    if (!RoomResSystem::Instance().IsRoomResReady(roomId, false)) roomDownloader.DownLoadRoomRes(roomId);
  }
}

std::string ActivityCollectRoomManager::ActiveActivityGuid() {
  // Asking for the guid also resets the token counter, even when the answer is empty. A finished
  // room gives the empty guid although a chest may still be waiting.
  TokenCollect = 0;
  return IsEnable() && !IsCurRoomFinish() ? Guid() : "";
}

// State.

int ActivityCollectRoomManager::UnlockLevel() {
  const int configured = GlobalConfigManager::Instance().GetNumValue("UnlockCollectRoomLevel");
  // A setting of 0 or less falls back to the default of 30, so 0 does not mean unlocked from the
  // start.
  return configured > 0 ? configured : kDefaultUnlockLevel;
}

bool ActivityCollectRoomManager::IsEnable() {
  if (!_curActivity || PlayedMainLevels() < UnlockLevel()) return false;
  // While the activity is open this check passes without regard to chests. In the reward period it
  // passes only as long as a chest is due and unclaimed, so claiming the last due one turns the
  // activity off.
  if (!IsActivityOpened(false) && !(IsActivityInReward() && IsCanRewardChest())) return false;
  return IsRoomResReady();
}

// Looser than IsEnable: it asks neither for a chest to claim in the reward period nor for the
// room's resources. The cast is there because UnlockLevel is not const.
bool ActivityCollectRoomManager::IsCollectRoomOpen() const {
  auto& self = const_cast<ActivityCollectRoomManager&>(*this);
  return _curActivity && PlayedMainLevels() >= self.UnlockLevel() &&
         (self.IsActivityOpened(false) || self.IsActivityInReward());
}

bool ActivityCollectRoomManager::IsActiveRoom(int roomId) const {
  auto& self = const_cast<ActivityCollectRoomManager&>(*this);
  return _curActivity && !_curActivity->RoomIds.empty() && self.IsActivityOpened(false) &&
         PlayedMainLevels() >= self.UnlockLevel() &&
         std::ranges::find(_curActivity->RoomIds, roomId) != _curActivity->RoomIds.end();
}

bool ActivityCollectRoomManager::IsActivityActive() {
  // A finished room keeps the activity active while a chest is still due, so that the player can
  // collect it.
  return IsEnable() && !(IsCurRoomFinish() && !IsCanRewardChest());
}

bool ActivityCollectRoomManager::IsOpenGuide() { return IsEnable() && !IsCurRoomFinish(); }

bool ActivityCollectRoomManager::IsCurRoomFinish() const {
  return RoomManager::Instance().IsRoomFinish(GetCurRoomId());
}

bool ActivityCollectRoomManager::IsReachLevelMax() const {
  // A track without rows does not count as finished; otherwise 0 passed of 0 would read as the
  // end. With 50 rows the end comes at 50 passed levels, when GetCurLevelCountIdx already gives
  // 51.
  return _maxLevelIdx > 0 && GetPassedLevelCount() >= _maxLevelIdx;
}

bool ActivityCollectRoomManager::IsRoomResReady() const {
  // The empty list is tested first because all_of is true for an empty range, which would report a
  // row without rooms as ready.
  if (!_curActivity || _curActivity->RoomIds.empty()) return false;
  return std::ranges::all_of(_curActivity->RoomIds,
                             [](int roomId) { return RoomResSystem::Instance().IsRoomResReady(roomId, false); });
}

int ActivityCollectRoomManager::GetCurRoomId() const {
  if (!_curActivity) return 0;
  auto& self = const_cast<ActivityCollectRoomManager&>(*this);
  const int index = self.CollectRoomData().CurRoomIdx();
  // Room 0 stands for no room: there is no current row, or the stored index lies outside its list.
  // CurRoomId turns that 0 into an empty optional.
  return index >= 0 && index < std::ssize(_curActivity->RoomIds) ? _curActivity->RoomIds[index] : 0;
}

std::optional<int> ActivityCollectRoomManager::CurRoomId() const {
  const int roomId = GetCurRoomId();
  return roomId > 0 ? std::optional<int>(roomId) : std::nullopt;
}

// The level track.

int ActivityCollectRoomManager::GetPassedLevelCount() const {
  // Gives 0 as long as the game storage is not found, so the count can be asked for before it
  // exists.
  return StorageManager::FindStorage<StorageM3Game>() != nullptr ? GameStorage().ActivityPlayedLevelCount() : 0;
}

RowPtr<CollectRoomLevelCount> ActivityCollectRoomManager::GetActivityLevelCountData(int index) const {
  // Once the track is finished the current index is one past the last row, so null is an expected
  // answer here. The callers fall back to level group 1 or to 0 collection tiles.
  const RowPtr<CollectRoomLevelCount> row = _levelCountDict.ValueOr(index);
  if (!row) Log::Error("Can't find data for level count {0}", index);
  return row;
}

int ActivityCollectRoomManager::CurrentLevelGroup() const {
  const auto row = GetActivityLevelCountData(GetCurLevelCountIdx());
  return row ? row->LevelGroup : 1;
}

int ActivityCollectRoomManager::GetCurLevelInLevelGroup(int levelGroupId) {
  const auto group = M3ConfigManager::Instance().GetLevelGroup(levelGroupId);
  auto& indexes = CollectRoomData().LevelGroupIndex();
  // Reading a group for the first time stores index 0 for it, which is the entry PassLevelGroup
  // expects to find when that level is won.
  if (!indexes.ContainsKey(levelGroupId)) indexes.Set(levelGroupId, 0);
  // A group without levels has no next level to give.
  if (!group || group->levels.empty()) return 0;
  // The stored index grows without wrapping, and the remainder brings it back into the group: with
  // 3 levels, index 4 gives levels[1]. The levels therefore repeat in order when the track visits
  // the group more often than it has levels.
  const int index = indexes.ValueOr(levelGroupId);
  return group->levels[static_cast<size_t>(index) % group->levels.size()];
}

void ActivityCollectRoomManager::PassLevelGroup(int levelGroupId) {
  auto& indexes = CollectRoomData().LevelGroupIndex();
  if (!indexes.ContainsKey(levelGroupId)) {
    Log::Warning("Can't find recorded index for level group {0}", levelGroupId);
    indexes.Set(levelGroupId, 0);
  }
  indexes.Set(levelGroupId, indexes.ValueOr(levelGroupId) + 1);
}

int ActivityCollectRoomManager::GetCollectCount() const {
  const auto row = GetActivityLevelCountData(GetCurLevelCountIdx());
  return row ? row->CollectToken : 0;
}

int ActivityCollectRoomManager::GetWinCoins() const { return _curActivity ? _curActivity->WinCoin : 0; }
int ActivityCollectRoomManager::GetWinKeys() const { return _curActivity ? _curActivity->WinCollectToken : 0; }
int ActivityCollectRoomManager::GetRvToken() const { return _curActivity ? _curActivity->RvCollectToken : 0; }

int ActivityCollectRoomManager::GetFailedCount() const {
  return const_cast<ActivityCollectRoomManager&>(*this).CollectRoomData().LastLevelRet();
}

bool ActivityCollectRoomManager::IsLastPlayedLevel(int levelId) {
  return levelId == CollectRoomData().LastPlayedLevel();
}

bool ActivityCollectRoomManager::IsCollectLevel() const {
  return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ActivityCollect);
}

void ActivityCollectRoomManager::LevelComplete() {
  if (!IsCollectLevel()) return;
  StorageCollectRoomActivity& record = CollectRoomData();
  record.SetLastPlayedLevel(LevelDataModel::Instance().CurrLevelID);
  // The group moves on before the passed count does, because GetCurLevelCountIdx is derived from
  // that count. Raising the count first would look up the next position and could advance the
  // wrong group.
  if (!IsReachLevelMax()) {
    if (const auto row = GetActivityLevelCountData(GetCurLevelCountIdx())) PassLevelGroup(row->LevelGroup);
  }
  // The cap holds the count at the number of rows, so wins after the end of the track do not push
  // it further.
  if (GameStorage().ActivityPlayedLevelCount() < _maxLevelIdx)
    GameStorage().SetActivityPlayedLevelCount(GameStorage().ActivityPlayedLevelCount() + 1);
  // A win ends the run of losses that GetFailedCount reports.
  record.SetLastLevelRet(0);
}

void ActivityCollectRoomManager::LevelFail() {
  if (!IsCollectLevel()) return;
  StorageCollectRoomActivity& record = CollectRoomData();
  const int levelId = LevelDataModel::Instance().CurrLevelID;
  // Counts losses in a row on one level: two on level 12 give 2, and a loss on level 15 then
  // starts again at 1. A win stores its level with a count of 0, so a later loss on that level
  // also gives 1.
  if (record.LastPlayedLevel() == levelId) {
    record.SetLastLevelRet(record.LastLevelRet() + 1);
  } else {
    record.SetLastPlayedLevel(levelId);
    record.SetLastLevelRet(1);
  }
}

// Chests.

const std::vector<int>& ActivityCollectRoomManager::GetCurRoomChestsCfg() const {
  const std::vector<int>* chests = _roomChestDict.Find(GetCurRoomId());
  return chests ? *chests : kDefaultList;
}

const std::vector<int>& ActivityCollectRoomManager::GetCurRoomChestProgressCfg() const {
  const std::vector<int>* progress = _roomProgressDict.Find(GetCurRoomId());
  return progress ? *progress : kDefaultList;
}

int ActivityCollectRoomManager::Percent() const {
  // The cast cuts the fraction off rather than rounding, so a share of 0.597 is 59 per cent and a
  // chest set at 60 is not due yet.
  return static_cast<int>(RoomManager::Instance().GetRoomProgress(GetCurRoomId()) * 100);
}

bool ActivityCollectRoomManager::IsRewarded(int chestId) { return CollectRoomData().ClaimedData().ValueOr(chestId); }

std::optional<size_t> ActivityCollectRoomManager::FirstDue(bool unclaimedOnly) {
  const std::vector<int>& chests = GetCurRoomChestsCfg();
  const std::vector<int>& progress = GetCurRoomChestProgressCfg();
  // Chests and percentages are matched by position, so lists of different length give no chest
  // rather than a wrong pair. For chests 11, 12, 13 at 30, 60, 100 with the room at 65 per cent
  // and 11 claimed, the result is position 1, or position 0 when claimed chests count too.
  if (chests.empty() || progress.empty() || chests.size() != progress.size()) return std::nullopt;
  const int percent = Percent();
  for (size_t i = 0; i < chests.size(); ++i) {
    if (percent >= progress[i] && !(unclaimedOnly && IsRewarded(chests[i]))) return i;
  }
  return std::nullopt;
}

bool ActivityCollectRoomManager::IsCanReward() { return FirstDue(true).has_value(); }

// Tells only whether the chest's percentage is reached. A chest already claimed still gives true,
// unlike in IsCanReward without an argument.
bool ActivityCollectRoomManager::IsCanRewardById(int chestId) {
  const std::vector<int>& chests = GetCurRoomChestsCfg();
  const std::vector<int>& progress = GetCurRoomChestProgressCfg();
  if (chests.empty() || progress.empty() || chests.size() != progress.size()) return false;
  const auto at = std::ranges::find(chests, chestId);
  return at != chests.end() && Percent() >= progress[at - chests.begin()];
}

bool ActivityCollectRoomManager::IsAllRewarded() {
  // A room without chests counts as fully rewarded, since all_of is true for an empty list, and
  // IsCanRewardChest is then false.
  return std::ranges::all_of(GetCurRoomChestsCfg(), [this](int chestId) { return IsRewarded(chestId); });
}

int ActivityCollectRoomManager::GetCurChestId() {
  const auto due = FirstDue(true);
  return due ? GetCurRoomChestsCfg()[*due] : 0;
}

bool ActivityCollectRoomManager::IsBigBox(int chestId) const {
  const std::vector<int>& chests = GetCurRoomChestsCfg();
  // The last chest in the room's list is the big one, and TryOpenChests shows it in a window of
  // its own. Reordering ChestIdx changes which chest that is.
  return !chests.empty() && chests.back() == chestId;
}

ResList ActivityCollectRoomManager::GetRewardData(int chestId) const {
  if (const ResList* rewards = _chestDict.Find(chestId)) return *rewards;
  Log::Error("Can't find chest  {0}", chestId);
  return {};
}

// Handles one chest per call, the first unclaimed one in list order that is due; others that are
// due wait for further calls. With nothing due finishCall runs at once, otherwise it is handed to
// the reward window.
void ActivityCollectRoomManager::TryOpenChests(Action<> finishCall) {
  const int chestId = GetCurChestId();
  // Nothing is due: there is no chest to open.
  if (chestId == 0) {
    if (finishCall) finishCall();
    return;
  }
  StorageCollectRoomActivity& record = CollectRoomData();
  // Counted before this chest is marked, hence the added one: with two chests claimed earlier, the
  // event carries "3".
  const auto claimed = std::ranges::count_if(record.ClaimedData(), [](const auto& entry) { return entry.second; });
  SendOps(5, std::to_string(claimed + 1));
  const ItemChangeReasonArgs reason(ItemChangeReason::RefurbishRoom, std::to_string(GetPassedLevelCount()));
  // The reward-box window credits the wallet as it opens, so the chest is claimed with it.
  CommonGetRewardBoxController::ShowAndUpdateUserData(GetRewardData(chestId), reason,
                                                      IsBigBox(chestId) ? OpenBox1 : OpenBox, std::move(finishCall));
  record.ClaimedData().Set(chestId, true);
  // The chest marked claimed and what it holds go to the disk in one save, before its window shows them.
  KeptClaims::SaveWithProfile();
}

// Windows and popups.

bool ActivityCollectRoomManager::OpenMainUI(bool isPop) {
  if (!IsEnable()) return false;
  return static_cast<bool>(UIManager::Instance().OpenWindow(MainUI, isPop, {}));
}

void ActivityCollectRoomManager::OpenHelpUI() { UIManager::Instance().OpenWindow(HelpUI, false, {}); }

void ActivityCollectRoomManager::OpenFirstHelpUI(Action<> callBack) {
  StorageCollectRoomActivity& record = CollectRoomData();
  // The flag belongs to the activity's record, so the help opens by itself once per run. On that
  // occasion the callback goes to the window, and on later calls it runs directly.
  if (!record.IsPopupHelp()) {
    record.SetIsPopupHelp(true);
    UIManager::Instance().OpenWindow(HelpUI, false, {callBack});
    return;
  }
  if (callBack) callBack();
}

bool ActivityCollectRoomManager::CanShowUI() {
  if (!IsActivityOpened(false) || IsCurRoomFinish() || IsReachLevelMax()) return false;
  StorageCollectRoomActivity& record = CollectRoomData();
  // The first popup skips the same-day test; later ones are held to one a day.
  // CanShowFinishOrReward writes the same time stamp, so a chest popup also uses up the day for a
  // repeated one here.
  const bool first = !record.IsFirstPopuped();
  if (!first && CommonUtils::IsSameDayWithToday(record.PopupTimeStampMs())) return false;
  // A window that did not open is no popup shown: the day, and the first popup, stay free. Spent by the asking alone,
  // a player below the level that unlocks the room would never see its first popup, and the home's walk would give
  // its place among the five to a window that never came.
  if (!OpenMainUI(true)) return false;
  record.SetIsFirstPopuped(true);
  record.SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  if (!first) ExecuteActivityChange();
  return true;
}

bool ActivityCollectRoomManager::CanGameStartShowUI() {
  // Serves the first popup alone, as an already set mark gives false. The empty id has to be ruled
  // out before CollectRoomData is called, because that call would clear the records and create one
  // under the empty id.
  if (GuideSubSystem::Instance().isFinished(GuideTrigger::CollectRoomStart) || !IsActivityOpened(false) ||
      ActivityId.empty() || CollectRoomData().IsFirstPopuped()) {
    return false;
  }
  return CanShowUI();
}

bool ActivityCollectRoomManager::CanShowFinishOrReward() {
  // The chest popup comes up only while the player's current room is the one on loan.
  if (!IsEnable() || GetCurRoomId() != RoomManager::Instance().CurRoomId() || !IsCanRewardChest()) return false;
  StorageCollectRoomActivity& record = CollectRoomData();
  if (CommonUtils::IsSameDayWithToday(record.PopupTimeStampMs())) return false;
  if (!OpenMainUI(true)) return false;
  record.SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  return true;
}

bool ActivityCollectRoomManager::IsCanPlay(bool isInDecoration) {
  UIManager& windows = UIManager::Instance();
  // The end of the track is tested first, so a player who has reached it gets that message even
  // after the activity has ended. A false answer comes with a window that gives the reason, so
  // this is not a silent query.
  if (IsReachLevelMax()) {
    windows.OpenWindow(UINameConst::UIPopupCollectionComingSoon, {ComingSoonEnum::ArriveMaxLevel});
    return false;
  }
  if (IsActivityOpened(false)) {
    if (!IsCurRoomFinish()) return true;
    windows.OpenWindow(UINameConst::UIPopupCollectionComingSoon, {ComingSoonEnum::FinishRoom, isInDecoration});
    return false;
  }
  windows.OpenWindow(UINameConst::UIPopupCollectionComingSoon, {ComingSoonEnum::ActivityEnd, isInDecoration});
  return false;
}

void ActivityCollectRoomManager::ShowArrivedAtMaxLevel() {
  UIManager::Instance().OpenWindow(UINameConst::UIPopupCollectionComingSoon, {ComingSoonEnum::ArriveMaxLevel});
}

bool ActivityCollectRoomManager::ShowGameFailedUI(QuitEnum quitEnum) {
  // Without a collected tile in the current game no window opens, and false tells the caller so.
  if (!M3GameManager::HasInstance() || M3GameManager::Instance().CurCollectCount < 1) return false;
  UIManager::Instance().OpenWindow(FailUI, {quitEnum});
  return true;
}

SpritePtr ActivityCollectRoomManager::GetActivityCollectIcon(ResourceSubType subType) {
  return RoomManager::Instance().GetRoomKeyIcon(GetCurRoomId(), subType);
}

SpritePtr ActivityCollectRoomManager::GetMapBg() {
  // The sprite name is built from the room id, so room 7 needs "map_7" in the atlas. A room added
  // to the config needs its own map and help pictures.
  return ResourcesManager::Instance().GetSpriteVariant("CollectionRoomAtlas", fmt::format("map_{}", GetCurRoomId()));
}

SpritePtr ActivityCollectRoomManager::GetCurRoomHelpImg() {
  return ResourcesManager::Instance().GetSpriteVariant("CollectionRoomAtlas",
                                                       fmt::format("collection_help_{}", GetCurRoomId()));
}

void ActivityCollectRoomManager::RefreshTimeGroup(Node& timeGroup, int roomId) {
  timeGroup.GetOrAdd<UICollectionTimeGroupController>()->Refresh(roomId);
}

// Guides.

bool ActivityCollectRoomManager::StartGuide(GuideTrigger guide) {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // A guide is marked finished as soon as it triggers, not when the player completes it, so an
  // interrupted one does not start again. One that fails to trigger stays open for a later
  // attempt.
  if (guides.isFinished(guide) || !guides.Trigger(guide)) return false;
  guides.SetGuideFinish(guide);
  return true;
}

bool ActivityCollectRoomManager::CheckOrExecuteOpenRoomGuide() {
  // This guide belongs to the home view and needs the level data to stand on a collection level.
  // The two list guides wait for the room view instead.
  if (!IsOpenGuide() || !IsCollectLevel() || !RoomManager::Instance().IsCollectRoomCur() ||
      lobby->View() != LobbyView::Home) {
    return false;
  }
  return StartGuide(GuideTrigger::CollectOpenRoom);
}

void ActivityCollectRoomManager::CheckOrExecuteOpenDecoListGuide() {
  if (!IsOpenGuide() || lobby->View() != LobbyView::Room || !RoomManager::Instance().IsCollectRoomCur()) return;
  StartGuide(GuideTrigger::CollectOpenRoomList);
}

void ActivityCollectRoomManager::CheckOrExecuteOpenRoomMainListGuide() {
  if (!IsOpenGuide() || lobby->View() != LobbyView::Room || !RoomManager::Instance().IsCollectRoomCur()) return;
  StartGuide(GuideTrigger::CollectOpenRoomMainList);
}

bool ActivityCollectRoomManager::CheckOrExecuteDecoGuide() {
  if (!IsOpenGuide() || !RoomManager::Instance().IsCollectRoomCur()) return false;
  return StartGuide(GuideTrigger::CollectDecoBtn);
}

void ActivityCollectRoomManager::CheckOrExecuteBuyNodeGuide() {
  if (!IsOpenGuide() || !RoomManager::Instance().IsCollectRoomCur()) return;
  StartGuide(GuideTrigger::CollectBuyNode);
}

void ActivityCollectRoomManager::FinishGuide(int guideId) {
  if (!IsEnable()) return;
  if (const auto step = GuideStep(guideId)) SendOps(3, std::to_string(*step));
}

void ActivityCollectRoomManager::SendOps(int action, std::string parameter) {
  // The action numbers sent by this class are 1 for the entry shown, 2 for the main window opened,
  // 3 for a guide step and 5 for a chest.
  GameBIManager::Instance().SendCommonOpsEvent(
      CommonOpsEventType::RefurbishRoom, static_cast<CommonOpsEventAction>(action), ActivityId, {std::move(parameter)});
}

// For testers.

void ActivityCollectRoomManager::DebugClearData() { ActivityStorageData().CollectRoomData().Clear(); }

void ActivityCollectRoomManager::DebugJumpLevel(int jindex) {
  if (!DebugUtil::kDebugBuild) return;
  // The argument is a position counted from 1, so jumping to 4 stores 3 passed levels. With 10
  // rows a jump to 99 is held at 9 passed, which leaves the last level to play.
  GameStorage().SetActivityPlayedLevelCount(std::min(_maxLevelIdx - 1, std::max(0, jindex - 1)));
  // The group indexes are rebuilt by replaying the passes of the skipped positions, as real wins
  // would have left them. Without the clearing, the replay would add to the old indexes.
  CollectRoomData().LevelGroupIndex().Clear();
  const int passed = std::max(0, std::min(jindex - 1, _maxLevelIdx - 1));
  for (int index = 1; index <= passed; ++index) {
    if (const auto row = _levelCountDict.ValueOr(index)) PassLevelGroup(row->LevelGroup);
  }
}

void ActivityCollectRoomManager::DebugClear() {
  if (!_curActivity) return;
  StorageCollectRoomActivity& record = CollectRoomData();
  // With this mark unset, CanShowUI treats its next popup as the first. Claimed chests and level
  // progress stay as they are.
  record.SetIsFirstPopuped(false);
  record.SetPopupTimeStampMs(0);
}

void ActivityCollectRoomManager::ClearGuideData() {
  auto& finished = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
  // The list names the same six guide rows that GuideStep numbers, so a guide added to one belongs
  // in the other too.
  for (const std::string& key : clearList) finished.Remove(key);
}

}  // namespace velmora
