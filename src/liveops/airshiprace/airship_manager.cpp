/*
 * Runs the airship race between its stored record, its config rows and a model that computes
 * rounds and ranks. Server data leads to a config row and then to the model, which InitModel
 * builds only while the race is open or in its reward phase. From then on the timer's ticks and
 * finished levels pass through here to the model. The record is looked up by ActivityId and is
 * shared with the model, so a change on either side shows on the other. Windows open either on
 * request through TryOpenMainUI or in the home popups' turn through CanShowUI, and a finished
 * round goes through ReceiveAwards to AnimEnd.
 */
#include "liveops/airshiprace/airship_manager.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/timers/timer_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace AirshipRace;

AirshipRaceConfigManager& Config() { return AirshipRaceConfigManager::Instance(); }
int64_t Now() { return APIManager::Instance().GetServerTime(); }
int CurrentLevel() { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }

}  // namespace

void ActivityAirshipRaceManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  ActivityAirshipRaceConfigManager::Instance().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

void ActivityAirshipRaceManager::InitServerDataFinish() {
  // _builtFor is set only once a model exists. Until then a repeated call loads the rows again,
  // and a new ActivityId always does.
  if (IsInited && _builtFor == ActivityId) return;
  // Cleared first, or rows of an earlier config would stay available under their ids.
  _activityCfgDict.clear();
  for (const auto& row : Config().GetConfig<ActivityConfig>()) _activityCfgDict[row->Id] = row;
  UIManager& windows = UIManager::Instance();
  for (const char* path : {UIInlet, UIPop, UIMain, UICollect})
    windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  // The order matters: the active id picks the row, and InitModel returns at once without a row.
  InitActivityData();
  InitCurConf();
  InitModel();
  IsInited = _curActivity != nullptr;
}

void ActivityAirshipRaceManager::InitActivityData() {
  StorageAirshipRaceActivity& record = StorageAirshipRace();
  // An id once chosen is kept, so a later change of the common row does not move a running race to
  // another config row. Only an id of 0 or less is filled in.
  if (record.ActiveId() > 0) return;
  if (const auto common = GetCommon()) record.SetActiveId(common->ActivityId);
}

RowPtr<Mapping> ActivityAirshipRaceManager::GetCommon() { return FirstRow(_commons.Get(Config())); }

void ActivityAirshipRaceManager::InitCurConf() {
  _curActivity = _activityCfgDict.ValueOr(StorageAirshipRace().ActiveId());
}

void ActivityAirshipRaceManager::InitModel() {
  StorageAirshipRaceActivity& record = StorageAirshipRace();
  // A model built for this ActivityId is kept, which makes the call cheap enough to repeat from
  // IsActive. A different ActivityId builds a new one over the old.
  if (!_curActivity || (_model && _builtFor == ActivityId)) return;
  // Before the opening, or once the record says that the race has ended, no model is built.
  // Everything that tests _model then reports the race as closed or locked.
  if ((!IsOpened() && !IsInReward()) || record.ActivityEnd()) return;
  std::vector<PlayerName> names;
  for (const auto& row : Config().GetConfig<PlayerName>()) names.push_back(*row);
  std::vector<RobotRace> robots;
  for (const auto& row : Config().GetConfig<RobotRace>()) robots.push_back(*row);
  std::vector<RewardsRace> rewards;
  for (const auto& row : Config().GetConfig<RewardsRace>()) rewards.push_back(*row);
  _settings = SettingsOf(_curActivity.get(), names, robots, rewards);
  DebugUtil::Log("Init round:{0} state:{1} activityEnd:{2} rewardGroupid:{3}  roundstartTime:{4}", record.Round(),
                 record.Roundstate(), record.ActivityEnd(), record.RewardGroupId(), record.RoundStartTime());
  // The record of the run that the model is built for, found again at each use.
  _model.emplace(
      [id = ActivityId]() -> StorageAirshipRaceActivity& { return *ActivityStorageData().AirshipRace().GetOrAdd(id); },
      _settings, [] { return static_cast<int64_t>(Time::FrameCount()); });
  // OnRankChange is read at each call, so a listener that is set or removed after the build is
  // still respected.
  _model->onRankChange = [] {
    if (OnRankChange) OnRankChange();
  };
  _model->Build(Now(), static_cast<int64_t>(StartTime), static_cast<int64_t>(EndTime), IsInReward());
  _builtFor = ActivityId;
  // The model may be built many times, but the delegate is added once. A second one would pass
  // each tick to the model twice.
  if (std::exchange(_ticking, true)) return;
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &ActivityAirshipRaceManager::Update));
}

// On the first call with a common row, the race chooses its config row anew and drops the model
// made for the earlier choice. Later calls only look up the row and build a model if there is
// none.
void ActivityAirshipRaceManager::UpdateActivityState() {
  if (!_curActivity) return;
  StorageAirshipRaceActivity& record = StorageAirshipRace();
  if (!record.IsActivityUnlock() && GetCommon()) {
    // InitActivityData leaves a positive id alone, so it must be zeroed to be chosen again.
    record.SetActiveId(0);
    InitActivityData();
    record.SetIsActivityUnlock(true);
    // Without this, InitModel would keep the model and its old settings, since ActivityId has not
    // changed.
    _model.reset();
  }
  InitCurConf();
  InitModel();
}

// GetOrAdd makes the record on first use, so even a const getter may add an empty one.
StorageAirshipRaceActivity& ActivityAirshipRaceManager::StorageAirshipRace() const {
  return *ActivityStorageData().AirshipRace().GetOrAdd(ActivityId);
}

bool ActivityAirshipRaceManager::IsUnLockLevel() const {
  return _model && _curActivity && AirshipRace::Opening(*_curActivity).UnlockPasses();
}

// Decides whether the entrance shows, while IsUnLockLevel decides whether the player may race.
// Someone who passes only this one gets the LockLv view from TryOpenMainUI.
bool ActivityAirshipRaceManager::IsUnLock() const {
  return _model && _curActivity && AirshipRace::Opening(*_curActivity).PreviewPasses();
}

bool ActivityAirshipRaceManager::IsActivityOpened(bool hasLog) {
  return IsUnLockLevel() && !StorageAirshipRace().ActivityEnd() && ActivityEntityBase::IsActivityOpened(hasLog);
}

bool ActivityAirshipRaceManager::IsActivityInReward() {
  return IsUnLockLevel() && !StorageAirshipRace().ActivityEnd() && ActivityEntityBase::IsActivityInReward();
}

bool ActivityAirshipRaceManager::IsActive() {
  // The race is built once its files have come, which may be after its entry in the list was read.
  InitModel();
  const StorageAirshipRaceActivity& record = StorageAirshipRace();
  if (!_model || !IsUnLock() || record.ActivityEnd()) return false;
  // In the reward phase there is something to show only to a player who joined.
  if (IsInReward() && !record.IsJoinGame()) return false;
  return IsOpened() || IsInReward();
}

bool ActivityAirshipRaceManager::ShowRankInIcon() const {
  const AirshipRoundState state = CurRoundState();
  return IsUnLockLevel() && (state == AirshipRoundState::Start || state == AirshipRoundState::End) && Rank() > 0;
}

int ActivityAirshipRaceManager::GetUnLockLevel() const {
  return _curActivity ? AirshipRace::Opening(*_curActivity).FirstUnlockParam() : 0;
}

int ActivityAirshipRaceManager::Rank() const { return _model ? _model->Rank() : 5; }

std::string ActivityAirshipRaceManager::GetRank() const {
  const int rank = Rank();
  // A negative rank reads as 5, the same value that Rank gives without a model: -1 becomes "5",
  // while 3 stays "3".
  return std::to_string(rank < 0 ? 5 : rank);
}

int ActivityAirshipRaceManager::Round() const { return StorageAirshipRace().Round(); }

AirshipRoundState ActivityAirshipRaceManager::CurRoundState() const {
  return static_cast<AirshipRoundState>(StorageAirshipRace().Roundstate());
}

const AirshipRaceSettings::Reward* ActivityAirshipRaceManager::GetRewardByRank(int rank) const {
  return _model ? _model->GetRewardByRank(rank) : nullptr;
}

// The list is a copy but its roles are the stored ones, so a change to a role changes the record.
std::vector<std::shared_ptr<StorageAirshipRaceRoleInfo>> ActivityAirshipRaceManager::GetRoleInfos() const {
  const auto& roles = StorageAirshipRace().RoleInfos();
  return {roles.begin(), roles.end()};
}

void ActivityAirshipRaceManager::LevelComplete() {
  if (!_model || !IsActivityOpened() || !LevelDataModel::Instance().IsLevelEnum(LevelEnum::Normal)) return;
  _model->LevelComplete(Now());
}

void ActivityAirshipRaceManager::Update(float deltaTime) {
  // The delegate stays registered after the race closes, so each tick has to test this.
  if (_model && IsActivityOpened()) _model->Update(deltaTime, Now());
}

void ActivityAirshipRaceManager::TryOpenMainUI() {
  if (!SceneFsm::Instance().IsInHome() || !_model) return;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileAirshipraceIcon, Round(), CurrentLevel());
  StorageAirshipRaceActivity& record = StorageAirshipRace();
  // IsOpened, not IsActivityOpened: the latter is false below the unlock level, and the LockLv
  // view would never open.
  if (IsOpened()) {
    AirshipPopView view = AirshipPopView::LockLv;
    if (IsUnLockLevel()) {
      const AirshipRoundState state = CurRoundState();
      // The first visit joins the race and starts its round at once, without a stop at Prepare.
      if (!record.IsJoinGame()) {
        record.SetIsJoinGame(true);
        _model->RoundReady(Now());
        _model->SetRoundState(AirshipRoundState::Start, Now());
        view = AirshipPopView::RoundStart;
      } else if (state == AirshipRoundState::Prepare) {
        _model->RoundReady(Now());
        ResetPopView();
        view = AirshipPopView::RoundPrepare;
      } else if (state == AirshipRoundState::Start || state == AirshipRoundState::End) {
        // The waiting view must be read before the reset below, which sets it to None. A round
        // that began without its start window shows that window first, otherwise the main window
        // opens.
        WaitPopView() == AirshipPopView::RoundStart ? OpenPop(AirshipPopView::RoundStart, false) : OpenMain(false);
        ResetPopView();
        return;
      } else {
        return;
      }
    }
    OpenPop(view, false);
  } else if (IsActivityInReward()) {
    ResetPopView();
    OpenMain(false);
  }
}

bool ActivityAirshipRaceManager::CanShowUI() {
  // IsActive also builds the model if it can, and answers false without one.
  if (!SceneFsm::Instance().IsInHome() || !IsActive() || !IsUnLockLevel()) return false;
  return PopUpUI();
}

// Answers true only when it has opened a window, so that an empty turn takes none of the way home's popups.
bool ActivityAirshipRaceManager::PopUpUI() {
  // Joins and starts the round as TryOpenMainUI does, but opens its windows with isPop set. _model
  // is used without a test because IsActivityOpened is false when there is no model.
  StorageAirshipRaceActivity& record = StorageAirshipRace();
  if (IsActivityOpened()) {
    if (!record.IsJoinGame()) {
      record.SetIsJoinGame(true);
      _model->RoundReady(Now());
      _model->SetRoundState(AirshipRoundState::Start, Now());
      OpenPop(AirshipPopView::RoundStart, true);
      return true;
    }
    const AirshipPopView waiting = WaitPopView();
    // Other waiting views are left waiting, not reset.
    if (waiting != AirshipPopView::RoundStart && waiting != AirshipPopView::MainUI) return false;
    ResetPopView();
    waiting == AirshipPopView::RoundStart ? OpenPop(AirshipPopView::RoundStart, true) : OpenMain(true);
    return true;
  }
  if (!IsActivityInReward()) return false;
  ResetPopView();
  OpenMain(true);
  return true;
}

void ActivityAirshipRaceManager::OnOpenMainUI() {
  for (const auto& role : StorageAirshipRace().RoleInfos()) {
    // A role still at 0 keeps its old last position.
    if (role->Pos() > 0) role->SetLastPos(role->Pos());
  }
}

bool ActivityAirshipRaceManager::AnimEnd() {
  if (!_model) return false;
  // There are three outcomes. No value means that nothing follows, and the main window stays. None
  // closes it with nothing after it, and any other view opens before it closes.
  const std::optional<AirshipPopView> next = _model->AnimEnd(IsActivityOpened(), IsActivityInReward(), Now());
  if (!next) return false;
  if (*next != AirshipPopView::None) OpenPop(*next, true);
  CloseMain();
  return true;
}

void ActivityAirshipRaceManager::ReceiveAwards() {
  if (!_model) return;
  // Read before the model pays, so that the event below reports the place that was paid for.
  const int rank = Rank();
  const auto paid = _model->ReceiveAwards();
  // Without a row, or already paid as after a kill on the way, the round must still move on.
  if (paid.empty()) {
    AnimEnd();
    return;
  }
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileAirshipraceReward, Round(), rank);
  ResList rewards;
  for (const auto& [id, count] : paid) rewards.emplace_back(id, count);
  // This must come before the save. Otherwise a kill in between could leave the place marked as
  // collected and its rewards missing.
  UserData::Instance().AddRes(rewards, UserData::Reason(ItemChangeReason::Airshiprace));
  // The place marked collected and what it pays go to the disk in one save, before the rewards fly.
  KeptClaims::SaveWithProfile();
  BackHomeControl::StartResUpdateAnim(rewards, [] { ActivityAirshipRaceManager::Instance().AnimEnd(); });
}

void ActivityAirshipRaceManager::ResetPopView() {
  if (_model) _model->waitPopView = AirshipPopView::None;
}

void ActivityAirshipRaceManager::SetActivityEnd(bool end) { StorageAirshipRace().SetActivityEnd(end); }

#ifdef VELMORA_DEV
void ActivityAirshipRaceManager::SetDebugPos(int pos) {
  if (_model) _model->SetDebugPos(pos, IsActivityOpened(), IsActivityInReward(), Now());
}

void ActivityAirshipRaceManager::SetRound(int round) { StorageAirshipRace().SetRound(round); }

void ActivityAirshipRaceManager::SetRoundEnd(int youRank) {
  if (_model) _model->SetRoundEnd(youRank, Now());
}

void ActivityAirshipRaceManager::ShowCollectView(int rank) {
  if (!_model) return;
  if (const auto me = _model->Me()) me->SetRank(rank);
  UIManager::Instance().OpenWindow(UICollect, false, {});
}

void ActivityAirshipRaceManager::TestAdJustTime(int64_t roundStartAgo, int64_t quitAgo) {
  if (!_model) return;
  _model->TestAdJustTime(roundStartAgo, quitAgo, Now(), static_cast<int64_t>(StartTime), static_cast<int64_t>(EndTime),
                         IsInReward());
}

void ActivityAirshipRaceManager::TestAdjust() {
  if (_model) _model->CatchUp(Now(), static_cast<int64_t>(StartTime), static_cast<int64_t>(EndTime), IsInReward());
}

// Plays the flight without adding the rewards or marking the place collected, yet AnimEnd still
// runs and can move the round on.
void ActivityAirshipRaceManager::PlayReceiveAwardsAnim() {
  if (!_model) return;
  ResList rewards;
  // Ids and counts are paired up to the shorter list: three ids with two counts give two rewards.
  if (const auto* reward = _model->GetRewardByRank(Rank()))
    for (size_t i = 0; i < reward->rewardIds.size() && i < reward->nums.size(); ++i)
      rewards.emplace_back(reward->rewardIds[i], reward->nums[i]);
  BackHomeControl::StartResUpdateAnim(rewards, [] { ActivityAirshipRaceManager::Instance().AnimEnd(); });
}
#endif

void ActivityAirshipRaceManager::ClearIconAnim() {
  if (_model) _model->needPlayIconAnim = false;
}

void ActivityAirshipRaceManager::BIPopView(bool isEnd) const {
  // These strings are event data and mean "popup" and "in the race"; changing them splits the
  // statistics.
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileAirshipraceIconPop, isEnd ? "弹窗" : "比赛中");
}

void ActivityAirshipRaceManager::BIEnterMainUI() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileAirshipraceJoin, Round(), CurrentLevel());
}

// The view travels as an int, the window's only argument, so the window has to read it back as the
// same enum.
void ActivityAirshipRaceManager::OpenPop(AirshipPopView view, bool isPop) const {
  UIManager::Instance().OpenWindow(UIPop, isPop, {static_cast<int>(view)});
}

void ActivityAirshipRaceManager::OpenMain(bool isPop) const { UIManager::Instance().OpenWindow(UIMain, isPop, {}); }

void ActivityAirshipRaceManager::CloseMain() const { UIManager::Instance().CloseWindow(UIMain, true); }

}  // namespace velmora
