/*
 * Runs the bull's-eye contest, in which won levels score points and the player is ranked among
 * simulated robots. Server data or a replaced profile leads through choosing a configuration row,
 * filling its reward and robot tables, and building the board, in that order because each step
 * uses the one before. Level starts and ends, and a timer, then change the scores and sort the
 * board again. The stored record keeps the score, the streak, the counted levels and the robots,
 * and the board in memory is rebuilt from it.
 */
#include "liveops/bullseye/bullseye_manager.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/scene_fsm.h"
#include "engine/core/random.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/timers/timer_manager.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/contests/contest_look.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace BullsEye;

BullsEyeConfigManager& Config() { return BullsEyeConfigManager::Instance(); }
// The server's time is in milliseconds, while the sheet's TimePeriod is in seconds.
uint64_t NowSeconds() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()) / 1000; }
int CurrentLevel() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }

}  // namespace

// An unchanged rank returns early, so the callback runs only on a real change and LastRank keeps
// the value before it: going from 5 to 3 leaves LastRank 5 and Rank 3.
void IconRefInfo::UpdateRankInfo(int rank) {
  if (rank == Rank) return;
  LastRank = std::exchange(Rank, rank);
  if (OnRefIconInfo) OnRefIconInfo(true);
}

void IconRefInfo::UpdateRateInfo(int rate) {
  if (rate == Rate) return;
  LastRate = std::exchange(Rate, rate);
  if (OnRefIconInfo) OnRefIconInfo(true);
}

// Makes the last values equal the current ones without raising the callback, so no change is left
// to show.
void IconRefInfo::Reset() {
  LastRank = Rank;
  LastRate = Rate;
}

void ActivityBullsEyeManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  ActivityBullsEyeConfigManager::Instance().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

void ActivityBullsEyeManager::InitServerDataFinish() {
  // A contest of another id is set up afresh, so that it does not play on with the last one's settings and robots.
  if (IsInited && _setUpFor == ActivityId) return;
  // Stays false until a configuration row is found, so a setup that found none is tried again when
  // server data next arrives, even for the same id.
  IsInited = false;
  _activityCfgDict.clear();
  for (const auto& row : Config().GetConfig<ActivityConfig>()) _activityCfgDict[row->Id] = row;
  _nameMap.clear();
  for (const auto& row : Config().GetConfig<RankPlayerName>()) _nameMap[row->Id] = row->NpcName;
  InitUI();
  // The order is fixed: this stores the configuration's id in the record, InitCurConf looks its
  // row up, InitConfigs filters the sheets by that row's groups, and InitModel draws the robots
  // from the filtered tiers.
  InitActivityData();
  InitCurConf();
  InitConfigs();
  InitModel();
  IsInited = _curActivity != nullptr;
  if (IsInited) _setUpFor = ActivityId;
}

void ActivityBullsEyeManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const char* name : {"ArcheryCollect", "ArcheryMain", "ArcheryPop", "ArcheryPopInfo", "ArcheryRewards",
                           "ArcheryTips", "ArcheryInlet"}) {
    windows.AddWindowMeta(std::string(kFolder) + name, UIWindowLayer::Normal, UIWindowType::Normal);
  }
  // The quit warning shows over the level: as a popup it keeps the board from taking taps meanwhile.
  windows.AddWindowMeta(std::string(kFolder) + "ArcheryPopup", UIWindowLayer::Normal, UIWindowType::PopupTip);
  // Server data can bring setup here again; the flag keeps the level start and the profile event
  // from being handled twice.
  if (std::exchange(_listening, true)) return;
  Game::EventManager::Instance().M3GameDispatcher().AddEvent(Game::M3GameEvent::M3_LEVEL_START,
                                                             Bind(this, &ActivityBullsEyeManager::OnLeveStart));
  EventManager::Instance().Subscribe<ProfileReplacedEvent>(this);
}

// The board in memory holds the replaced copy's score and robots, and its place would be the one claimed.
void ActivityBullsEyeManager::OnNotify(const ProfileReplacedEvent&) {
  // The sheets' dictionaries and the windows do not depend on the profile, so only the steps that
  // read the record are repeated.
  if (!IsInited) return;
  InitActivityData();
  InitCurConf();
  InitConfigs();
  InitModel();
  IsInited = _curActivity != nullptr;
}

void ActivityBullsEyeManager::InitActivityData() {
  StorageBullsEyeActivity& record = StorageBullsEye();
  // A configuration once chosen stays with the record even if the mapping later names another one;
  // only UpdateActivityState replaces it, and only before the player joins.
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record.SetActiveId(mapping->ActivityId);
}

void ActivityBullsEyeManager::InitCurConf() { _curActivity = _activityCfgDict.ValueOr(StorageBullsEye().ActiveId()); }

void ActivityBullsEyeManager::InitConfigs() {
  if (!_curActivity) return;
  _rewardsMap.clear();
  for (const auto& row : Config().GetConfig<Rewards>()) {
    // The place is the key, so GetRewardByRank finds its row directly; of two rows in the group
    // for the same place, the later one remains.
    if (row->RewardGroupId == _curActivity->RewardGroupId) _rewardsMap[row->RewardLevel] = row;
  }
  _tiersMap.clear();
  for (const auto& row : Config().GetConfig<RankNpcTier>()) {
    if (row->NpcGroupId == _curActivity->NpcGroupId) _tiersMap[row->NpcTierId] = row;
  }
}

// Rebuilds the whole board from the record: robots first, then the player, then the sort. It can
// run many times for one record and gives the same robots each time.
void ActivityBullsEyeManager::InitModel() {
  if (!_curActivity) return;
  StorageBullsEyeActivity& record = StorageBullsEye();
  // A counted level that never ended, as when the game was closed during it, was lost.
  for (const int level : record.PassedLevels().Keys()) {
    if (record.PassedLevels()[level]) continue;
    record.SetPassCount(0);
    record.PassedLevels().Set(level, true);
  }
  _botInfos.clear();
  _myIndex.reset();
  // Robots are drawn once per record. Later builds restore them from the stored ids, so that names
  // and strengths do not change between sessions.
  record.BotIds().empty() ? CreateBots() : InstanceBotList();
  CalBotsScore();
  CalculateRate();
  // Id 0 is below every robot's, which start at 2, so the player comes first among equal scores.
  _botInfos.push_back({.Id = 0, .Name = "You", .Score = record.Score(), .IsBot = false});
  SortAndRank();
  // Made after the rate and the rank are known, because it starts from both.
  _iconChangeInfo.emplace(_rank, _rate);
  // The board is rebuilt on several occasions, but the timer's delegate is added once.
  if (std::exchange(_initTimer, true)) return;
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &ActivityBullsEyeManager::Update));
}

// Expects an empty _botInfos, since each robot's key is the list's size plus one: the first robot
// gets key 1 and Id 2. Whatever is drawn here is stored under that key for InstanceBotList.
void ActivityBullsEyeManager::CreateBots() {
  StorageBullsEyeActivity& record = StorageBullsEye();
  std::vector<int> allNames;
  for (const auto& row : Config().GetConfig<RankPlayerName>()) allNames.push_back(row->Id);
  std::vector<int> pool = allNames;
  for (const auto& tier : _tiersMap.Values()) {
    for (int i = 0; i < tier->NpcCount; ++i) {
      Random::Seed(i + Time::FrameCount());
      // Names are distinct while they last; then the pool starts again.
      if (pool.empty()) pool = allNames;
      int nameId = 0;
      if (!pool.empty()) {
        // The upper bound has to be exclusive, as the result indexes the pool.
        const int index = Random::Range(0, static_cast<int>(pool.size()));
        nameId = pool[index];
        pool.erase(pool.begin() + index);
      }
      // A row whose maximum lies below its minimum yields an empty range at the minimum rather
      // than a reversed one.
      const int strength =
          Random::Range(tier->TierMinNumberRange, std::max(tier->TierMinNumberRange, tier->TierMaxNumberRange));
      const int64_t key = static_cast<int64_t>(_botInfos.size()) + 1;
      // Tier holds the drawn percentage, not the tier's id, and so does BotTierMap. CalBotsScore
      // takes 1 off the Id to get back to the record's key.
      _botInfos.push_back({.Id = key + 1, .Tier = strength, .Name = _nameMap.ValueOr(nameId), .Score = 0});
      record.BotIds().Add(key);
      record.BotNameIdMap().Set(key, nameId);
      record.BotTierMap().Set(key, strength);
    }
  }
}

// Only the name's id is stored, so its text comes from the current sheet; the strength is the
// stored one, whatever the tiers say now.
void ActivityBullsEyeManager::InstanceBotList() {
  const StorageBullsEyeActivity& record = StorageBullsEye();
  for (const int64_t key : record.BotIds()) {
    _botInfos.push_back({.Id = key + 1,
                         .Tier = record.BotTierMap().ValueOr(key),
                         .Name = _nameMap.ValueOr(record.BotNameIdMap().ValueOr(key)),
                         .Score = record.BotScoreMap().ValueOr(key)});
  }
}

// Computes each robot's score from scratch, so calling it twice in one period changes nothing
// unless the player has won in between. With TimePeriod 600 and 1500 seconds elapsed, time counts
// as 1200 and its root is about 34.64; with TimeConstant 0.5 and 3 wins the curve stands at about
// 20.32, and a robot of strength 80 gets 16.26, rounded up to 17.
void ActivityBullsEyeManager::CalBotsScore() {
  if (!_curActivity) return;
  const uint64_t now = NowSeconds();
  const uint64_t start = StartTime / 1000;
  // The values are unsigned, so a clock still before the start must give 0 here instead of
  // wrapping round to a huge time.
  const uint64_t elapsed = now > start ? now - start : 0;
  const uint64_t period = static_cast<uint64_t>(std::max(0, _curActivity->TimePeriod));
  // The division drops the unfinished period, which makes the scores move in steps. A period of 0
  // avoids dividing by zero and leaves the robots growing with the player's wins alone.
  const float stepped = period == 0 ? 0.f : static_cast<float>(period * (elapsed / period));
  const float root = std::sqrt(stepped);
  StorageBullsEyeActivity& record = StorageBullsEye();
  const float wins = static_cast<float>(record.TotalPassCount());
  for (BotInfo& bot : _botInfos) {
    if (!bot.IsBot) continue;
    bot.Score =
        static_cast<int>(std::ceil(static_cast<float>(bot.Tier) / 100.f * (root * _curActivity->TimeConstant + wins)));
    record.BotScoreMap().Set(bot.Id - 1, bot.Score);
  }
}

// Puts higher scores first and lower ids first among equals, then finds the player again. _myIndex
// is a position in the list, so each sort makes the old one stale and it has to be set anew here.
void ActivityBullsEyeManager::SortAndRank() {
  std::ranges::stable_sort(_botInfos, [](const BotInfo& a, const BotInfo& b) {
    return a.Score != b.Score ? a.Score > b.Score : a.Id < b.Id;
  });
  const auto me = std::ranges::find(_botInfos, false, &BotInfo::IsBot);
  _myIndex.reset();
  if (me == _botInfos.end()) return;
  _myIndex = static_cast<size_t>(me - _botInfos.begin());
  _rank = static_cast<int>(*_myIndex) + 1;
  if (_iconChangeInfo) _iconChangeInfo->UpdateRankInfo(_rank);
}

// Maps the streak of wins to a multiplier: 0 gives 1, 1 gives 2, 2 gives 4, 3 gives 6, and 4 or
// more gives 10.
int ActivityBullsEyeManager::GetRate(int count) {
  constexpr int kRates[] = {1, 2, 4, 6, 10};
  return kRates[std::clamp(count, 0, 4)];
}

void ActivityBullsEyeManager::CalculateRate() {
  _rate = GetRate(PassCount());
  if (_iconChangeInfo) _iconChangeInfo->UpdateRateInfo(_rate);
}

// Uses the rate as it stands, so it has to run before the streak is raised. It changes the
// player's entry in place and leaves the sorting to the caller.
void ActivityBullsEyeManager::CalculateScore() {
  StorageBullsEyeActivity& record = StorageBullsEye();
  record.SetScore(record.Score() + GetScore(_rate));
  if (_myIndex) _botInfos[*_myIndex].Score = record.Score();
}

void ActivityBullsEyeManager::UpdateActivityState() {
  // Once the player has joined, the settings are fixed; choosing again would change the rewards
  // and the curve in the middle of the contest.
  if (!IsUnLock() || IsJoinGame()) return;
  const auto mapping = GetMapping();
  if (!mapping || !mapping->IsOpen) return;
  // Chosen again straight away: a record taken through 0 and back would count as changed at every list.
  StorageBullsEye().SetActiveId(mapping->ActivityId);
  InitCurConf();
  InitConfigs();
  InitModel();
}

void ActivityBullsEyeManager::Release() {
  ActivityEntityBase::Release();
  // The flag is cleared with the subscriptions, so a later InitUI can subscribe again.
  if (!std::exchange(_listening, false)) return;
  Game::EventManager::Instance().M3GameDispatcher().RemoveEvent(Game::M3GameEvent::M3_LEVEL_START,
                                                                Bind(this, &ActivityBullsEyeManager::OnLeveStart));
  EventManager::Instance().Unsubscribe<ProfileReplacedEvent>(this);
}

// There is one record per activity id, and reading a missing one creates it. IsUnLock and
// CanShowStartTip therefore test for an empty id before they come here.
StorageBullsEyeActivity& ActivityBullsEyeManager::StorageBullsEye() const {
  return *ActivityStorageData().BullsEyeData().GetOrAdd(ActivityId);
}

int64_t ActivityBullsEyeManager::Score() const { return StorageBullsEye().Score(); }
int ActivityBullsEyeManager::PassCount() const { return StorageBullsEye().PassCount(); }
int ActivityBullsEyeManager::TotalPassCount() const { return StorageBullsEye().TotalPassCount(); }
bool ActivityBullsEyeManager::IsJoinGame() const { return StorageBullsEye().IsJoinGame(); }

RowPtr<Rewards> ActivityBullsEyeManager::GetRewardByRank(int rank) const { return _rewardsMap.ValueOr(rank); }

// No value means that the place has no row in the reward group; a row without items gives an empty
// list instead.
std::optional<ResList> ActivityBullsEyeManager::RewardsOfRank(int rank) const {
  const auto row = GetRewardByRank(rank);
  if (!row) return std::nullopt;
  return ResData::FromColumns(row->RewardsId, row->RewardsCount);
}

bool ActivityBullsEyeManager::HasRankReward() const {
  const auto row = GetRewardByRank(_rank);
  return row && !row->RewardsId.empty();
}

std::string ActivityBullsEyeManager::GetLeftText() { return IsActivityOpened() ? GetActivityLeftTimeString() : ""; }

RowPtr<Mapping> ActivityBullsEyeManager::GetMapping() { return FirstRow(_mappings.Get(Config())); }

// A player who has joined stays in even if the open conditions no longer hold, and a received
// reward ends the contest for this record. Both overrides below build on this, so neither the open
// time nor the reward time applies after the claim.
bool ActivityBullsEyeManager::IsUnLock() const {
  if (!_curActivity || ActivityId.empty() || StorageBullsEye().IsReceived()) return false;
  return ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false) || IsJoinGame();
}

bool ActivityBullsEyeManager::IsActivityOpened(bool hasLog) {
  return IsUnLock() && ActivityEntityBase::IsActivityOpened(hasLog);
}

bool ActivityBullsEyeManager::IsActivityInReward() { return IsUnLock() && ActivityEntityBase::IsActivityInReward(); }

// The reward time concerns only those who joined; the others have nothing to collect.
bool ActivityBullsEyeManager::IsActive() { return IsActivityOpened() || (IsActivityInReward() && IsJoinGame()); }

bool ActivityBullsEyeManager::IsNomalLvele() const {
  const LevelDataModel& level = LevelDataModel::Instance();
  return level.IsLevelEnum(LevelEnum::Normal) && !level.IsCollectReward;
}

bool ActivityBullsEyeManager::CanShowTip() { return IsActivityOpened() && IsNomalLvele(); }

// A level counts on its first start only. The key alone decides, whether its value is true or
// false, so starting a lost level again adds no score.
bool ActivityBullsEyeManager::CanShowStartTip(int level) {
  if (ActivityId.empty() || StorageBullsEye().PassedLevels().ContainsKey(level)) return false;
  return LevelDataModel::Instance().IsActivityActive(kType) && CanShowTip();
}

void ActivityBullsEyeManager::OnLeveStart() {
  // Cleared before the checks, so that a level that does not count cannot inherit the permission
  // of the one before.
  _canAddScore = false;
  const int level = CurrentLevel();
  if (!CanShowStartTip(level)) return;
  StorageBullsEyeActivity& record = StorageBullsEye();
  if (!record.IsJoinGame()) {
    BIJoinGame();
    record.SetIsJoinGame(true);
  }
  _canAddScore = true;
  // False marks the level as still being played. OnGameEnd turns it true, and InitModel treats one
  // left false as lost.
  if (!record.PassedLevels().ContainsKey(level)) record.PassedLevels().Set(level, false);
  UIManager::Instance().OpenWindow(std::string(kFolder) + "ArcheryTips");
}

void ActivityBullsEyeManager::LevelComplete() { OnGameEnd(LevelGroupSystem::Instance().GetPassedLevelCount(), true); }

void ActivityBullsEyeManager::LevelFail(int) { OnGameEnd(CurrentLevel(), false); }

void ActivityBullsEyeManager::OnGameEnd(int level, bool isVictory) {
  if (!IsNomalLvele() || !IsActivityOpened()) return;
  StorageBullsEyeActivity& record = StorageBullsEye();
  // Has to be the key that OnLeveStart stored; one left false would cost the player the streak at
  // the next InitModel.
  record.PassedLevels().Set(level, true);
  if (!isVictory) {
    record.SetPassCount(0);
    CalculateRate();
  } else if (_canAddScore) {
    // The order matters. The robots' scores include the total of wins, so it rises first; the
    // player is paid at the rate earned before this win, so the streak rises after the score. With
    // a streak of 2 the win scores at rate 4, and only then do the streak become 3 and the rate 6.
    record.SetTotalPassCount(record.TotalPassCount() + 1);
    CalBotsScore();
    CalculateScore();
    record.SetPassCount(record.PassCount() + 1);
    CalculateRate();
    if (_iconChangeInfo) _iconChangeInfo->PlayingAnim = true;
  }
  _canAddScore = false;
  // Sorted last, because CalculateScore writes through _myIndex, which is valid only until the
  // order changes.
  SortAndRank();
}

void ActivityBullsEyeManager::Update(float) {
  if (!IsActivityOpened() || !_curActivity) return;
  const uint64_t now = NowSeconds();
  // Recomputes only when more than TimePeriod seconds have passed; with 0 it still runs at most
  // once per second of the server's clock. Should that clock go back, the unsigned difference
  // becomes huge and the scores are recomputed at once.
  if (now - _lastCalScoreTime <= static_cast<uint64_t>(std::max(0, _curActivity->TimePeriod))) return;
  _lastCalScoreTime = now;
  CalBotsScore();
  SortAndRank();
}

bool ActivityBullsEyeManager::PopUpUI() {
  StorageBullsEyeActivity& record = StorageBullsEye();
  if (!IsActive() || Contests::IsToday(record.PopupTimeStampMs())) return false;
  // The day counts only once a window has opened, so that a popup asked elsewhere than the lobby comes later.
  if (!TryOpenMainUI(true)) return false;
  record.SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  ExecuteActivityChange();
  return true;
}

bool ActivityBullsEyeManager::TryOpenMainUI(bool isPopUp) {
  if (!SceneFsm::Instance().IsInHome()) return false;
  const bool joined = IsJoinGame();
  // The window follows from two facts, joined or not and open or in reward time. A player who has
  // not joined gets nothing in the reward time.
  if (joined && IsActivityInReward()) {
    Open("ArcheryRewards", isPopUp);
  } else if (!joined && IsActivityOpened()) {
    Open("ArcheryPop", isPopUp);
  } else if (joined && IsActivityOpened()) {
    Open("ArcheryMain", isPopUp);
  } else {
    return false;
  }
  return true;
}

void ActivityBullsEyeManager::ShowReardsTip() {
  if (HasRankReward()) return Open("ArcheryCollect", true);
  // A place without items has no window to show, but it is still claimed, so that the contest ends
  // for this player.
  ReceiveAwards();
}

void ActivityBullsEyeManager::ReceiveAwards() {
  BIClaimRewards();
  // Marked before the payment; from here on IsUnLock answers false. A place without a row pays an
  // empty list.
  StorageBullsEye().SetIsReceived(true);
  Contests::PayRewards(RewardsOfRank(_rank).value_or(ResList{}), ItemChangeReason::DartQuest);
}

bool ActivityBullsEyeManager::CanShowQuitTip() {
  if (!CanShowTip()) return false;
  // Asks the previous rate, not the current one: a failure already recorded has taken the rate
  // from, say, 6 to 1, but LastRate is still 6 until Reset, so the warning about the streak can
  // still show.
  return !_iconChangeInfo || _iconChangeInfo->LastRate > 1;
}

bool ActivityBullsEyeManager::CanShowQuitTipUI(QuitEnum quit, FailUIEnum failUI) {
  if (!CanShowQuitTip()) return false;
  // The warning needs both kinds to carry on with the failure chain that the player chose to go on with.
  UIManager::Instance().OpenWindow(std::string(kFolder) + "ArcheryPopup", {quit, failUI});
  return true;
}

void ActivityBullsEyeManager::BIOnClicIcon() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileDartQuestIcon, CurrentLevel(),
                                          MyInfo() ? MyInfo()->Score : 0, _rank);
}

void ActivityBullsEyeManager::BIJoinGame() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileDartQuest, CurrentLevel(),
                                          MyInfo() ? MyInfo()->Score : 0);
}

void ActivityBullsEyeManager::BIActivityRank() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileDartQuestFinish, CurrentLevel(),
                                          MyInfo() ? MyInfo()->Score : 0, _rank);
}

void ActivityBullsEyeManager::BIClaimRewards() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileDartQuestReward, _rank);
}

void ActivityBullsEyeManager::SetScore() {
  // The board holds its own copy of the score, so both are written before sorting.
  StorageBullsEye().SetScore(DebugScore);
  if (_myIndex) _botInfos[*_myIndex].Score = DebugScore;
  SortAndRank();
}

// With its key gone, a level already played counts again at its next start.
void ActivityBullsEyeManager::ClearPassLv() { StorageBullsEye().PassedLevels().Clear(); }

// Empties the stored record only; the board in memory stays as it is until InitModel next runs.
void ActivityBullsEyeManager::ClearCache() { StorageBullsEye().Clear(); }

// Opens the window directly, as do the three methods below, without TryOpenMainUI's checks of the
// scene, the time and whether the player joined.
void ActivityBullsEyeManager::OpenMain() {
  UIManager::Instance().AddWindowMeta(std::string(kFolder) + "ArcheryMain");
  Open("ArcheryMain", false);
}

void ActivityBullsEyeManager::OpenMain2() { Open("ArcheryPop", false); }
void ActivityBullsEyeManager::OpenMain3() { Open("ArcheryRewards", false); }
void ActivityBullsEyeManager::OpenUIArcheryPopup() { Open("ArcheryPopup", false); }

// Takes the name without its folder, as listed in InitUI, where the window is registered under the
// full path.
void ActivityBullsEyeManager::Open(std::string_view name, bool isPop, const Args& args) const {
  UIManager::Instance().OpenWindow(std::string(kFolder) + std::string(name), isPop, args);
}

}  // namespace velmora
