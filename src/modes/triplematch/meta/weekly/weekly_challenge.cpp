#include "modes/triplematch/meta/weekly/weekly_challenge.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "framework/core/debug_util.h"
#include "framework/utils/time_utils.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "network/server_time.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

RcWeeklyChallengeConfigManager& Config() { return RcWeeklyChallengeConfigManager::Instance(); }
int64_t ServerNow() { return static_cast<int64_t>(TimeUtils::ServerMilliseconds()); }

int MatchItemOf(int collectItemId) {
  const auto config = ItemModel::Instance().GetConfigById(collectItemId);
  return config ? config->MatchItemId : 0;
}

}  // namespace

// The model.

StorageWeeklyChallenge_TM& TMatchWeeklyChallengeModel::storage() const {
  return RcModel::StorageTMatch().WeeklyChallengeTM();
}

RowPtr<Rc::WeeklyChallenge> TMatchWeeklyChallengeModel::GetCurWeeklyChallengeCfg() const {
  return Config().GetWeeklyChallenge(storage().CurWeekId());
}

Rows<Rc::WeeklyChallengeReward> TMatchWeeklyChallengeModel::GetCurWeekRewards() const {
  return Config().GetWeeklyChallengeRewards(storage().CurWeekId());
}

bool TMatchWeeklyChallengeModel::IsUnlock() const {
  return RcModel::Instance().GetMainLevel() >= RcModel::Instance().WeeklyChallengeUnlcok();
}

bool TMatchWeeklyChallengeModel::IsClaimedAll() const {
  return storage().CurClaimCnt() >= static_cast<int>(GetCurWeekRewards().size());
}

RowPtr<Rc::WeeklyChallengeReward> TMatchWeeklyChallengeModel::GetCurLevelReward() const {
  const auto steps = GetCurWeekRewards();
  if (steps.empty()) return nullptr;
  const int level = storage().CurLevel();
  if (level >= 1 && level <= static_cast<int>(steps.size())) return steps[level - 1];
  return steps.back();
}

int TMatchWeeklyChallengeModel::GetCurLevelCollectNum() const {
  const auto step = GetCurLevelReward();
  if (!step) return 1;
  const auto steps = GetCurWeekRewards();
  int collected = storage().CurCollectItemNum();
  for (int i = 0; i + 1 < storage().CurLevel() && i < static_cast<int>(steps.size()); ++i)
    collected -= steps[i]->CollectNum;
  return std::min(collected, step->CollectNum);
}

float TMatchWeeklyChallengeModel::GetCurLevelProgress() const {
  const auto step = GetCurLevelReward();
  if (!step || step->CollectNum <= 0) return 0;
  return static_cast<float>(GetCurLevelCollectNum()) / static_cast<float>(step->CollectNum);
}

std::string TMatchWeeklyChallengeModel::GetCurLevelProgressString() const {
  const auto step = GetCurLevelReward();
  return fmt::format("{0}/{1}", GetCurLevelCollectNum(), step ? step->CollectNum : 0);
}

int64_t TMatchWeeklyChallengeModel::GetCurWeekLeftTime() const {
  if (storage().CurWeekId() == 0) return 0;
  const auto week = GetCurWeeklyChallengeCfg();
  if (!week) return 0;
  // A clock read before the week's start, as a phone's set back years shows offline, leaves the whole week and no more.
  return std::clamp<int64_t>(week->EndTimeSec - ServerNow(), 0,
                             std::max<int64_t>(0, week->EndTimeSec - week->StarTimeSec));
}

std::string TMatchWeeklyChallengeModel::GetCurWeekLeftTimeString() const {
  return CommonUtils3::FormatLongToTimeStr(GetCurWeekLeftTime());
}

void TMatchWeeklyChallengeModel::StarNextWeek() {
  StorageWeeklyChallenge_TM& record = storage();
  record.SetCurWeekId(Config().GetSuitableWeekId(ServerNow()));
  record.SetCurLevel(1);
  record.SetCurCollectItemNum(0);
  record.SetCurClaimCnt(0);
  record.SetPopup(false);
}

TMatchWeeklyChallengeModel::Added TMatchWeeklyChallengeModel::AddCollectCnt(int cnt) {
  Added added;
  const auto week = GetCurWeeklyChallengeCfg();
  added.step = GetCurLevelReward();
  added.stepNumber = storage().CurLevel();
  added.before = GetCurLevelCollectNum();
  StorageWeeklyChallenge_TM& record = storage();
  record.SetCurCollectItemNum(record.CurCollectItemNum() + cnt);
  added.after = GetCurLevelCollectNum();
  added.progress = std::min(GetCurLevelProgress(), 1.f);
  const int level = RcModel::Instance().GetMainLevel();
  if (added.step && GetCurLevelProgress() >= 1) {
    ItemModel::Instance().PayAndGet(
        added.step->RewardId, added.step->RewardCnt,
        ItemChangeReasonArgs(ItemChangeReason::MatchWeeklyChallenge, level, std::to_string(added.stepNumber)));
    record.SetCurLevel(record.CurLevel() + 1);
    record.SetCurClaimCnt(record.CurClaimCnt() + 1);
    added.granted = true;
    // The step granted and what it pays go to the disk in one save, before its window shows; the lobby's result step
    // holds this save back and keeps them with its own.
    KeptClaims::SaveWithProfile();
  }
  if (cnt >= 1) {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchWeeklyChallengePointsIncrease, level, cnt,
                                            week ? week->CollectItemId : 0, record.CurLevel() - 1);
  }
  return added;
}

// The controller.

std::shared_ptr<WeeklyChallengeController> WeeklyChallengeController::Self() {
  return std::static_pointer_cast<WeeklyChallengeController>(shared_from_this());
}

void WeeklyChallengeController::Init() {
  _listening.Clear();
  _listening.Add(TMatchEvents::kCreate, [this](const BaseEvent& event) { OnGameCreateEvt(event); });
  _listening.Add(TMatchEvents::kStart, [this](const BaseEvent& event) { OnGameStartEvt(event); });
}

void WeeklyChallengeController::Release() { _listening.Clear(); }

void WeeklyChallengeController::InitModel() {
  if (_model) return;
  _model = std::make_unique<TMatchWeeklyChallengeModel>();
  RcCoroutineManager::Instance().StartCoroutine(SyncWithServer(Self()), std::string(kRoutineGroup));
}

TMatchWeeklyChallengeModel& WeeklyChallengeController::model() {
  if (!_model) _model = std::make_unique<TMatchWeeklyChallengeModel>();
  return *_model;
}

Routine WeeklyChallengeController::SyncWithServer(std::shared_ptr<WeeklyChallengeController> self) {
  constexpr int kPollMs = 1000;
  while (self->Enable && !self->alreadySyncWithServer) {
    self->alreadySyncWithServer = CommonUtils3::GetLastSyncServerTime() != 0;
    if (!co_await self->DelayCareDestory(kPollMs)) co_return;
  }
  EventDispatcher::Instance().DispatchEventImmediately(kStateResetEvent);
  while (self->Enable) {
    if (self->model().IsUnlock()) {
      RcCoroutineManager::Instance().StartCoroutine(CheckStarNextWeek(self), std::string(kRoutineGroup));
      co_return;
    }
    if (!co_await self->DelayCareDestory(kPollMs)) co_return;
  }
}

Routine WeeklyChallengeController::CheckStarNextWeek(std::shared_ptr<WeeklyChallengeController> self) {
  // Past this a wait would not fit the timer; such a week is renewed at a later launch.
  constexpr int64_t kLongestWaitMs = INT_MAX - 1000;
  constexpr int kAfterEndMs = 1000;
  // While the table has no week for the present, it is looked at again this often.
  constexpr int kNoWeekRetryMs = 60'000;
  // The clock is read again at least this often while a week runs: offline it stands at the server's last answer,
  // and the server's next answer sets it right, so the end may come sooner or later than it first seemed.
  constexpr int64_t kLongestLookMs = 60'000;
  while (self->Enable) {
    TMatchWeeklyChallengeModel& model = self->model();
    const int64_t left = model.GetCurWeekLeftTime();
    if (left > kLongestWaitMs) co_return;
    if (left >= 1) {
      if (!co_await self->DelayCareDestory(static_cast<int>(std::min(left + kAfterEndMs, kLongestLookMs)))) co_return;
      // A week that has not ended by the clock keeps its progress.
      if (model.GetCurWeekLeftTime() > 0) continue;
      // One that ended during a look, which the clock's correction may have brought, is renewed a second after.
      const auto ended = model.GetCurWeeklyChallengeCfg();
      const int64_t rest = ended ? ended->EndTimeSec + kAfterEndMs - ServerNow() : 0;
      if (rest > 0 && !co_await self->DelayCareDestory(static_cast<int>(std::min<int64_t>(rest, kAfterEndMs))))
        co_return;
    }
    const int64_t now = ServerNow();
    const auto next = RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallenge(
        RcWeeklyChallengeConfigManager::Instance().GetSuitableWeekId(now));
    if (!next || next->EndTimeSec <= now) {
      // No week covers the present: an ended week is closed once, and none is started until one comes.
      if (model.storage().CurWeekId() != 0) {
        StorageWeeklyChallenge_TM& record = model.storage();
        record.SetCurWeekId(0);
        record.SetCurLevel(0);
        record.SetCurCollectItemNum(0);
        record.SetCurClaimCnt(0);
        record.SetPopup(false);
        EventDispatcher::Instance().DispatchEventImmediately(kStateResetEvent);
      }
      if (!co_await self->DelayCareDestory(kNoWeekRetryMs)) co_return;
      continue;
    }
    model.StarNextWeek();
    EventDispatcher::Instance().DispatchEventImmediately(kStateResetEvent);
    co_await NextFrame();
  }
}

bool WeeklyChallengeController::IsCanContinue() {
  TMatchWeeklyChallengeModel& challenge = model();
  return !challenge.IsUnlock() || challenge.IsClaimedAll() || !alreadySyncWithServer;
}

bool WeeklyChallengeController::IsFinishedGuide123() const {
  if (RcModel::Instance().GetMainLevel() != RcModel::Instance().WeeklyChallengeUnlcok()) return false;
  return MatchGuideSubSystemTM::HasInstance() && !MatchGuideSubSystemTM::Instance().IsFinished(std::string(kGuideId));
}

int WeeklyChallengeController::ItemRandomCnt(const Rc::WeeklyChallenge& row) const {
  const bool buff = ItemModel::Instance().GetCountdown(TMatchWeeklyChallengeModel::kBuffItemId) > 0;
  const std::vector<int>& counts = buff ? row.CollectItemRandomCntBuff : row.CollectItemRandomCnt;
  if (counts.empty()) return 0;
  return counts[velmora::Random::Range(0, static_cast<int>(counts.size()))];
}

void WeeklyChallengeController::InitMatchItems(const Rc::WeeklyChallenge& row, int cnt) {
  const int matchItemId = MatchItemOf(row.CollectItemId);
  if (matchItemId == 0 || !MatchItemSystemTM::HasInstance()) return;
  for (int i = 0; i < cnt; ++i) MatchItemSystemTM::Instance().Create(matchItemId);
  EventDispatcher::Instance().DispatchEvent(MatchNeedCollectItemEvent(matchItemId));
  DebugUtil::Log("Weekly challenge items in the level: {0}", cnt);
}

void WeeklyChallengeController::CreateTMatchBaseItem(const Rc::WeeklyChallenge& row) {
  const int matchItemId = MatchItemOf(row.CollectItemId);
  if (matchItemId == 0 || !MatchItemSystemTM::HasInstance() || !MatchEnvSystemTM::HasInstance()) return;
  // A level left during the wait leaves its systems published but released: the item would lie in the lobby, under a
  // guide that no tap there could end.
  if (!MatchItemSystemTM::Instance().Enable || !MatchEnvSystemTM::Instance().Enable) return;
  MatchItemSystemTM& items = MatchItemSystemTM::Instance();
  CurCollectItemId = matchItemId;
  const RcItemPtr item = items.Create(matchItemId);
  if (!item || !item->obj()) return;
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const Vec3 inset(1, 0, 1);
  item->RandomPos(env.SceneRandomPosMin + inset, env.SceneRandomPosMax - inset, 0, items.Random());
  items.Explode(item->obj()->Position());
  if (MatchGuideSubSystemTM::HasInstance()) {
    // The guide's pointer finds it without a parameter, the level's pick check by its id.
    MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
    guides.RegisterTarget(GuideTargetTypeTM::MatchItemWeeklyChallenge, item->obj());
    guides.RegisterTarget(GuideTargetTypeTM::MatchItemWeeklyChallenge, item->obj(), std::to_string(matchItemId));
  }
}

void WeeklyChallengeController::OnGameCreateEvt(const BaseEvent&) {
  if (IsCanContinue()) return;
  const auto row = model().GetCurWeeklyChallengeCfg();
  if (!row) return;
  int n = ItemRandomCnt(*row);
  if (n == 0) {
    if (!IsFinishedGuide123()) return;
    n = 3;
  }
  InitMatchItems(*row, n);
}

void WeeklyChallengeController::OnGameStartEvt(const BaseEvent&) {
  RcCoroutineManager::Instance().StartCoroutine(TutorialItemLater(Self()), std::string(kRoutineGroup));
}

Routine WeeklyChallengeController::TutorialItemLater(std::shared_ptr<WeeklyChallengeController> self) {
  constexpr int kAfterStartMs = 1000;
  if (!co_await self->DelayCareDestory(kAfterStartMs)) co_return;
  if (self->IsCanContinue() || !self->IsFinishedGuide123()) co_return;
  if (const auto row = self->model().GetCurWeeklyChallengeCfg()) self->CreateTMatchBaseItem(*row);
}

bool WeeklyChallengeController::TryOpenView() {
  if (RcWeeklyChallengeGate::GateStateType != RcWeeklyChallengeGate::StateType::Play) return false;
  StorageWeeklyChallenge_TM& record = model().storage();
  if (record.Popup()) return false;
  record.SetPopup(true);
  return RcWeeklyChallenge::Open() != nullptr;
}

}  // namespace velmora
