#include "liveops/golfvs/golf_manager.h"

#include "app/scenes/scene_fsm.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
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

using namespace GolfVs;

const DuelTraits kTraits{"golf duel", false};

GolfVSConfigManager& Config() { return GolfVSConfigManager::Instance(); }
int64_t Now() { return APIManager::Instance().GetServerTime(); }
int CurrentLevel() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

void ActivityGolfVSManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  ActivityGolfVSConfigManager::Instance().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

void ActivityGolfVSManager::InitServerDataFinish() {
  if (IsInited) return;
  InitUI();
  InitConfigHubData();
  InitModel();
  IsInited = _curActivity != nullptr;
}

void ActivityGolfVSManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(UIMain, UIWindowLayer::Normal, UIWindowType::PopupTip);
  for (const char* path : {UITips, UIWin, UIMatching, UICollect, UIHelp})
    windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  if (std::exchange(_listening, true)) return;
  LevelEvents().AddEvent(Game::M3GameEvent::M3_LEVEL_START, Bind(this, &ActivityGolfVSManager::OnLeveStart));
  LevelEvents().AddEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN,
                         Bind(this, &ActivityGolfVSManager::OnGolfVSLevelWinEvt));
}

void ActivityGolfVSManager::InitConfigHubData() {
  _activityCfgDict.clear();
  for (const auto& row : Config().GetConfig<ActivityConfig>()) _activityCfgDict[row->Id] = row;
  InitActivityData();
}

void ActivityGolfVSManager::InitActivityData() {
  StorageGolfVSActivity& record = GolfVSStorange();
  if (record.ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) record.SetActiveId(mapping->ActivityId);
}

RowPtr<Mapping> ActivityGolfVSManager::GetMapping() {
  if (Config().IsRemote()) {
    const auto rows = Config().GetConfig<Mapping>();
    return rows.empty() ? nullptr : rows.front();
  }
  if (!_mappings || _mappings->empty()) _mappings = Config().GetConfig<Mapping>();
  return _mappings->empty() ? nullptr : _mappings->front();
}

void ActivityGolfVSManager::InitModel() {
  _curActivity = GetActivityConfig(GolfVSStorange().ActiveId());
  if (!_curActivity) return;
  std::vector<PlayerName> names;
  for (const auto& row : Config().GetConfig<PlayerName>()) names.push_back(*row);
  std::vector<RewardsGolfVS> rewards;
  for (const auto& row : Config().GetConfig<RewardsGolfVS>()) rewards.push_back(*row);
  _settings = SettingsOf(*_curActivity, names, rewards);
}

void ActivityGolfVSManager::UpdateActivityState() {
  if (!IsUnLock()) return;
  StorageGolfVSActivity& record = GolfVSStorange();
  if (record.IsActivityUnlock() && IsOpen()) return;
  if (!GetMapping()) return;
  record.SetActiveId(0);
  InitConfigHubData();
  InitModel();
  record.SetIsActivityUnlock(true);
}

void ActivityGolfVSManager::Release() {
  ActivityEntityBase::Release();
  if (!std::exchange(_listening, false)) return;
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_LEVEL_START, Bind(this, &ActivityGolfVSManager::OnLeveStart));
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN,
                            Bind(this, &ActivityGolfVSManager::OnGolfVSLevelWinEvt));
}

StorageGolfVSActivity& ActivityGolfVSManager::GolfVSStorange() const {
  return *ActivityStorageData().ActivityGolfVSPack().GetOrAdd(ActivityId);
}

ActivityGolfVSManager::Rules ActivityGolfVSManager::Duel() const { return Rules(kTraits, GolfVSStorange(), _settings); }

bool ActivityGolfVSManager::IsUnLock() const {
  return _curActivity && ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false);
}

bool ActivityGolfVSManager::IsOpen() const {
  return IsUnLock() && (IsOpened() || IsInReward()) && GolfVSStorange().IsActivityUnlock();
}

bool ActivityGolfVSManager::IsActive() const {
  if (!IsOpen()) return false;
  const StorageGolfVSActivity& record = GolfVSStorange();
  if (record.IsBattle() || record.IsCanReceiveAward()) return true;
  if (IsInReward()) return false;
  return record.BattleCount() <= _settings.vsTimes;
}

bool ActivityGolfVSManager::IsMaxCount() const { return Duel().IsMaxCount(); }

bool ActivityGolfVSManager::IsNomalLvele(bool isWin) const {
  const LevelDataModel& level = LevelDataModel::Instance();
  if (!level.IsLevelEnum(LevelEnum::Normal)) return false;
  return isWin ? !level.IsCollectReward : !LevelGroupSystem::Instance().IsBonusLevel();
}

bool ActivityGolfVSManager::TakesVictory() const {
  return IsActive() && GolfVSStorange().IsBattle() && IsNomalLvele(true);
}

bool ActivityGolfVSManager::SetBattleState(bool isbattle) {
  if (!isbattle) {
    if (!IsMaxCount()) GolfVSStorange().SetIsBattle(false);
    return false;
  }
  return Duel().StartDuel(Now());
}

int ActivityGolfVSManager::GetMatchShowTime() const { return _settings.showMatchingTime; }
int ActivityGolfVSManager::GetMatchTime() const { return _settings.matchingTime; }
int64_t ActivityGolfVSManager::BattleLeftTime() const { return Duel().LeftTime(Now()); }
std::string ActivityGolfVSManager::GetBattleTime() const { return CommonUtils::FormatLongToTimeStr(BattleLeftTime()); }
bool ActivityGolfVSManager::CheckIsCanAddRobot() const { return Duel().CheckIsCanAddRobot(Now()); }
void ActivityGolfVSManager::AddRobotBall() { Duel().AddRobotBall(); }

bool ActivityGolfVSManager::CheckIsCanReceiveAward() {
  if (!Duel().CheckIsCanReceiveAward(Now())) return false;
  Game::EventManager::Instance().GlobalDispatcher().DispatchEvent(kBattleEnd);
  return true;
}

void ActivityGolfVSManager::SetPlayerIcon() { Duel().SetPlayerIcon(); }
std::string ActivityGolfVSManager::GetRobotName() const { return Duel().RobotName(); }
bool ActivityGolfVSManager::PlayerWins() const { return Duel().PlayerWins(); }

std::optional<ResList> ActivityGolfVSManager::GetCurReward() const {
  const DuelSettings::Reward* reward = Duel().CurReward();
  if (!reward) return std::nullopt;
  return ResData::FromColumns(reward->rewardIds, reward->nums);
}

void ActivityGolfVSManager::PlayReceiveAwardsAnim() {
  const bool hasRow = Duel().CurReward() != nullptr;
  ResList paid;
  for (const auto& [id, count] : Duel().TakeAward()) paid.emplace_back(id, count);
  // A group without a row clears the result all the same, or it would wait, and pop up, for ever.
  if (!hasRow) return;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileGolfvsRewards, CurrentLevel(),
                                          GolfVSStorange().BattleCount());
  Contests::PayRewards(paid, ItemChangeReason::Golfvs);
}

void ActivityGolfVSManager::ConfirmLoss() { Duel().DropResult(); }

void ActivityGolfVSManager::OnLeveStart() {
  if (!IsActive() || !IsNomalLvele(false) || !GolfVSStorange().IsBattle()) return;
  Duel().OnLevelStart();
  UIManager::Instance().OpenWindow(UITips);
}

void ActivityGolfVSManager::OnGolfVSLevelWinEvt() {
  if (!IsActive()) {
    LevelEvents().DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY);
    return;
  }
  if (!GolfVSStorange().IsBattle()) return;
  IsPalyAnim = true;
  // The windows read the try of this win, so the count starts again only once they have it.
  const int tries = GolfVSStorange().CurFailCount();
  curAddPlayballCount = Duel().OnLevelWin();
  GolfVSStorange().SetCurFailCount(tries);
  Open(UIMatching, true);
  GolfVSStorange().SetCurFailCount(-1);
}

bool ActivityGolfVSManager::CanShowUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsActive() || !IsNomalLvele(false)) return false;
  StorageGolfVSActivity& record = GolfVSStorange();
  std::string kind = "End";
  if (!record.IsCanReceiveAward()) {
    if (Contests::IsToday(record.PopupTimeStampMs())) return false;
    record.SetPopupTimeStampMs(static_cast<uint64_t>(TimeUtils::GetTimeStampMilliseconds()));
    kind = "Start";
  }
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileGolfvsIconPop, kind, CurrentLevel());
  Open(UIMain, true);
  return true;
}

void ActivityGolfVSManager::BIOnClicIcon() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileGolfvsIcon, CurrentLevel());
}

void ActivityGolfVSManager::BIJoinGame() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileGolfvsStart, CurrentLevel());
}

void ActivityGolfVSManager::BIBattleEnd(bool win) const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileGolfvsEnd, win ? "True" : "False", CurrentLevel(),
                                          GolfVSStorange().RobotBallCount());
}

void ActivityGolfVSManager::ClearCache() {
  if (IsActive()) ActivityStorageData().ActivityGolfVSPack().Clear();
}

void ActivityGolfVSManager::Open(std::string_view path, bool isPop) const {
  UIManager::Instance().OpenWindow(path, isPop, {});
}

}  // namespace velmora
