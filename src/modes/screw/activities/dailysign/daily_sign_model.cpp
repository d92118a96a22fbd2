/*
 * Derives a state for each sign-in day from the stored claim record and the clock, and pays out
 * the next day on request. The record lives in the home storage, while the states are kept only in
 * memory and rebuilt by Refresh, so a change of the record or of the day has to be followed by it.
 * Init comes first: it copies the rows and subscribes to events, and UpdateData does nothing until
 * then. Reset is a Refresh that also tells an open window to redraw. A port and a popup check at
 * the end connect the model to the screw home.
 */
#include "modes/screw/activities/dailysign/daily_sign_model.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/table_manager.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/user_data.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/scene/component_class.h"
#include "framework/events/entrance_type.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/dailysign/daily_sign_window.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "network/server_time.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

using DailySignRows::DailySign;
using DailySignRows::GlobalDailySign;

}  // namespace

template <class T>
void DailySignConfigManager::TryLoad(std::optional<Rows<T>>& rows, std::string_view sheet) {
  if (rows) return;
  const std::string path = std::string(kPrefix) + std::string(sheet);
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path);
  // Empty text counts as missing. Like a failed parse it leaves `rows` unset, which is what makes
  // the next call read again.
  std::optional<Rows<T>> read =
      asset && !asset->text.empty() ? TableManager::DeSerialize<T>(asset->text) : std::nullopt;
  if (!read) {
    Log::Error("Load {} error!", path);
    return;
  }
  rows = std::move(read);
}

const Rows<DailySign>& DailySignConfigManager::DailySignList() {
  // Both list getters return a reference, so the empty list they fall back on has to be static to
  // outlive the call.
  static const Rows<DailySign> none;
  TryLoad(_dailySign, "dailysign");
  return _dailySign ? *_dailySign : none;
}

const Rows<GlobalDailySign>& DailySignConfigManager::GlobalDailySignList() {
  static const Rows<GlobalDailySign> none;
  TryLoad(_globalDailySign, "globaldailysign");
  return _globalDailySign ? *_globalDailySign : none;
}

StorageSMDailySign& DailySignModel::Record() { return StorageManager::GetStorage<StorageSMHome>()->DailySignData(); }

uint64_t DailySignModel::Now() { return TimeUtils::ServerLocalSeconds(); }

void DailySignModel::Init() {
  // A run is set up while its bus hears the listeners below; a later run's bus has none of them.
  if (!_listening.Empty()) return;
  _hasPoped = false;
  _datas = DailySignConfigManager::Instance().DailySignList();
  _bonusStates.clear();
  _curLoginTime = Now();
  Refresh();
  _listening.Add(EventEnum::ON_DEBUG_OFFSET_TIME, [this] {
    Log::Info("DailySign-------Debug调时间-------");
    Reset();
  });
  // The unlock test depends on the level, and Refresh ends with the event that updates the
  // entrance, so a level change can bring the entrance up.
  _listening.Add(EventEnum::OnLevelIndexChange, [this] { Refresh(); });
  _listening.Add(EventEnum::ON_APPLICATION_PAUSE_STATE_CHANGE, [this] { Reset(); });
}

void DailySignModel::Refresh() {
  StorageSMDailySign& record = Record();
  const uint64_t now = Now();
  const int today = static_cast<int>(now / DaySeconds);
  // ReachedDay only rises, so a clock set back can't lower it. Example: a claim at clock day 100
  // with day 105 already reached stores 105 in ReachedDayAtClaim. On day 101 ReachedDay is still
  // 105, and 105 > 105 fails; on day 106 it becomes 106 and the test below can pass.
  if (today > record.ReachedDay()) record.SetReachedDay(today);
  const int claimed = record.ClaimDay();
  // A day later than the one reached at the last claim, as well as a day after the claim's own.
  const bool newDay =
      CommonUtils::IsNewDay(record.LastClaimTime(), now) && record.ReachedDay() > record.ReachedDayAtClaim();
  _bonusStates.clear();
  for (const auto& row : _datas) {
    BonusState state = BonusState::Locked;
    if (row->Day <= claimed) {
      state = BonusState::Claimed;
    } else if (row->Day == claimed + 1) {
      // With two days claimed, day 3 is CanClaim on a new day and Active until then, and day 4
      // onwards stays Locked. A claim time of 0 means nothing was claimed yet, so the first day
      // needs no new day.
      state = newDay || record.LastClaimTime() == 0 ? BonusState::CanClaim : BonusState::Active;
    }
    _bonusStates.emplace_back(row->Day, state);
  }
  CurActivateDay = claimed + 1;
  // Sent after the states are rebuilt, because the entrance reads them through HasCanClaimReward.
  EventDispatcher::Instance().DispatchEvent(EventEnum::UPDATE_ENTRANCE_BY_TYPE,
                                            {static_cast<int>(EntranceType::DailySign)});
}

void DailySignModel::Reset() {
  // Moved on first, so that UpdateData doesn't find the same new day again at its next step.
  _curLoginTime = Now();
  Refresh();
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_DAILY_SIGN_UPDATE);
}

void DailySignModel::UpdateData() {
  if (_listening.Empty()) return;
  // Compared with the time of the last Reset and not with the last claim, so the turn of a day is
  // noticed even when nothing was claimed.
  if (CommonUtils::IsNewDay(_curLoginTime, Now())) {
    Log::Info("DailySign-------跨天-------");
    Reset();
  }
}

std::optional<int> DailySignModel::UnlockLevel() const {
  const auto& rows = DailySignConfigManager::Instance().GlobalDailySignList();
  return rows.empty() ? std::nullopt : Numbers::TryParseInt(Strings::Trim(rows.front()->Value));
}

bool DailySignModel::IsOpen() const {
  const std::optional<int> unlock = UnlockLevel();
  // With no rows or an unreadable number there is no unlock level, and the sign-in stays closed.
  return unlock && ClientUtils::IsUnlocked(*unlock) && Record().ClaimDay() < kDays;
}

bool DailySignModel::HasCanClaimReward() const {
  for (const auto& [day, state] : _bonusStates) {
    if (state == BonusState::CanClaim) return true;
  }
  return false;
}

// Read from the clock rather than counted down by the second's steps, so that a clock moved on or set back, or a
// computer that slept, leaves no stale countdown. Behind the day claimed last, or the day reached at that claim, the
// clock waits for that day's end.
int DailySignModel::GetEntranceTime() const {
  const uint64_t now = Now();
  const StorageSMDailySign& record = Record();
  // The inner max keeps a negative stored day from turning into a huge unsigned one. As the result
  // is never below today, the subtraction can't wrap. Example: one hour into day 100, `now` is
  // 8643600 and the answer is 101 * 86400 - 8643600 = 82800; with a stored day of 102 it is
  // 255600.
  const uint64_t day = std::max({now / DaySeconds, record.LastClaimTime() / DaySeconds,
                                 static_cast<uint64_t>(std::max(record.ReachedDayAtClaim(), 0))});
  return static_cast<int>((day + 1) * DaySeconds - now);
}

bool DailySignModel::CanPopupUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsOpen() || _hasPoped || !HasCanClaimReward()) return false;
  // Asking uses up the run's one popup, so call this only when a true answer will open the window.
  // A refusal above leaves the popup for a later ask.
  _hasPoped = true;
  return true;
}

bool DailySignModel::CollectAll() const { return Record().ClaimDay() > kDays - 1; }

BonusState DailySignModel::GetState(int day) const {
  for (const auto& [rowDay, state] : _bonusStates) {
    if (rowDay == day) return state;
  }
  return BonusState::Locked;
}

ResList DailySignModel::GetRewardData(const DailySign& row) {
  return ResData::FromColumns(row.RewardIds, row.RewardCount);
}

std::optional<std::pair<std::string, std::string>> DailySignModel::GetBIParam(const ResList& rewards) {
  // Two rewards, 5 of id 3 and 1 of id 8, give "3,8" and "5,1"; an empty list gives no value
  // instead of two empty strings.
  if (rewards.empty()) return std::nullopt;
  std::vector<std::string> ids, counts;
  for (const ResData& reward : rewards) {
    ids.push_back(std::to_string(static_cast<int>(reward.id)));
    counts.push_back(std::to_string(reward.count));
  }
  return std::pair{Strings::Join(ids, ","), Strings::Join(counts, ",")};
}

// The wallet has the day's rewards before the reward window shows them; taking them there opens the sign-in again.
void DailySignModel::OnClaimed(Action<> onComplete) {
  StorageSMDailySign& record = Record();
  const int claimed = record.ClaimDay();
  if (claimed < 0 || claimed >= static_cast<int>(_datas.size())) return;
  // The count of claimed days doubles as the index of the next row: 2 claimed picks _datas[2],
  // which is day 3. Refresh matches by the row's Day instead, so the table must list the days in
  // order without a gap.
  const ResList rewards = GetRewardData(*_datas[claimed]);
  record.SetClaimDay(claimed + 1);
  const uint64_t now = Now();
  record.SetLastClaimTime(now);
  record.SetReachedDayAtClaim(std::max(record.ReachedDay(), static_cast<int>(now / DaySeconds)));
  // Both marks are now equal, so Refresh sees no new day until ReachedDay rises past the one kept
  // at the claim.
  record.SetReachedDay(record.ReachedDayAtClaim());
  const int passed = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel();
  for (const ResData& reward : rewards) {
    ItemChangeReasonArgs reason(ItemChangeReason::SmitemChangeReasonDailybonus, std::to_string(claimed + 1),
                                std::to_string(passed));
    reason.boostId = static_cast<uint32_t>(reward.id);
    UserData::Instance().AddRes(reward, reason);
  }
  GameBIManager::Instance().SendCompleteDailyBonusBI();
  Refresh();
  // The day taken and its rewards go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  CommonUtils::ShowReward(rewards, [] { UIPopupDailySignController::Open(true); });
  // Runs without waiting for the player to take the rewards; the sign-in window closes itself with
  // it.
  if (onComplete) onComplete();
}

void DailySignModel::DebugOpenUI() { UIPopupDailySignController::Open(false); }

namespace {

// The sign-in and the prize wheel, as the screw home's module ticker and entrance ask for them.
struct DailyModules : ScrewDailyModulesPort {
  void InitDailySign() override { DailySignModel::Instance().Init(); }
  void UpdateDailySign() override { DailySignModel::Instance().UpdateData(); }
  void InitWheel() override { SMADWheelRewardModel::Instance().Init(); }
  bool CanShowEntrance() const override { return DailySignModel::Instance().CanShowEntrance(); }
  bool IsOpen() const override { return DailySignModel::Instance().IsOpen(); }
  bool HasCanClaimReward() const override { return DailySignModel::Instance().HasCanClaimReward(); }
  int64_t GetEntranceTime() const override { return DailySignModel::Instance().GetEntranceTime(); }
};

}  // namespace

void RegisterScrewDailySign() {
  RegisterScrewWindows<UIPopupDailySignController>();
  RegisterComponent<DailySignItem>(ScrewClassName("DailySignItem"));
  screwDailyModules.Emplace<DailyModules>();
  HomePopupSlots().Fill(SMUINameConst::UIPopupDailySign, {[] { return DailySignModel::Instance().CanPopupUI(); }});
}

}  // namespace velmora::ScrewScripts
