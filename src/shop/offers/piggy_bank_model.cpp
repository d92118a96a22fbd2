/*
 * Runs the life of one coin bank after another, on a record kept in storage. UpdatePiggyBank
 * starts a bank when the last one's pause is over, AwardPigBank fills it level by level, and a
 * purchase or enough watched ads lead to Empty, which pays the wallet and marks the bank as
 * claimed. A claimed bank reads as closed until the next reset. The amounts come from the config
 * row of the bank's id, looked up at each use, so a changed row takes effect at once. Only
 * _preValue, which the lobby shows, lives outside the record.
 */
#include "shop/offers/piggy_bank_model.h"

#include <fmt/format.h>

#include "configs/global_config_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/timing/clock.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_model.h"
#include "liveops/core/config_hub/module_rows.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "services/cooling_time_manager.h"
#include "shop/core/shop_rows.h"
#include "shop/offers/piggy_bank_windows.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kNoBank = -1;
constexpr int kForever = -1;
constexpr int kCapacityWithoutRow = 100;
// In place of the day's count of popups, until the first.
constexpr int kNewDaySeen = -1;
constexpr int kPopsPerDay = 2;

int64_t Now() { return Clock::UnixMilliseconds(); }
int PlayedLevels() { return StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount(); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

int64_t SettingInMilliseconds(std::string_view key) {
  // Widened before the multiplication: 30 days are 2,592,000,000 milliseconds, more than a 32-bit
  // int holds.
  return int64_t{GlobalConfigManager::Instance().GetNumValue(key)} * kMillisecondsPerSecond;
}

// The steps run from dear to cheap and the first match wins, so their order matters. A dearest
// purchase of 3.50 misses 4.99, meets 2.99 and gives bank 1; no purchase counts as 0 and gives
// bank 3.
int BankForSpending() {
  constexpr struct {
    float from;
    int bankId;
  } kSteps[] = {{4.99f, 4}, {2.99f, 1}, {1.99f, 2}};
  constexpr int kSmallestBank = 3;

  const float dearest = ShopRows::DearestPurchase().value_or(0);
  for (const auto& [from, bankId] : kSteps) {
    if (dearest >= from) return bankId;
  }
  return kSmallestBank;
}

}  // namespace

// Starting from the stored progress keeps coins of an earlier run from flying in again. Without
// settings the limits of the header stand.
PiggyBankModel::PiggyBankModel() : _preValue(Record().PigProgress()) {
  const auto settings = AdConfigHandle::Instance().GetGlobal();
  if (!settings) return;
  _unlockLevel = settings->PiggyBank_Unlock_Level;
  _backHomeCd = settings->PiggyBank_BackHome_CD;
  _levelLockPerDay = settings->PiggyBank_Limit_Lv;
}

StoragePigbank& PiggyBankModel::Record() { return StorageManager::GetStorage<StorageM3Game>()->Pigbank(); }

bool PiggyBankModel::IsPiggyBankLocked() const { return PlayedLevels() < _unlockLevel; }
bool PiggyBankModel::IsAlwaysOpen() const { return !IsPiggyBankLocked() && Record().IsAlwaysOpen(); }
bool PiggyBankModel::IsAllReward() const { return Record().MaxClaimedSection() > 0; }

bool PiggyBankModel::HasPiggyBank() const {
  const auto common = AdConfigHandle::Instance().GetCommon();
  return common && !common->PiggyBankList.empty();
}

bool PiggyBankModel::IsInPiggyBankActiveTime() {
  if (Record().CurPiggyBankOpenTime() <= Now() && Now() <= Record().CurPiggyBankEndTime()) return true;
  NotePop(0);
  Record().SetPiggyCanBuy(false);
  return false;
}

bool PiggyBankModel::IsPiggyBankOpen() {
  // The lock is tested first, so for a locked player the time check, which writes to the record,
  // doesn't run. An always-open bank outlasts its end time, but not its claim.
  return !IsPiggyBankLocked() && (IsInPiggyBankActiveTime() || IsAlwaysOpen()) && !IsAllReward() && HasPiggyBank();
}

void PiggyBankModel::UpdatePiggyBank() {
  // Those who hear of a reset update the bank in turn, and without a bank a reset is always due.
  if (_isResetting || IsPiggyBankLocked()) return;
  // Goes before the due test, as it may bring the next bank's time nearer.
  KeepWindowWithinItsLength();
  if (Now() <= Record().NextPiggyBankTime()) return;
  ResetPiggyBank(HasPiggyBank() ? 0 : kNoBank);
}

// Moves all three times back by the same amount, which keeps the length and the pause. With an
// opening at 1000, an end at 1600 and the next bank at 1900, a clock at 400 gives 400, 1000 and
// 1300.
void PiggyBankModel::KeepWindowWithinItsLength() {
  StoragePigbank& bank = Record();
  const int64_t now = Now(), open = bank.CurPiggyBankOpenTime(), end = bank.CurPiggyBankEndTime();
  if (now >= open || end < open) return;
  // A bank opened on a clock that has since gone back, as a clock run ahead and put right: it stands open from now
  // for its length, with what it holds, where it hid until the clock reached its opening again and then ran on by as
  // much. The next bank keeps its pause after this one's end.
  const int64_t back = open - now;
  bank.SetCurPiggyBankOpenTime(now);
  bank.SetCurPiggyBankEndTime(end - back);
  bank.SetNextPiggyBankTime(bank.NextPiggyBankTime() - back);
}

void PiggyBankModel::ResetPiggyBank(int index) {
  StoragePigbank& bank = Record();
  _preValue = 0;
  bank.SetCurPiggyBankIndex(index);
  if (index >= 0) bank.SetCurPiggyBankOpenTime(Now());
  bank.SetCurPiggyID(0);
  const auto common = AdConfigHandle::Instance().GetCommon();
  // Without the common row the progress and the time of the next bank stay as they were, so a bank
  // that was due is still due at the next update.
  if (!common) return;

  bank.SetPiggyCanBuy(false);
  if (index >= 0) StartBank(common->PiggyBankExistTime == kForever);
  bank.SetWatchs(0);
  bank.SetPigProgress(0);
  bank.SetMaxClaimedSection(0);
  CoolingTimeManager::Instance().RemoveCooling(CDType::LossTime, "PiggyBankShowCD");

  _isResetting = true;
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::PIGGY_BANK_RESET);
  _isResetting = false;
}

void PiggyBankModel::StartBank(bool isAlwaysOpen) {
  StoragePigbank& bank = Record();
  // The id goes in first, because GetPigBankType looks up the row by it. The end time below
  // likewise needs the opening time that ResetPiggyBank has already set.
  bank.SetCurPiggyID(BankForSpending());
  bank.SetPigType(static_cast<int>(GetPigBankType()));
  bank.SetCurPiggyBankEndTime(bank.CurPiggyBankOpenTime() + SettingInMilliseconds("piggyBankExistTime"));
  bank.SetNextPiggyBankTime(bank.CurPiggyBankEndTime() + SettingInMilliseconds("piggyBankRefreshCD"));
  if (isAlwaysOpen) bank.SetIsAlwaysOpen(true);
}

void PiggyBankModel::DebugResetPiggy() {
  if (!ConfigurationController::Instance().IsRelease()) ResetPiggyBank(0);
}

// Not kept: the server's profile may bring another bank at any moment.
RowPtr<Ad::PiggyBank> PiggyBankModel::PigBankConfig() const {
  return FindRow(AdConfigManager::Instance().GetConfig<Ad::PiggyBank>(), &Ad::PiggyBank::Id, Record().CurPiggyID());
}

M3PigBankType PiggyBankModel::GetPigBankType() const {
  const auto row = PigBankConfig();
  return row ? static_cast<M3PigBankType>(row->Type) : M3PigBankType::AD;
}

int PiggyBankModel::GetPigBankMaxExpCoin() const {
  const auto row = PigBankConfig();
  return row ? row->Gem2nd : kCapacityWithoutRow;
}

int PiggyBankModel::GetPigBankCurrValue() const {
  const auto row = PigBankConfig();
  // Capped for the case that a new row holds less than was saved: 500 coins in a bank for 400 read
  // as 400.
  return row ? std::min(Record().PigProgress(), row->Gem2nd) : Record().PigProgress();
}

float PiggyBankModel::GetPigBankSliderValue() const {
  // The divisor is at least 1, so a row with a capacity of 0 causes no division by zero.
  return static_cast<float>(Record().PigProgress()) / std::max(GetPigBankMaxExpCoin(), 1);
}

int PiggyBankModel::GetNeedCoin() const {
  const auto row = PigBankConfig();
  return row ? row->Gem1st : 0;
}

bool PiggyBankModel::IsCurPiggyFull() const {
  return PigBankConfig() && Record().PigProgress() >= GetPigBankMaxExpCoin();
}

bool PiggyBankModel::CanPiggyGet() const {
  return PigBankConfig() && Record().PigProgress() >= GetNeedCoin() && !IsAllReward();
}

std::string PiggyBankModel::GetCurPiggyLeftTime() const {
  return CommonUtils::FormatLongToTimeStr(std::max<int64_t>(Record().CurPiggyBankEndTime() - Now(), 0));
}

std::string PiggyBankModel::GetWatchProgressStr() const {
  const auto row = PigBankConfig();
  return fmt::format("{}/{}", Record().Watchs(), row ? row->WatchTimes : 1);
}

// Says yes once, until the flag is cleared by a reset, by a claim or by the bank's time running
// out.
bool PiggyBankModel::CanPiggyShowWhenHalfFull() {
  if (Record().PiggyCanBuy()) return false;
  Record().SetPiggyCanBuy(true);
  Record().SetPiggyOpenDate(Now());
  return true;
}

// For a full bank, the first call on a new day only stores -1 and the levels played, and says no.
// With a lock of 10 levels, a call 10 levels later says yes and stores 1, one another 10 levels on
// stores 2, and then the day's popups are used up. A stored 0, as NotePop(0) leaves it, gives a
// yes without any wait for levels.
bool PiggyBankModel::CanPiggyPopToday() {
  if (!IsCurPiggyFull()) return false;
  if (!CommonUtils::IsSameDayWithToday(Record().PiggyOpenDate())) {
    NotePop(kNewDaySeen);
    return false;
  }
  const int pops = Record().PiggyOpenTime();
  const bool playedEnough = PlayedLevels() - Record().PiggyOpenLevelID() >= _levelLockPerDay;
  if (playedEnough ? pops >= kPopsPerDay : pops != 0) return false;
  NotePop(std::max(pops, 0) + 1);
  return true;
}

void PiggyBankModel::NotePop(int popsToday) {
  // Moving the level mark with each note restarts the count of levels that CanPiggyPopToday waits
  // for.
  Record().SetPiggyOpenLevelID(PlayedLevels());
  Record().SetPiggyOpenTime(popsToday);
  Record().SetPiggyOpenDate(Now());
}

bool PiggyBankModel::AwardPigBank() {
  if (!IsPiggyBankOpen()) return false;
  const auto row = PigBankConfig();
  if (!row || IsCurPiggyFull()) return false;
  // The last level fills only the room left: with 480 of 500 held and 50 a level, 20 are added.
  const int added = std::min(row->LevelGem, row->Gem2nd - Record().PigProgress());
  Record().SetPigProgress(Record().PigProgress() + added);
  LevelDataModel::Instance().RecordPiggyBankCoin(added);
  LevelEvents().DispatchEvent(Game::M3GameEvent::M3_AWARD_PIG_BANK, {.Integer = row->LevelGem});
  return true;
}

void PiggyBankModel::AddIapPiggyReward() {
  NotePop(0);
  Empty();
}

// With 3 videos needed, the third empties the bank. A fourth would still be counted, but the claim
// mark keeps it from paying again.
void PiggyBankModel::AddOrCheckPiggyReward(int count) {
  Record().SetWatchs(Record().Watchs() + count);
  const auto row = PigBankConfig();
  if (row && Record().Watchs() >= row->WatchTimes && !IsAllReward()) Empty();
}

// The wallet is paid and the claim marked before anything is shown, so a popup that closes early
// costs the player only the display. PigProgress stays until the next reset, and windows can still
// name the amount.
void PiggyBankModel::Empty() {
  const ResList rewards = {ResData(ResourceId::Coin, GetPigBankCurrValue())};
  UserData::Instance().AddRes(rewards, ItemChangeReason::Piggybank);
  Record().SetMaxClaimedSection(Record().MaxClaimedSection() + 1);
  Record().SetPiggyCanBuy(false);

  const auto claim = [this, rewards] { ClaimPigBank(rewards); };
  const auto popup =
      UIManager::Instance().GetOpenedWindowByPath<UIPopupPigBankController>(UIPopupPigBankController::kPath);
  popup ? popup->PlayBoxOpen(claim) : claim();
}

void PiggyBankModel::ClaimPigBank(const ResList& rewards) {
  // Claimed coins count as shown, so none of them fly to the bank afterwards.
  _preValue = Record().PigProgress();
  CommonGetRewardController::Show(rewards, [] { LevelEvents().DispatchEvent(Game::M3GameEvent::M3_CLAIMED_PIG_BANK); });
}

}  // namespace velmora
