/*
 * Runs the ball duel for both record types: it turns the mode's config rows into settings, listens
 * to level starts and wins, and opens the duel's windows. Scores, timing and draws are left to
 * DuelRules, which Duel() builds afresh over the saved record and the current settings. Set-up has
 * to register windows and events, choose the active id and then build the settings, in that order.
 * After that, level events add the player's balls, while callers poll for the robot's shots and
 * the duel's end.
 */
#include "liveops/golfvs/duel_activity.h"

#include "app/scenes/scene_fsm.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/config_hub/config_module.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

int64_t Now() { return APIManager::Instance().GetServerTime(); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

using namespace GolfVs;

template <class Record>
void DuelActivity<Record>::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  // The server's sheets go in before the set-up, whose steps read the mode's config rows.
  _traits.serverSheets().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

template <class Record>
void DuelActivity<Record>::InitServerDataFinish() {
  // The order matters: InitModel looks up the row in the dictionary that InitConfigHubData fills,
  // by the active id it settles.
  SetUpOnce(*this, {&DuelActivity::InitUI, &DuelActivity::InitConfigHubData, &DuelActivity::InitModel}, _curActivity);
}

template <class Record>
void DuelActivity<Record>::InitUI() {
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(Path("GolfVSMain"), UIWindowLayer::Normal, UIWindowType::PopupTip);
  for (const char* name : {"GolfVSTips", "UIGolfVSWin", "UIGolfVSMatching", "GolfVSCollect", "UIGolfVSHelp"})
    windows.AddWindowMeta(Path(name), UIWindowLayer::Normal, UIWindowType::Normal);
  // The exchange returns the old flag, so a repeated set-up stops here and does not add the level
  // handlers twice. StopListening clears the flag again.
  if (std::exchange(_listening, true)) return;
  LevelEvents().AddEvent(_traits.levelStartEvent, Bind(this, &DuelActivity::OnLeveStart));
  LevelEvents().AddEvent(_traits.levelWinEvent, Bind(this, &DuelActivity::OnGolfVSLevelWinEvt));
}

template <class Record>
void DuelActivity<Record>::InitConfigHubData() {
  // Emptied first, so that rows absent from the new config do not linger.
  _activityCfgDict.clear();
  for (const auto& row : _traits.config().template GetConfig<ActivityConfig>()) _activityCfgDict[row->Id] = row;
  InitActivityData();
}

template <class Record>
void DuelActivity<Record>::InitActivityData() {
  Record& record = GolfVSStorange();
  // An id chosen earlier is kept, so a config reload does not move a record to another activity.
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record.SetActiveId(mapping->ActivityId);
}

template <class Record>
RowPtr<Mapping> DuelActivity<Record>::GetMapping() {
  return FirstRow(_mappings.Get(_traits.config()));
}

template <class Record>
void DuelActivity<Record>::InitModel() {
  _curActivity = GetActivityConfig(GolfVSStorange().ActiveId());
  // Without a row the old settings stay, but IsUnLock is then false, which also makes IsOpen and
  // IsActive false.
  if (!_curActivity) return;
  std::vector<PlayerName> names;
  for (const auto& row : _traits.config().template GetConfig<PlayerName>()) names.push_back(*row);
  std::vector<RewardsGolfVS> rewards;
  for (const auto& row : _traits.config().template GetConfig<RewardsGolfVS>()) rewards.push_back(*row);
  _settings = SettingsOf(*_curActivity, names, rewards);
}

template <class Record>
void DuelActivity<Record>::UpdateActivityState() {
  if (!IsUnLock()) return;
  Record& record = GolfVSStorange();
  // A record already unlocked and open keeps its activity; otherwise the mapping is read again.
  if (record.IsActivityUnlock() && IsOpen()) return;
  const auto mapping = GetMapping();
  if (!mapping) return;
  // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
  record.SetActiveId(mapping->ActivityId);
  // InitActivityData finds the id set just above and leaves it alone; InitModel then builds the
  // settings for it.
  InitConfigHubData();
  InitModel();
  // IsOpen stays false until this flag is set, so the duel opens only with its row and settings in
  // place.
  record.SetIsActivityUnlock(true);
}

template <class Record>
void DuelActivity<Record>::Init() {
  ActivityEntityBase::Init();
  StopListening();
}

template <class Record>
void DuelActivity<Record>::Release() {
  ActivityEntityBase::Release();
  StopListening();
}

// The level events outlast a start of the game: a duel that the list no longer sets up would still take its wins.
template <class Record>
void DuelActivity<Record>::StopListening() {
  // Does nothing when the handlers were not added, so Init and Release may both call it.
  if (!std::exchange(_listening, false)) return;
  LevelEvents().RemoveEvent(_traits.levelStartEvent, Bind(this, &DuelActivity::OnLeveStart));
  LevelEvents().RemoveEvent(_traits.levelWinEvent, Bind(this, &DuelActivity::OnGolfVSLevelWinEvt));
}

template <class Record>
Record& DuelActivity<Record>::GolfVSStorange() const {
  // A missing record is created here, so even the const queries that come through this method can
  // add one to the storage.
  return *_traits.records().GetOrAdd(ActivityId);
}

template <class Record>
typename DuelActivity<Record>::Rules DuelActivity<Record>::Duel() const {
  // The rules hold references to the record and to _settings, so use the result at once and do not
  // keep it.
  return Rules(_traits.rules, GolfVSStorange(), _settings);
}

template <class Record>
bool DuelActivity<Record>::IsUnLock() const {
  return _curActivity && _traits.openCheck(_curActivity->OpenType, _curActivity->OpenTypeParam);
}

template <class Record>
bool DuelActivity<Record>::IsOpen() const {
  return IsUnLock() && (IsOpened() || IsInReward()) && GolfVSStorange().IsActivityUnlock();
}

template <class Record>
bool DuelActivity<Record>::IsActive() const {
  if (!IsOpen()) return false;
  const Record& record = GolfVSStorange();
  // A running duel or a waiting result keeps the activity active even in the reward phase, so the
  // player can finish it and collect.
  if (record.IsBattle() || record.IsCanReceiveAward()) return true;
  if (IsInReward()) return false;
  return record.BattleCount() <= _settings.vsTimes;
}

template <class Record>
bool DuelActivity<Record>::IsMaxCount() const {
  return Duel().IsMaxCount();
}

template <class Record>
bool DuelActivity<Record>::TakesVictory() const {
  return IsActive() && GolfVSStorange().IsBattle() && IsNomalLvele(true);
}

template <class Record>
bool DuelActivity<Record>::SetBattleState(bool isbattle) {
  if (!isbattle) {
    if (!IsMaxCount()) GolfVSStorange().SetIsBattle(false);
    return false;
  }
  return Duel().StartDuel(Now());
}

template <class Record>
int DuelActivity<Record>::GetMatchShowTime() const {
  return _settings.showMatchingTime;
}
template <class Record>
int DuelActivity<Record>::GetMatchTime() const {
  return _settings.matchingTime;
}

template <class Record>
int DuelActivity<Record>::GetStartAddEnergyTime() const {
  return _curActivity ? _traits.startEnergySeconds(*_curActivity) : 0;
}

template <class Record>
int64_t DuelActivity<Record>::BattleLeftTime() const {
  // Milliseconds, never below 0: with vsTime 600 and 590 seconds gone it gives 10000.
  return Duel().LeftTime(Now());
}
template <class Record>
std::string DuelActivity<Record>::GetBattleTime() const {
  return CommonUtils::FormatLongToTimeStr(BattleLeftTime());
}
template <class Record>
bool DuelActivity<Record>::CheckIsCanAddRobot() const {
  // Intervals add up and the last one repeats: with cdTime 60, 120 and two shots made, the third
  // is due 60 + 120 + 120 = 300 seconds after the start. A shot due later than vsTime never comes.
  return Duel().CheckIsCanAddRobot(Now());
}
template <class Record>
void DuelActivity<Record>::AddRobotBall() {
  // Does not check the timetable itself, so ask CheckIsCanAddRobot first. Each shot moves the next
  // due time on, so after a long absence asking and adding in turn catches up one shot at a time.
  Duel().AddRobotBall();
}

template <class Record>
bool DuelActivity<Record>::CheckIsCanReceiveAward() {
  // Succeeds once per duel, since the rules clear the battle flag as they set the waiting result.
  // Listeners of the event therefore already see the duel as ended.
  if (!Duel().CheckIsCanReceiveAward(Now())) return false;
  Game::EventManager::Instance().GlobalDispatcher().DispatchEvent(kBattleEnd);
  return true;
}

template <class Record>
void DuelActivity<Record>::SetPlayerIcon() {
  // Draws a portrait other than the robot's: from 1, 2, 3 with the robot on 2 it is 1 or 3. With
  // no other portrait listed the id becomes 0.
  Duel().SetPlayerIcon();
}
template <class Record>
std::string DuelActivity<Record>::GetRobotName() const {
  return Duel().RobotName();
}
template <class Record>
bool DuelActivity<Record>::PlayerWins() const {
  // A draw counts as a win for the player.
  return Duel().PlayerWins();
}

template <class Record>
std::optional<ResList> DuelActivity<Record>::GetCurReward() const {
  const DuelSettings::Reward* reward = Duel().CurReward();
  if (!reward) return std::nullopt;
  return ResData::FromColumns(reward->rewardIds, reward->nums);
}

template <class Record>
void DuelActivity<Record>::PlayReceiveAwardsAnim() {
  // Tells a group without a row from a row that lists no items; both give an empty payout.
  const bool hasRow = Duel().CurReward() != nullptr;
  ResList paid;
  // Call this only for a won result that still waits, as the payout goes by the drawn group alone.
  // Ids and counts are paired up to the shorter list.
  for (const auto& [id, count] : Duel().TakeAward()) paid.emplace_back(id, count);
  // A group without a row clears the result all the same, or it would wait, and pop up, for ever.
  if (!hasRow) return;
  GameBIManager::Instance().SendGameEvent(_traits.rewardsEvent, _traits.level(), GolfVSStorange().BattleCount());
  Contests::PayRewards(paid, _traits.reason);
}

template <class Record>
void DuelActivity<Record>::ConfirmLoss() {
  Duel().DropResult();
}

template <class Record>
void DuelActivity<Record>::OnLeveStart() {
  if (!IsActive() || !IsNomalLvele(false) || !GolfVSStorange().IsBattle()) return;
  // The count stands at -1 after a duel's start or a win, so the first level start makes it 0,
  // worth 10 balls. One failed try makes it 1, worth 3.
  Duel().OnLevelStart();
  if (_traits.opensTipsAtStart) UIManager::Instance().OpenWindow(Path("GolfVSTips"));
}

template <class Record>
void DuelActivity<Record>::OnGolfVSLevelWinEvt() {
  if (!IsActive()) return _traits.normalVictory();
  if (!GolfVSStorange().IsBattle()) return;
  IsPalyAnim = true;
  // The windows read the try of this win, so the count starts again only once they have it.
  const int tries = GolfVSStorange().CurFailCount();
  // Scoring sets the count back to -1. For a win at the third try, tries is 2: one ball is added,
  // the count reads 2 while the window opens, then returns to -1.
  curAddPlayballCount = Duel().OnLevelWin();
  GolfVSStorange().SetCurFailCount(tries);
  Open("UIGolfVSMatching", true);
  GolfVSStorange().SetCurFailCount(-1);
}

template <class Record>
bool DuelActivity<Record>::CanShowUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsActive() || !IsNomalLvele(false)) return false;
  Record& record = GolfVSStorange();
  std::string kind = "End";
  // A waiting result skips the daily limit and leaves its stamp untouched, so it can pop up at
  // each check until it is paid or dropped.
  if (!record.IsCanReceiveAward()) {
    if (Contests::IsToday(record.PopupTimeStampMs())) return false;
    record.SetPopupTimeStampMs(static_cast<uint64_t>(TimeUtils::DeviceMilliseconds()));
    kind = "Start";
  }
  GameBIManager::Instance().SendGameEvent(_traits.iconPopEvent, kind, _traits.level());
  if (_traits.popupOpensWindow) {
    Open("GolfVSMain", true);
  } else {
    ExecuteActivityChange();
  }
  return true;
}

template <class Record>
void DuelActivity<Record>::BIOnClicIcon() const {
  GameBIManager::Instance().SendGameEvent(_traits.iconEvent, _traits.level());
}

template <class Record>
void DuelActivity<Record>::BIJoinGame() const {
  GameBIManager::Instance().SendGameEvent(_traits.startEvent, _traits.level());
}

template <class Record>
void DuelActivity<Record>::BIBattleEnd(bool win) const {
  // StartDuel sets the robot's count to 0, so send this before the next duel begins.
  GameBIManager::Instance().SendGameEvent(_traits.endEvent, win ? "True" : "False", _traits.level(),
                                          GolfVSStorange().RobotBallCount());
}

template <class Record>
void DuelActivity<Record>::ClearCache() {
  // The next access adds a new record, while _curActivity and _settings stay as they are until
  // InitModel runs again.
  if (IsActive()) _traits.records().Clear();
}

template <class Record>
void DuelActivity<Record>::Open(std::string_view name, bool isPop) const {
  UIManager::Instance().OpenWindow(Path(name), isPop, {});
}

// The member bodies are in this source file and the header declares these instantiations extern,
// so another record type needs a line in both places.
template class DuelActivity<StorageGolfVSActivity>;
template class DuelActivity<StorageSMGolfVSActivity>;

}  // namespace velmora
