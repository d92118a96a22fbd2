/*
 * Runs the win-streak activity: it picks the config rows for the stored record, passes level
 * events to the rules, pays the prize and decides when windows may open. Progress lives in the
 * StorageWinStreak record, while the rules object is built anew around that record and _settings
 * for each call, so InitModel has to fill _settings first. Level events reach the rules as they
 * happen, and UpdateLevelInfo later settles the step and pays if it wins. ShowActive gates the
 * automatic windows, the quit tip and the revive count.
 */
#include "liveops/winstreak/win_streak_manager.h"

#include "configs/global_config_manager.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/user_data.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace WinStreak;

WinStreakConfigManager& Config() { return WinStreakConfigManager::Instance(); }
int64_t Now() { return APIManager::Instance().GetServerTime(); }
int CurrentLevel() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
// Real seconds as whole milliseconds, cut and not rounded: 1.2345 s gives 1234. The rules get this
// function as their tick source.
int64_t LocalTicks() { return static_cast<int64_t>(Clock::RealSeconds() * 1000); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

void ActivityWinStreakManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  // Not the manager behind Config(): this one takes the JSON that came with the activity, while
  // Config() holds the sheets of the config module.
  ActivityWinStreakConfigManager::Instance().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

// The steps are listed in the order they depend on each other: InitModel looks up _curActivity in
// the dictionary that InitConfigHubData fills, by the ActiveId it may have just chosen. Swapped,
// the lookup could find nothing and the activity would stay hidden.
void ActivityWinStreakManager::InitServerDataFinish() {
  SetUpOnce(*this,
            {&ActivityWinStreakManager::InitUI, &ActivityWinStreakManager::InitConfigHubData,
             &ActivityWinStreakManager::InitModel},
            _curActivity);
}

void ActivityWinStreakManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const char* path : {UIMain, UIWait, UIHelp, UIMatch, UISuccess, UIQuitTip})
    windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::PopupTip);
  // std::exchange sets the flag and returns its old value, so a second InitUI adds the window
  // paths again but no second pair of handlers, which would count each level twice.
  if (std::exchange(_listening, true)) return;
  LevelEvents().AddEvent(Game::M3GameEvent::M3_LEVEL_ENTER, Bind(this, &ActivityWinStreakManager::OnGameStartEvt));
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &ActivityWinStreakManager::OnGameWinEvt));
}

void ActivityWinStreakManager::InitConfigHubData() {
  // Keyed by ActivityId and not by the row's own Id, because the record and the mapping both name
  // an activity that way. Of two rows with one ActivityId, the later replaces the earlier.
  for (const auto& row : Config().GetConfig<ActivityConfig>()) _activityCfgDict[row->ActivityId] = row;
  InitActivityData();
}

void ActivityWinStreakManager::InitActivityData() {
  StorageWinStreakActivity& record = StorageWinStreak();
  // A choice already stored is kept, so a changed mapping does not move the player to another row
  // here. Without a mapping row the id stays unset and a later call tries again.
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record.SetActiveId(mapping->ActivityId);
}

RowPtr<Mapping> ActivityWinStreakManager::GetMapping() { return FirstRow(_mappings.Get(Config())); }

RowPtr<ActivityConfig> ActivityWinStreakManager::GetActivityConfig(int activityId) const {
  return _activityCfgDict.ValueOr(activityId);
}

void ActivityWinStreakManager::InitModel() {
  // Null when no config row matches the record. BaseConfig and _settings then keep their earlier
  // values, and ShowActive answers false.
  _curActivity = GetActivityConfig(StorageWinStreak().ActiveId());
  if (!_curActivity) return;
  for (const auto& row : Config().GetConfig<Base>()) {
    // The Base row is found by ActivityId: an activity row with Id 1 and ActivityId 3 plays Base
    // row 3.
    if (row->Id == _curActivity->ActivityId) BaseConfig = row;
  }
  const auto outRates = Config().GetConfig<OutRate>();
  std::vector<OutRate> rates;
  for (const auto& row : outRates) rates.push_back(*row);
  // SettingsOf copies what it needs from the rows, so the local list may end with this method.
  // Default settings stand in while there is no Base row.
  _settings = BaseConfig ? SettingsOf(*BaseConfig, rates, GlobalConfigManager::Instance().GetNumValue(kPopCooldownKey))
                         : WinStreakSettings{};
}

void ActivityWinStreakManager::UpdateActivityState() {
  if (!_curActivity) return;
  if (!ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false)) return;
  StorageWinStreakActivity& record = StorageWinStreak();
  if (record.IsActivityUnlock() && ShowActive()) return;
  // Until a challenge has been counted, the mapping may still choose another row; afterwards the
  // player stays on the row already played.
  if (record.ChallengeTimes() == 0) {
    const auto mapping = GetMapping();
    // Leaves before the unlock flag is set, so a locked record stays locked until a later call
    // finds a mapping.
    if (!mapping) return;
    // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
    record.SetActiveId(mapping->ActivityId);
    // Refills the dictionary before InitModel reads it for the new ActiveId. The id set just above
    // is positive for a valid mapping, so InitActivityData leaves it alone.
    InitConfigHubData();
    InitModel();
  }
  record.SetIsActivityUnlock(true);
}

void ActivityWinStreakManager::Release() {
  ActivityEntityBase::Release();
  // Counterpart of InitUI: handlers are removed just when they were added, and the cleared flag
  // lets a later InitUI add them again.
  if (!std::exchange(_listening, false)) return;
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_LEVEL_ENTER, Bind(this, &ActivityWinStreakManager::OnGameStartEvt));
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GAME_VICTORY, Bind(this, &ActivityWinStreakManager::OnGameWinEvt));
}

// Adds the record on first access, so even a const question may create one. Callers get a
// reference to the stored record, and what they set through it is the player's progress.
StorageWinStreakActivity& ActivityWinStreakManager::StorageWinStreak() const {
  return *ActivityStorageData().ActivityWinStreak().GetOrAdd(ActivityId);
}

// The object lasts for one call, so whatever the rules must remember between calls has to be in
// the record.
ActivityWinStreakManager::Rules ActivityWinStreakManager::Challenge() const {
  return Rules(kTraits, StorageWinStreak(), _settings, static_cast<int64_t>(StartTime), &LocalTicks);
}

bool ActivityWinStreakManager::IsInChallenge() const { return StorageWinStreak().InChallenge(); }
bool ActivityWinStreakManager::LevelChange() const { return Challenge().LevelChange(); }
int ActivityWinStreakManager::RobotCount() const { return StorageWinStreak().RobotCount(); }
// The portrait list doubles as the flag: robots count as set up once it has an entry.
bool ActivityWinStreakManager::IsInitRobot() const { return !StorageWinStreak().RobotHeadList().empty(); }

// A negative time means now, in server time.
int ActivityWinStreakManager::TurnTimes(int64_t time) const { return Challenge().TurnTimes(time < 0 ? Now() : time); }
// A negative turn leaves the choice of turn to the rules; 0 is passed on as a turn number.
int64_t ActivityWinStreakManager::TurnEndTime(int turn) const {
  return turn < 0 ? Challenge().TurnEndTime() : Challenge().TurnEndTime(turn);
}
int64_t ActivityWinStreakManager::ChallengeWaitEndTime() const { return Challenge().ChallengeWaitEndTime(); }
void ActivityWinStreakManager::CheckUpdateTurn() { Challenge().CheckUpdateTurn(Now()); }
void ActivityWinStreakManager::UpdateTurn() { Challenge().UpdateTurn(Now()); }
int64_t ActivityWinStreakManager::TurnLeftTime() { return Challenge().TurnLeftTime(Now()); }
int64_t ActivityWinStreakManager::NextChallengeCountDown() const { return Challenge().NextChallengeCountDown(Now()); }
int64_t ActivityWinStreakManager::ChallengeLeftTime() const { return Challenge().ChallengeLeftTime(Now()); }
int64_t ActivityWinStreakManager::GetCountDown() { return Challenge().GetCountDown(Now()); }
bool ActivityWinStreakManager::IsCanStartInCurrentTurn() const { return Challenge().IsCanStartInCurrentTurn(); }
bool ActivityWinStreakManager::FinishedIsCanStart() const { return Challenge().FinishedIsCanStart(Now()); }
int ActivityWinStreakManager::StartChallengeTurn() const { return Challenge().StartChallengeTurn(); }
bool ActivityWinStreakManager::IsCanStartChallenge() const { return Challenge().IsCanStartChallenge(Now()); }
bool ActivityWinStreakManager::CurrentTurnRewardState() const { return Challenge().CurrentTurnRewardState(Now()); }

void ActivityWinStreakManager::StartChallenge() { Challenge().StartChallenge(Now()); }

void ActivityWinStreakManager::UpdateChallengeState() {
  StorageWinStreakActivity& record = StorageWinStreak();
  // The comparison is strict: a challenge ending at 1000 is still open at 1000 and fails at 1001.
  // A record at MaxLevel is left alone, so a completed streak is not turned into a loss by time
  // running out.
  if (static_cast<int64_t>(record.EndChallengeTime()) < Now() && record.Level() < MaxLevel) {
    record.SetInChallenge(false);
    record.SetChallengeResult(false);
  }
}

WinStreakStep ActivityWinStreakManager::UpdateLevelInfo() {
  StorageWinStreakActivity& record = StorageWinStreak();
  // Must come first, as the event, the prize and the log all read the record after this change. A
  // streak lost on step 5 leaves Level at 4, so the event sends 4 + 1 = 5.
  const WinStreakStep step = Challenge().UpdateLevelInfo(Now(), CurrentLevel());
  // The step reached, also by a lost step, which takes the record back to the steps done before it.
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaQuest,
                                          record.Level() + (step == WinStreakStep::Lost ? 1 : 0), CurrentLevel());
  // Paid with the step that wins it, so that a game closed before the prize window shows loses nothing; both go to the
  // disk in one save as the map counts the step, before the prize window shows the share.
  if (step == WinStreakStep::Won) {
    // Paid before the save, or the save would miss the prize.
    PayPrize();
    KeptClaims::SaveWithProfile();
  }
  DebugUtil::Log("UpdateLevelInfo, EnterLevelResult={0}, EnterLevel = {1}, level={2}", record.EnterLevelResult(),
                 record.EnterLevel(), record.Level());
  return step;
}

int ActivityWinStreakManager::RewardCount() const { return Challenge().RewardCount(); }

void ActivityWinStreakManager::PayPrize() {
  // Read once, so the wallet and the analytics event get the same amount.
  const int amount = RewardCount();
  CommonUtils::AddReward(RewardId(), amount, UserData::Reason(ItemChangeReason::TileLavaQuest));
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaQuestReward, RewardId(), amount);
}

std::vector<int> ActivityWinStreakManager::GenerateRandom(int count, int min, int max) const {
  return Challenge().GenerateRandom(count, min, max);
}

std::vector<int> ActivityWinStreakManager::PortraitCandidates() const {
  std::vector<int> ids;
  for (const auto& row : Config().GetConfig<RobotAvatar>()) {
    // Keeps the player's own portrait out of the robots' choice.
    if (row->Id != selfHeadID) ids.push_back(row->Id);
  }
  return ids;
}

void ActivityWinStreakManager::InitRobotPortrait() { Challenge().InitRobotPortrait(PortraitCandidates()); }

// The candidates go along with each call because the rules object is given no access to the config
// sheets.
int ActivityWinStreakManager::GetRobotPortraitId(int index) {
  return Challenge().GetRobotPortraitId(index, PortraitCandidates());
}

// Null for an id without a row. The first row with the id decides, so an empty image name there
// also gives null, even if a later row repeats the id.
std::shared_ptr<const Sprite> ActivityWinStreakManager::GetHeadSprite(int portraitId) const {
  std::string name;
  for (const auto& row : Config().GetConfig<RobotAvatar>()) {
    if (row->Id != portraitId) continue;
    name = row->ImageName;
    break;
  }
  return name.empty() ? nullptr : Contests::Sprite(PortraitAtlas, name);
}

// Any kind not listed counts as ordinary, so a new special kind must be added here, or the
// streak's windows can open around it.
bool ActivityWinStreakManager::IsOrdinaryLevel() const {
  const LevelDataModel& level = LevelDataModel::Instance();
  for (const LevelEnum kind :
       {LevelEnum::Challenge, LevelEnum::ChallengeNew, LevelEnum::FlowerDungeon, LevelEnum::ParisDungeon}) {
    if (level.IsLevelEnum(kind)) return false;
  }
  return true;
}

void ActivityWinStreakManager::OnGameStartEvt(const Game::EventData& args) {
  if (!LevelGate()) return;
  // Ends a challenge whose time ran out, and still counts the level as entered.
  Challenge().OnLevelStart(Now(), args.Boolean);
  const StorageWinStreakActivity& record = StorageWinStreak();
  DebugUtil::Log("OnGameStart, EnterLevel++, EnterLevel = {0}, level={1}", record.EnterLevel(), record.Level());
}

void ActivityWinStreakManager::OnGameWinEvt() {
  if (!LevelGate()) return;
  // Nothing is paid at this point; the prize goes out from UpdateLevelInfo, once the step is
  // settled.
  Challenge().OnLevelWin();
  const StorageWinStreakActivity& record = StorageWinStreak();
  DebugUtil::Log("OnGameWin, EnterLevelResult = {0}, EnterLevel = {1}, level={2}", record.EnterLevelResult(),
                 record.EnterLevel(), record.Level());
}

void ActivityWinStreakManager::AddUseBoostCount() {
  if (!LevelGate()) return;
  StorageWinStreakActivity& record = StorageWinStreak();
  // Kept in the record, so the count outlasts the level screen; boosts raise the share of robots
  // that drop out.
  record.SetUseBoost(record.UseBoost() + 1);
}

void ActivityWinStreakManager::AddReviveCount() {
  const LevelDataModel& level = LevelDataModel::Instance();
  if (!ShowActive() || !IsInChallenge()) return;
  if (level.IsLevelEnum(LevelEnum::Challenge) || level.IsLevelEnum(LevelEnum::ChallengeNew) ||
      level.IsLevelEnum(LevelEnum::FlowerDungeon))
    return;
  StorageWinStreakActivity& record = StorageWinStreak();
  record.SetReviveCount(record.ReviveCount() + 1);
}

bool ActivityWinStreakManager::ShowActive() const {
  // Has to stay the first test, since the next one reads the row through this pointer.
  if (!_curActivity) return false;
  if (!ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false)) return false;
  // The reward phase counts as active too, so the activity stays reachable after its open phase.
  if (!IsOpened() && !IsInReward()) return false;
  return StorageWinStreak().IsActivityUnlock();
}

bool ActivityWinStreakManager::CanShowUI() {
  if (!ShowActive() || !IsOrdinaryLevel()) return false;
  // Asked after both gates, so the rules are not consulted about a window that could not open now.
  // Wait and Map open their window before returning true; None opens nothing.
  switch (Challenge().TakeAutoWindow(Now())) {
    case Rules::AutoWindow::Wait:
      UIManager::Instance().OpenWindow(UIWait, true, {});
      GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaIconPop, "0", "start");
      return true;
    case Rules::AutoWindow::Map: OpenUIMain(true); return true;
    case Rules::AutoWindow::None: return false;
  }
  return false;
}

// Stricter than the test after a loss: the level must have changed since the streak's last step
// was settled by the rules' account, and a streak at MaxLevel has no further step to show.
bool ActivityWinStreakManager::IsCanPopOnGameWin() const {
  const StorageWinStreakActivity& record = StorageWinStreak();
  return ShowActive() && IsInChallenge() && LevelChange() && record.Level() < MaxLevel && IsOrdinaryLevel() &&
         !record.IsTryAgain();
}

bool ActivityWinStreakManager::IsCanPopOnGameFail() const {
  return ShowActive() && IsInChallenge() && IsOrdinaryLevel() && !StorageWinStreak().IsTryAgain();
}

// Opens nothing, so screens may ask it freely; CanShowQuitTipUI is the variant that also opens the
// tip.
bool ActivityWinStreakManager::CanShowQuitTip() const {
  return ShowActive() && IsOrdinaryLevel() && IsInChallenge() && !StorageWinStreak().IsTryAgain();
}

bool ActivityWinStreakManager::CanShowQuitTipUI(QuitEnum quitEnum, FailUIEnum failUIEnum) {
  if (!CanShowQuitTip()) return false;
  // Both reasons travel to the window as its arguments, in this order.
  UIManager::Instance().OpenWindow(UIQuitTip, {quitEnum, failUIEnum});
  return true;
}

// CanShowUI passes true for isPop, which marks an opening that the player did not ask for.
void ActivityWinStreakManager::OpenUIMain(bool isPop, const Args& args) const {
  UIManager::Instance().OpenWindow(UIMain, isPop, args);
}

void ActivityWinStreakManager::OpenUIWait() const { UIManager::Instance().OpenWindow(UIWait); }

void ActivityWinStreakManager::BIOnClickIcon() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaQuestIcon, StorageWinStreak().Level(),
                                          CurrentLevel());
}

void ActivityWinStreakManager::BIStartChallenge() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileLavaQuestStart, StorageWinStreak().Level(),
                                          CurrentLevel());
}

// Clears the win-streak records of every activity id, not just the current one. The next
// StorageWinStreak call adds a fresh record, so a reference taken before this call must not be
// used after it.
void ActivityWinStreakManager::ClearCache() { ActivityStorageData().ActivityWinStreak().Clear(); }

}  // namespace velmora
