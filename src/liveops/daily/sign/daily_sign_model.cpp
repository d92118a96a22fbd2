/*
 * Keeps the sign-in's progress and decides which row can be claimed. The saved record holds the
 * week's number, the zero-based index of the current row, the claimed days, the last day reached
 * and the pinned room pieces, while _week caches the seven table rows that the week's number
 * selects. CheckOrUpdateData moves the index, TryClaimBonus pays the row and marks it, and the
 * state queries compare the two. InitData must have filled _week before any of these, because an
 * empty week makes each row look unclaimable.
 */
#include "liveops/daily/sign/daily_sign_model.h"

#include "configs/global_config_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "network/server_time.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// A chapter in which the sign-in is closed.
constexpr int kClosedChapter = 1001;

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

bool IsNodeOwned(int nodeId) { return RoomManager::Instance().IsRoomNodeUnlock(nodeId); }

}  // namespace

StorageDailySign& DailySignModel::Record() { return Home().DailySignData(); }

uint64_t DailySignModel::LocalSeconds() { return TimeUtils::ServerLocalSeconds(); }

void DailySignModel::InitImmediately() {
  EventManager::Instance().Subscribe<ProfileReplacedEvent>(this);
  // Must come before CheckOrUpdateData: with _week still empty no row would seem to wait, and a
  // new day would step past an unclaimed one.
  InitData();
  CheckOrUpdateData();
}

// The taken profile's week may be another, and its pieces not yet pinned.
void DailySignModel::OnNotify(const ProfileReplacedEvent& /*event*/) { InitData(); }

// The size test closes the sign-in when the table is empty, as InitData then leaves no week. The
// level threshold is inclusive.
bool DailySignModel::IsOpen() const {
  return Home().RoomChapterId() != kClosedChapter &&
         LevelGroupSystem::Instance().GetCurLevelCountIdx() >=
             GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock") &&
         std::ssize(_week) == DailyDays;
}

bool DailySignModel::CheckIsHaveCanClaim() {
  for (int day = 1; day <= DailyDays; ++day) {
    if (GetDailySignState(day) == Claimable) return true;
  }
  return false;
}

// Days count from 1 and the index from 0: at index 2, day 3 is claimable until claimed and day 4
// is not. Asking about a day for the first time also writes an unclaimed entry to the record, so
// this is not a pure read.
int DailySignModel::GetDailySignState(int day) {
  const int current = Record().CurActiveIdx();
  if (current < 0 || current >= std::ssize(_week)) return NotClaimable;
  if (!Record().ClaimData().ContainsKey(day)) Record().ClaimData().Add(day, false);
  if (Record().ClaimData()[day]) return Claimed;
  return _week[current] && day == _week[current]->day ? Claimable : NotClaimable;
}

int DailySignModel::GetCurDailySignState() {
  const int current = Record().CurActiveIdx();
  if (current < 0 || current >= std::ssize(_week) || !_week[current]) return NotClaimable;
  return GetDailySignState(_week[current]->day);
}

bool DailySignModel::IsCurDayItem(const TableDailySign* row) const {
  return row && row->day == Record().CurActiveIdx() + 1;
}

bool DailySignModel::IsPopularShow() const {
  const int current = Record().CurActiveIdx();
  return current >= 0 && current < std::ssize(_week) && _week[current] && _week[current]->isPopular;
}

// For a room piece the count column holds the node's id, not a quantity. A piece still to be had,
// or pinned for this week, replaces the plain rewards; one owned before the week began gives way
// to them. The pin keeps a claimed piece on its card once the room owns it.
ResList DailySignModel::GetRewardData(const TableDailySign& row) const {
  ResList plain;
  ResList rooms;
  for (const ResData& reward : ResData::FromColumns(row.rewardIds, row.rewardCount)) {
    if (reward.id != ResourceId::RoomNode) {
      plain.push_back(reward);
    } else if (!IsNodeOwned(reward.count) || Record().CurRewardDict().ContainsKey(reward.count)) {
      rooms.push_back(reward);
    }
  }
  return rooms.empty() ? plain : rooms;
}

void DailySignModel::InitData() {
  StorageDailySign& record = Record();
  // A record without a day takes today, so the first start is not counted as a new day and the
  // index stays put.
  if (record.LastLoginDay() < 1) record.SetLastLoginDay(Today());
  _week.clear();
  // Read once before the loop: pieces pinned by an early row must not stop the later rows of the
  // same week from pinning theirs.
  const int pinned = record.CurRewardDict().Count();
  const Rows<TableDailySign>& rows = GlobalConfigManager::Instance().DailySignDatas();
  if (rows.empty()) return;
  // Weeks run through the table and wrap round. With 10 rows, week 1 covers places 7 to 13, which
  // are rows 7, 8, 9, 0, 1, 2 and 3.
  for (int i = record.Id() * DailyDays; i < record.Id() * DailyDays + DailyDays; ++i) {
    const auto& row = rows[i % rows.size()];
    _week.push_back(row);
    if (pinned >= 1 || row->rewardIds.empty() || row->rewardIds.size() != row->rewardCount.size()) continue;
    for (size_t reward = 0; reward < row->rewardIds.size(); ++reward) {
      const int node = row->rewardCount[reward];
      if (row->rewardIds[reward] == ToInt(ResourceId::RoomNode) && !IsNodeOwned(node))
        record.CurRewardDict().Set(node, node);
    }
  }
}

// True at most once for a given day, because asking also records it. Call it only where the day is
// meant to be used up.
bool DailySignModel::IsActiveNewDay() {
  const int today = Today();
  const int last = Record().LastLoginDay();
  // A clock set back leaves the day already reached: put right, it brings no new day and no second row.
  if (today <= last) return false;
  Record().SetLastLoginDay(today);
  return true;
}

void DailySignModel::CheckOrUpdateData() {
  // A day reached while a row still waits is kept as well, so that the row claimed on a clock set back brings no
  // second one when the clock is put right.
  if (CheckIsHaveCanClaim()) {
    IsActiveNewDay();
    return;
  }
  // An absence of any length brings one row: last seen on day 100 and back on day 105, index 2
  // becomes 3.
  if (!IsActiveNewDay()) return;
  StorageDailySign& record = Record();
  record.SetCurActiveIdx(record.CurActiveIdx() + 1);
  if (record.CurActiveIdx() < DailyDays) return;
  // Index 6 steps to 7 and wraps to 0. The claims and pins go and the number rises before
  // InitData, which picks rows by that number and pins pieces only when none are pinned.
  record.SetCurActiveIdx(0);
  record.ClaimData().Clear();
  record.CurRewardDict().Clear();
  record.SetId(record.Id() + 1);
  InitData();
}

// Checks only that there is a current row; the caller asks first whether it can be claimed. False
// means that nothing was paid or marked.
bool DailySignModel::TryClaimBonus(Action<> finishCall) {
  StorageDailySign& record = Record();
  const int current = record.CurActiveIdx();
  if (current < 0 || current >= std::ssize(_week) || !_week[current]) return false;
  const auto row = _week[current];
  CommonGetRewardController::ShowAndUpdateUserData(
      GetRewardData(*row), {ItemChangeReason::DailyLogin, std::to_string(current + 1), std::to_string(record.Id() + 1)},
      std::move(finishCall));
  record.ClaimData().Set(row->day, true);
  // A row reached on day 100 but claimed on day 101 uses up day 101, so the next row comes on day
  // 102.
  IsActiveNewDay();
  // The day marked claimed and what it gives go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  // Sent after the claim is marked, so that listeners which ask for the state find it claimed.
  EventDispatcher::Instance().DispatchEvent(EventEnum::UpdateDailySign);
  return true;
}

// Says yes once a local day and records that at once. The update comes first, so that a new day's
// row counts. Whole days are compared: a popup at second 864100 is day 10 and blocks until second
// 950400, when day 11 starts.
bool DailySignModel::IsCanPopupUI() {
  if (!IsOpen()) return false;
  CheckOrUpdateData();
  if (!CheckIsHaveCanClaim()) return false;
  const uint64_t now = LocalSeconds();
  if (Record().PopupServerLocalSeconds() / DaySeconds >= now / DaySeconds) return false;
  Record().SetPopupServerLocalSeconds(now);
  return true;
}

// The tip is written only when the answer is true, and may be null.
bool DailySignModel::CheckIsDailySignRoomNode(int roomNodeId, std::string* lockTips) const {
  if (Home().RoomChapterId() == kClosedChapter || !GlobalConfigManager::Instance().IsDailySignRoomNode(roomNodeId))
    return false;
  if (lockTips) *lockTips = LocalizationManager::Instance().GetLocalizedString("&key.UI_Sign_treasure_text01");
  return true;
}

void DailySignModel::OpenMainUI() {
  CheckOrUpdateData();
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDailySign);
}

void DailySignModel::DebugClearData() {
  StorageDailySign& record = Record();
  record.SetCurActiveIdx(0);
  record.SetId(0);
  record.SetLastLoginDay(0);
  record.SetPopupServerLocalSeconds(0);
  record.ClaimData().Clear();
  InitData();
}

void DailySignModel::DebugOpenUI() { UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDailySign); }

// With the last day at 0, today counts as new and the next row comes, unless one still waits.
// Clearing the popup time lets the popup show again today.
void DailySignModel::DebugSetLastDay() {
  Record().SetLastLoginDay(0);
  Record().SetPopupServerLocalSeconds(0);
  CheckOrUpdateData();
}

}  // namespace velmora
