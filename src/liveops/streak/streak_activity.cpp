/*
 * Ties a ladder's rules to the live game: server data and level events go in, and windows, result
 * parts, rewards and analytics come out. The rules reach back through callbacks for the run's
 * record, the time window and the level check. Set-up registers the windows and the level
 * listener, and release takes the listener off again. Progress lives in the stored record, while
 * two flags in the rules tell the victory part and the home popup what has just happened.
 */
#include "liveops/streak/streak_activity.h"

#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/streak/streak_parts.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

constexpr int kJoinForm = 1;
// The source numbers BIIconPop takes: 0 reports the popup, any other value the main window.
constexpr int kFromPopup = 0, kFromMain = 1;
constexpr int kFailLayers = 5;
// The popup's source as the analytics read it.
constexpr auto kPopupSource = "弹窗", kMainSource = "活动界面";

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

std::string LevelNumber() { return std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()); }

// The part's layout placed under the anchor, with its own pose reset.
Ref<Node> Place(std::string_view layoutPath, Node& anchor) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(layoutPath);
  if (!layout) return nullptr;
  const Ref<Node> part = layout->Instantiate(&anchor);
  part->ResetLocalPose();
  part->SetActive(true);
  return part;
}

}  // namespace

// The callbacks capture this, so the activity must stay at one address for as long as its rules
// may call them.
StreakLadderActivity::StreakLadderActivity(const StreakLadderTraits& traits)
    : _traits(traits),
      _rules(traits, {.record = [this]() -> StorageStreakBallonActivity& { return Storage(); },
                      .inWindow = [this] { return InWindow(); },
                      .inReward = [this] { return IsActivityInReward(); },
                      .validLevel = [this] { return IsValidLevel(); },
                      .boxPaid = [this](int layer) { BIRewards(layer); }}) {}

StorageStreakBallonActivity& StreakLadderActivity::Storage() const {
  // Keyed by the activity's id, so a new id starts on a fresh record and leaves the earlier ones
  // in the map.
  return *_traits.records(ActivityStorageData()).GetOrAdd(ActivityId);
}

void StreakLadderActivity::InitFromServerData(const ActivityServerData& data) {
  TakeServerData(data, _traits.activityConfig());
}

void StreakLadderActivity::InitServerDataFinish() {
  // Set once SetUp succeeds. Until then each call tries again and runs InitUI again, which
  // therefore has to bear repetition.
  if (IsInited) return;
  InitUI();
  IsInited = _rules.SetUp();
}

void StreakLadderActivity::InitUI() {
  // The windows belong to the interface of this start of the game; the level events outlast it, and are heard once.
  const StreakLadderLayouts& layouts = _traits.layouts;
  UIManager& windows = UIManager::Instance();
  for (const std::string_view path : {layouts.pop, layouts.main, layouts.collect, layouts.inlet}) {
    if (!windows.WindowsInfo().Find(std::string(path)))
      windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  }
  // The exchange yields the old value: the first pass gets false and adds the listener, later
  // passes get true and leave. Without it each level entry would be handled several times.
  if (std::exchange(_uiRegistered, true)) return;
  LevelEvents().AddEvent(Game::M3GameEvent::M3_LEVEL_ENTER, Bind(this, &StreakLadderActivity::OnGameEnterEvt));
}

void StreakLadderActivity::Release() {
  ActivityEntityBase::Release();
  // Clearing the flag removes the listener at most once and lets a later InitUI add it again.
  if (std::exchange(_uiRegistered, false)) {
    LevelEvents().RemoveEvent(Game::M3GameEvent::M3_LEVEL_ENTER, Bind(this, &StreakLadderActivity::OnGameEnterEvt));
  }
}

void StreakLadderActivity::UpdateActivityState() { _rules.UpdateActivityState(); }

std::string StreakLadderActivity::ActiveActivityGuid() { return _rules.Counts() ? Guid() : std::string(); }

bool StreakLadderActivity::IsValidLevel() const {
  const LevelDataModel& level = LevelDataModel::Instance();
  return !level.IsLevelEnum(LevelEnum::Challenge) && !level.IsLevelEnum(LevelEnum::ChallengeNew) &&
         !level.IsDungeonLevel();
}

bool StreakLadderActivity::IsActiveInLevel() const {
  // Asks the level's own data rather than the rules, so the answer is about the level in play and
  // not about what the ladder would count now.
  return LevelDataModel::Instance().ActiveActivityData().contains(Guid());
}

void StreakLadderActivity::OnGameEnterEvt(const Game::EventData& evt) {
  _rules.OnGameEnter(evt.Boolean, LevelDataModel::Instance().IsLevelSecond);
}

void StreakLadderActivity::LevelComplete() { _rules.LevelComplete(); }

// The number is cast unchecked, so callers must pass the values of LadderQuit.
void StreakLadderActivity::LevelFail(int quitType) { _rules.LevelFail(static_cast<LadderQuit>(quitType)); }

bool StreakLadderActivity::CanShowUI() {
  if (!_rules.IsOpen() || IsActivityInReward() || _rules.IsAdvanceEnd()) return false;
  if (!Storage().IsOpenActivityJoinUI()) {
    BIIconPop(kFromPopup);
    OpenPop(true, kJoinForm);
    return true;
  }
  // The reset flag is spent below, so a fall opens the ladder once; an owed box opens it on every
  // return until it is received.
  if (!_rules.IsHaveCanReceivedBoxReward() && !_rules.isResetLayerNum) return false;
  _rules.isResetLayerNum = false;
  BIIconPop(kFromMain);
  OpenMain(true);
  return true;
}

bool StreakLadderActivity::ShowGameVictoryUI(UIWindow& window) {
  if (!_rules.Counts() || !_rules.isVictoryPlayAni) return false;
  Ref<Node> anchor;
  for (const std::string_view page : {"Root/", "FirstGroup/"}) {
    const Ref<Node> found = window.FindObj(std::string(page) + std::string(_traits.resultAnchor));
    // Tests the anchor's parent, not the anchor, so the page actually on display is picked even if
    // the anchor itself is switched off.
    if (found && found->Parent() && found->Parent()->ActiveInHierarchy()) {
      anchor = found;
      break;
    }
  }
  if (!anchor) return false;
  const Ref<Node> part = Place(_traits.layouts.victory, *anchor);
  if (!part) return false;
  part->GetOrAdd<StreakLadderVictoryPart>()->SetCount(_rules.GetCurLayerNum());
  return true;
}

bool StreakLadderActivity::ShowGameFailUI(UIWindow& window) {
  // On the starting layer or below there is no climb to lose, so no part is shown.
  if (!_rules.Counts() || _rules.GetCurLayerNum() <= StreakLadderRules::initLayerNum) return false;
  const StorageStreakBallonActivity& record = Storage();
  if (!record.IsEnterLevel() || record.IsLevelTryAgain()) return false;
  const Ref<Node> anchor = window.FindObj("Root/" + std::string(_traits.resultAnchor));
  if (!anchor) return false;
  const std::vector<int> layers = _rules.GetGameFailShowLayerNums();
  // The part takes exactly five layers. Checking before Place means a refusal leaves nothing half
  // filled in the window.
  if (layers.size() != kFailLayers) return false;
  const Ref<Node> part = Place(_traits.layouts.fail, *anchor);
  if (!part) return false;
  part->GetOrAdd<StreakLadderFailPart>()->SetData(layers, _rules.GetCurLayerNum());
  return true;
}

void StreakLadderActivity::ReceiveReward(const ResList& rewards) const {
  // An empty list is skipped, so no payment is booked under the ladder's reason.
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.rewardReason});
}

void StreakLadderActivity::OpenMain(bool isPop) { UIManager::Instance().OpenWindow(_traits.layouts.main, isPop, {}); }

void StreakLadderActivity::OpenPop(bool isPop, int showType) {
  UIManager::Instance().OpenWindow(_traits.layouts.pop, isPop, {showType});
}

void StreakLadderActivity::OpenCollect(ResList rewards, Action<> onClose, int boxArt) {
  UIManager::Instance().OpenWindow(_traits.layouts.collect, false, {std::move(rewards), std::move(onClose), boxArt});
}

void StreakLadderActivity::BIIcon() const { GameBIManager::Instance().SendGameEvent(_traits.iconEvent); }

void StreakLadderActivity::BIJoin() {
  GameBIManager::Instance().SendGameEvent(_traits.joinEvent, std::to_string(_rules.GetLastLayerNum()), LevelNumber());
}

void StreakLadderActivity::BIRewards(int layer) const {
  GameBIManager::Instance().SendGameEvent(_traits.rewardsEvent, std::to_string(layer), LevelNumber());
}

void StreakLadderActivity::BIIconPop(int sourceType) const {
  GameBIManager::Instance().SendGameEvent(_traits.iconPopEvent, sourceType != 0 ? kMainSource : kPopupSource,
                                          LevelNumber());
}

void StreakLadderActivity::ClearCache() {
  // Does nothing unless the ladder is open. The flags go along with the records, or the next
  // victory or return home would act on progress that no longer exists.
  if (!_rules.IsOpen()) return;
  _rules.isVictoryPlayAni = false;
  _rules.isResetLayerNum = false;
  _traits.records(ActivityStorageData()).Clear();
}

}  // namespace velmora
