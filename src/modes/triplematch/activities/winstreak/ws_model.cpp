/*
 * Ties the 3D win-streak contest's stored record to the level events, the windows and the wallet.
 * Reading the config turns the sheets into settings; after that, questions about turns and
 * challenges go to a rules object built on the spot from the record, the settings and the start
 * time. A win in the level only sets a flag on the record, and UpdateLevelInfo later turns that
 * flag into a step of the streak and pays the share when the step completes it. Changes of turn,
 * challenge and step are announced on the event bus, where the lobby's button listens.
 */
#include "modes/triplematch/activities/winstreak/ws_model.h"

#include <cmath>

#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/profile/player_info.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_bus.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora::RcWinStreak {
namespace {

// Server time, so that a changed device clock does not move turns or deadlines.
int64_t Now() { return APIManager::Instance().GetServerTime(); }
int MainLevel() { return RcModel::Instance().GetMainLevel(); }

}  // namespace

// Nothing is registered when the base refuses, so a failed Init leaves no entrance or listener
// behind.
bool Model::Init() {
  if (!ActivityModel::Init()) return false;
  _entranceEntity = UIEntrance::Register(EventName, [] { return Model::Instance().IsValid(); });
  _listening.Add(TMatchEvents::kStart, Bind(this, &Model::OnGameStart));
  _listening.Add(TMatchEvents::kWin, Bind(this, &Model::OnGameWin));
  return true;
}

// Undoes Init before the base is disposed. The listeners are bound to this object, so they have to
// go before it does; the center is asked for only if it still exists.
void Model::Dispose() {
  if (_entranceEntity && CtlCenterModel::HasInstance()) CtlCenterModel::Instance().LogoutEntrance(_entranceEntity);
  _entranceEntity = nullptr;
  _listening.Clear();
  ActivityModel::Dispose();
}

// The settings come first because the rules object that draws the portraits is built from them.
// Without a valid contest there is no record to hold portraits, and the draw is left out.
void Model::OnConfigRead(const std::string&, uint64_t) {
  LoadSettings();
  if (Data()) InitRobotPortrait();
}

void Model::LoadSettings() {
  const auto& bases = ConfigMgr().BaseList;
  // Only the first base row is used. Without one the settings fall back to their defaults instead
  // of keeping those of an earlier read.
  _baseConfig = bases.empty() ? nullptr : bases.front();
  std::vector<WinStreak::OutRate> rates;
  for (const auto& row : ConfigMgr().OutRateList) rates.push_back(*row);
  const int64_t cooldown = TMatchConfigManager::Instance().GlobalConfig().WinStreakPopCd;
  _settings = _baseConfig ? WinStreak::SettingsOf(*_baseConfig, rates, cooldown) : WinStreakSettings{};
  // Set after SettingsOf on purpose: whatever reward id it produced is overwritten, with or
  // without a base row.
  _settings.rewardId = kCash;
}

// A running challenge, or a turn whose reward state is set, belongs on the map; everything else
// starts at the invitation.
void Model::OpenActivityMainUI() {
  if (IsInChallenge() || CurrentTurnRewardState())
    UIMain::Open(0);
  else
    UIWaitForRc::OpenS();
}

bool Model::IsValid() { return HasEntity() && (IsActivityOpened(true) || IsActivityInReward(true)); }

// Ask again for each use instead of keeping the pointer: the answer turns null once the contest is
// neither open nor in its reward time. The record is found by StorageKey, and the first request
// under a new key creates an empty one.
StorageTMWinStreak* Model::Data() {
  if (!IsValid()) return nullptr;
  return Activity::Configure::GetData().ActivityTMWinStreak().GetOrAdd(StorageKey()).get();
}

Model::Rules Model::Challenge() {
  StorageTMWinStreak* record = Data();
  if (!record) {
    // Only reached by the time operations, which the windows ask while the contest is valid.
    static StorageTMWinStreak none;
    record = &none;
  }
  return Rules(kTraits, *record, _settings, HasEntity() ? static_cast<int64_t>(StartTime()) : 0, {});
}

bool Model::IsUnlocked() const {
  return GameUtils::IsLevelArrive(GlobalConfigManager::Instance().GetNumValue(kUnlockLevelKey));
}

bool Model::IsInChallenge() {
  const StorageTMWinStreak* record = Data();
  return record && record->InChallenge();
}
int Model::CurrentLevel() { return Data() ? Data()->Level() : 0; }
// Three won levels of seven give about 0.43.
float Model::CurrentProgress() { return static_cast<float>(CurrentLevel()) / MaxLevel; }
bool Model::LevelChange() { return Data() && Data()->Level() != Data()->EnterLevel(); }
bool Model::EnterLevelResult() { return Data() && Data()->EnterLevelResult(); }
int Model::RobotCount() { return Data() ? Data()->RobotCount() : 0; }
bool Model::IsInitRobot() { return Data() && !Data()->RobotHeadList().empty(); }

int Model::TurnTimes(int64_t time) { return Challenge().TurnTimes(time < 0 ? Now() : time); }
int64_t Model::TurnEndTime(int turn) { return turn < 0 ? Challenge().TurnEndTime() : Challenge().TurnEndTime(turn); }
int64_t Model::ChallengeWaitEndTime() { return Challenge().ChallengeWaitEndTime(); }

int64_t Model::TurnLeftTime() {
  const int64_t left = Challenge().TurnLeftTime(Now());
  if (left < 0 && Data()) Refresh();
  return left;
}

int64_t Model::NextChallengeCountDown() { return Challenge().NextChallengeCountDown(Now()); }
int64_t Model::ChallengeLeftTime() { return Challenge().ChallengeLeftTime(Now()); }

// A running challenge counts down its own deadline, otherwise the turn's end is what matters. An
// invalid contest gives 0, which the entrance shows as finished.
int64_t Model::GetCountDown() {
  if (!IsValid()) return 0;
  return IsInChallenge() ? ChallengeLeftTime() : TurnLeftTime();
}

bool Model::IsCanStartInCurrentTurn() { return Challenge().IsCanStartInCurrentTurn(); }
bool Model::FinishedIsCanStart() { return Challenge().FinishedIsCanStart(Now()); }
int Model::StartChallengeTurn() { return Data() ? Challenge().StartChallengeTurn() : 0; }
bool Model::IsCanStartChallenge() { return Challenge().IsCanStartChallenge(Now()); }
bool Model::CurrentTurnRewardState() { return Data() && Challenge().CurrentTurnRewardState(Now()); }

// The seventh win is left out, since that streak is complete. Going from level 3 to 4 gives true,
// from 6 to 7 false, and an unchanged level false.
bool Model::IsCanPopOnGameWin() {
  return IsUnlocked() && IsInChallenge() && LevelChange() && Data()->Level() < MaxLevel;
}

void Model::Refresh() { Wardell::EventBus::Notify(EventRefreshTMWinStreak{}); }

void Model::UpdateTurn() {
  if (!Data()) return;
  Challenge().UpdateTurn(Now());
  Refresh();
}

// Listeners are told only after the record has changed, because they read the new state from this
// model while handling the event.
void Model::StartChallenge() {
  if (!Data()) return;
  Challenge().StartChallenge(Now());
  Refresh();
}

void Model::UpdateChallengeState() {
  StorageTMWinStreak* record = Data();
  if (!record) return;
  // The end time itself still counts as running: with an end of 10000, a check at 10000 changes
  // nothing and one at 10001 closes the challenge as lost. A record at level 7 is left alone, so a
  // late check cannot turn a finished streak into a loss.
  if (static_cast<int64_t>(record->EndChallengeTime()) < Now() && record->Level() < MaxLevel) {
    record->SetInChallenge(false);
    record->SetChallengeResult(false);
  }
}

WinStreakStep Model::UpdateLevelInfo() {
  StorageTMWinStreak* record = Data();
  // With no record there is nothing to apply, and the neutral step keeps callers from treating the
  // call as a win or a loss.
  if (!record) return WinStreakStep::Continues;
  const WinStreakStep step = Challenge().UpdateLevelInfo(Now(), MainLevel());
  // A loss is reported as the level that was being attempted: with 3 stored, a loss goes out as 4,
  // while other steps send the stored level as it is.
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaQuest,
                                          record->Level() + (step == WinStreakStep::Lost ? 1 : 0), MainLevel());
  // Paid with the win it crowns, so that a game closed before the success window shows loses nothing; both go to the
  // disk in one save as the map counts the step, before the success window shows the share.
  if (step == WinStreakStep::Won) {
    GetReward();
    KeptClaims::SaveWithProfile();
  }
  Refresh();
  return step;
}

int Model::RewardCount() { return Challenge().RewardCount(); }

void Model::GetReward() {
  // Read once, so the wallet and the analytics event get the same amount.
  const int share = RewardCount();
  ItemModel::Instance().PayAndGet(kCash, share, ItemChangeReasonArgs(ItemChangeReason::LavaQuest), false);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaQuestReward, std::to_string(kCash), share);
  EventDispatcher::Instance().DispatchEvent(std::make_shared<GameItemChangeEvent>(201));
}

// Counts only during a challenge, which also guarantees that the record used below exists. With
// two or more boosts the rules raise the rate at which robots drop out.
void Model::AddUseBoostCount() {
  if (!IsInChallenge()) return;
  Data()->SetUseBoost(Data()->UseBoost() + 1);
}

void Model::AddReviveCount() {
  if (!IsInChallenge()) return;
  Data()->SetReviveCount(Data()->ReviveCount() + 1);
}

void Model::OnGameStart(const BaseEvent&) {
  if (!IsInChallenge()) return;
  // A challenge whose time ran out ends here, and the level still counts as entered.
  Challenge().OnLevelStart(Now(), false, RcModel::Instance().GetDifficulty(MainLevel()));
}

// Only the flag is set here. The streak does not grow until UpdateLevelInfo runs, so the map can
// still show the level entered and then play the step.
void Model::OnGameWin(const BaseEvent&) {
  if (!IsUnlocked() || !IsInChallenge()) return;
  Data()->SetEnterLevelResult(true);
}

bool Model::TryPop() {
  // Checked before the rules are asked, because TakeAutoWindow can move the record on to a new
  // turn.
  if (!IsUnlocked() || !IsValid()) return false;
  // The windows that show the record hear at once of its move to a new turn.
  switch (Challenge().TakeAutoWindow(Now(), [this] { Refresh(); })) {
    case Rules::AutoWindow::Wait:
      UIWaitForRc::OpenS();
      GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaIconPop, "0", "start");
      return true;
    case Rules::AutoWindow::Map: UIMain::Open(0); return true;
    case Rules::AutoWindow::None: return false;
  }
  return false;
}

// The player's own portrait is left out, so no robot is given the same face: with portraits 1, 2
// and 3 and the player on 2, the candidates are 1 and 3.
std::vector<int> Model::PortraitCandidates() const {
  const int own = PlayerInfo::Model::Instance().Portrait();
  std::vector<int> ids;
  for (const auto& row : PlayerInfo::Model::Instance().PortraitConfigs()) {
    if (row->Id != own) ids.push_back(row->Id);
  }
  return ids;
}

void Model::InitRobotPortrait() {
  if (Data()) Challenge().InitRobotPortrait(PortraitCandidates());
}

int Model::GetRobotPortraitId(int index) {
  // UIRobot::SetData ignores ids that are not positive, so a head given -1 keeps the picture it
  // has.
  if (!Data()) return -1;
  return Challenge().GetRobotPortraitId(index, PortraitCandidates());
}

std::vector<int> Model::GenerateRandom(int count, int min, int max) {
  return Challenge().GenerateRandom(count, min, max);
}

void Model::BIOnClickIcon() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaQuestIcon, CurrentLevel(), MainLevel());
}

void Model::BIStartChallenge() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLavaQuestStart, CurrentLevel(), MainLevel());
}

}  // namespace velmora::RcWinStreak
