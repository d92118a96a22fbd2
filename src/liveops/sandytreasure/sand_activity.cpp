/*
 * Runs a sand treasure as a live activity between the server's data, the level events and the home
 * screen. Server data fills the config, then InitUI registers windows and listeners and the rules
 * are set up. Entering a level stores whether it counts, and winning it turns that mark into
 * shovels on the run's record. The same record decides which popup may appear at home and which
 * chests are paid. Parts for the main window are borrowed from shared pools and tracked by kind,
 * so that they can all be returned together.
 */
#include "liveops/sandytreasure/sand_activity.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "liveops/sandytreasure/sand_views.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "services/scene/game_object_pool.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kJoinForm = 1;
constexpr int kFromPopup = 1, kFromMain = 2;
// The popup's source as the analytics read it.
constexpr auto kPopupSource = "弹窗", kMainSource = "活动界面";

// Shared by all the sand treasures, since the count sits outside the class.
int partsMade = 0;

Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace

// The rules reach the record and the times through callbacks that hold this object's address, so
// the activity must stay where it was built for as long as its rules are used.
SandTreasureActivity::SandTreasureActivity(const SandTraits& traits)
    : _traits(traits),
      _rules(traits, {.record = [this]() -> StorageSandyTreasureActivity& { return StorageSandyTreasure(); },
                      .inWindow = [this] { return InWindow(); },
                      .inReward = [this] { return IsActivityInReward(); }}) {}

SandTreasureActivity& SandTreasureActivity::Of(const SandTraits& traits) { return traits.activity(); }

// Looked up by the current ActivityId at each call, so a reference kept across a change of id
// would still point to the former run.
StorageSandyTreasureActivity& SandTreasureActivity::StorageSandyTreasure() const {
  return _traits.record(ActivityStorageData(), ActivityId);
}

// The config is read before the set-up that follows it. While IsInited is set, new server data
// still renews the config, but InitUI and SetUp are not repeated.
void SandTreasureActivity::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  _traits.activityConfig().InitFromServerData(data.configJson);
  InitServerDataFinish();
  Log::Info("InitConfig:{}", Guid());
}

// If SetUp fails, IsInited stays false and the next call tries again. InitUI may therefore run
// several times and has to bear it.
void SandTreasureActivity::InitServerDataFinish() {
  if (IsInited) return;
  InitUI();
  IsInited = _rules.SetUp();
}

void SandTreasureActivity::InitUI() {
  // The windows belong to the interface of this start of the game; the level events outlast it, and are heard once.
  const SandLayouts& layouts = _traits.layouts;
  UIManager& windows = UIManager::Instance();
  for (const std::string_view path : {layouts.pop, layouts.info, layouts.main, layouts.homeBtn}) {
    if (!windows.WindowsInfo().Find(std::string(path)))
      windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  }
  // The exchange returns the former value: false the first time, which goes on to add the
  // listeners, and true afterwards, which stops here. Without it a repeated InitUI would add the
  // handlers again and one win could pay twice.
  if (std::exchange(_uiRegistered, true)) return;
  LevelEvents().AddEvent(_traits.enterEvent, Bind(this, &SandTreasureActivity::OnGameEnterEvt));
  LevelEvents().AddEvent(_traits.winEvent, Bind(this, &SandTreasureActivity::OnGameWinEvt));
}

// Clearing the flag lets a later InitUI listen again. Each removal names the same event, object
// and method as its adding in InitUI, so the two lists must be changed together.
void SandTreasureActivity::Release() {
  ActivityEntityBase::Release();
  if (!std::exchange(_uiRegistered, false)) return;
  LevelEvents().RemoveEvent(_traits.enterEvent, Bind(this, &SandTreasureActivity::OnGameEnterEvt));
  LevelEvents().RemoveEvent(_traits.winEvent, Bind(this, &SandTreasureActivity::OnGameWinEvt));
}

void SandTreasureActivity::UpdateActivityState() { _rules.UpdateActivityState(); }

bool SandTreasureActivity::IsPlaying() { return _rules.IsOpen() && !IsActivityInReward(); }

void SandTreasureActivity::OnGameEnterEvt(const Game::EventData&) {
  if (!IsPlaying()) return;
  // The verdict is fixed on entry and kept in the record, where OnGameWinEvt reads it.
  StorageSandyTreasure().SetIsValidLevel(_traits.countsLevel() && !_rules.IsFinished());
}

// A level won in a duel's battle counts too, as it is won, before the duel's windows show the balls it brought.
void SandTreasureActivity::OnGameWinEvt(const Game::EventData&) {
  if (!IsPlaying() || !StorageSandyTreasure().IsValidLevel()) return;
  const std::optional<int> openLevel = _rules.GetLogicOpenLevel();
  // With an open level of 20, a level number of 19 earns nothing and 20 goes on; having no open
  // level also ends here.
  if (!openLevel || _traits.levelNumber() < *openLevel) return;
  StorageSandyTreasureActivity& record = StorageSandyTreasure();
  // From the first counted win on, the join popup is no longer due and the checks turn to the main
  // window.
  record.SetIsOpenActivityJoinUI(true);
  // Asked once and reused, so that the entrance, the analytics and the balance speak of the same
  // number: 5 held and 2 earned make 7.
  const int shovels = _rules.GetRewardShovelNum();
  homeShowShovelNum = shovels;
  BITileSandytreasureGetshovel(shovels);
  record.SetShovelNum(record.ShovelNum() + shovels);
  isPlayHomeBtnAni = true;
}

bool SandTreasureActivity::DeclinesPopups() { return !_rules.IsOpen() || IsActivityInReward() || _rules.IsFinished(); }

bool SandTreasureActivity::CanShowUIPop() {
  // Cleared before any refusal, so that a mark from an earlier pass cannot hold back CanShowUIMain
  // in this one. This check must therefore run first in each pass.
  uiPopOpened = false;
  if (!SceneFsm::Instance().IsInHome() || DeclinesPopups()) return false;
  if (StorageSandyTreasure().IsOpenActivityJoinUI()) return false;
  BITileSandytreasureIconPop(kFromPopup);
  ExecuteActivityChange();
  uiPopOpened = true;
  return true;
}

bool SandTreasureActivity::CanShowUIMain() {
  if (!SceneFsm::Instance().IsInHome() || DeclinesPopups()) return false;
  StorageSandyTreasureActivity& record = StorageSandyTreasure();
  // The second condition matters when the join mark is set while the popup is up: the record alone
  // would then let the main window follow in the same pass.
  if (!record.IsOpenActivityJoinUI() || uiPopOpened) {
    ExecuteActivityChange();
    return false;
  }
  if (record.UiPopTime() != 0 && CommonUtils::IsSameDayWithToday(record.UiPopTime())) return false;
  // Accepting uses up the day, so this check is not a mere question: from a time of 0 it returns
  // true, and asked again the same day it returns false.
  record.SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  ExecuteActivityChange();
  BITileSandytreasureIconPop(kFromMain);
  return true;
}

// The values stand in the order in which OpenPop passes them, form first and then isPop; the two
// must stay alike because they open the same window.
Args SandTreasureActivity::GetPopOpenParams() { return {kJoinForm, true}; }

Args SandTreasureActivity::GetMainOpenParams() { return {true}; }

// Unlike the two queue checks, this one opens the window itself. It shares UiPopTime with
// CanShowUIMain, so whichever accepts first takes the day's showing from the other.
bool SandTreasureActivity::CanShowUI() {
  if (DeclinesPopups()) return false;
  StorageSandyTreasureActivity& record = StorageSandyTreasure();
  if (!record.IsOpenActivityJoinUI()) {
    OpenPop(true, kJoinForm);
    BITileSandytreasureIconPop(kFromPopup);
    return true;
  }
  if (record.UiPopTime() != 0 && CommonUtils::IsSameDayWithToday(record.UiPopTime())) return false;
  record.SetUiPopTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  OpenMain(true);
  BITileSandytreasureIconPop(kFromMain);
  return true;
}

void SandTreasureActivity::ReceiveChestReward(int index, const ResList& rewards) {
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.rewardReason});
  // The chest is marked even when its rewards are empty. Payment and mark both come before the one
  // save, so that the saved profile holds them together.
  StorageSandyTreasure().GetChestsIndex().Add(index);
  KeptClaims::SaveWithProfile();
}

void SandTreasureActivity::OpenMain(bool isPop) {
  UIManager::Instance().OpenWindow(_traits.layouts.main, isPop, {isPop});
}

void SandTreasureActivity::OpenPop(bool isPop, int showType) {
  UIManager::Instance().OpenWindow(_traits.layouts.pop, isPop, {showType, isPop});
}

void SandTreasureActivity::OpenInfo() { UIManager::Instance().OpenWindow(_traits.layouts.info, false, {}); }

// Returns the list itself, not a copy, because callers add to it and empty it. ChestReward is the
// default here and in PoolPath, so a new kind needs its own case in both.
std::vector<Ref<Node>>& SandTreasureActivity::Lent(SandPoolKind kind) {
  switch (kind) {
    case SandPoolKind::Grid: return sandObjs;
    case SandPoolKind::Source: return sourceObjs;
    case SandPoolKind::Target: return targetObjs;
    case SandPoolKind::Flying: return itemAniObjs;
    default: return chestAniObjs;
  }
}

std::string_view SandTreasureActivity::PoolPath(SandPoolKind kind) const {
  const SandLayouts& layouts = _traits.layouts;
  switch (kind) {
    case SandPoolKind::Grid: return layouts.grid;
    case SandPoolKind::Source: return layouts.source;
    case SandPoolKind::Target: return layouts.target;
    case SandPoolKind::Flying: return layouts.flying;
    default: return layouts.chestReward;
  }
}

Ref<Node> SandTreasureActivity::GetPoolObjByType(SandPoolKind kind) {
  GameObjectPool& pool = GameObjectPoolManager::Instance().GetGameObjectPool(PoolPath(kind), 0);
  const int free = pool.FreeCount();
  const Ref<Node> object = pool.SpawnObject();
  if (!object) return nullptr;
  // An empty pool had to make parts for this spawn: the one handed out plus those now left free.
  // If it made 4, FreeCount is 3 and 4 are added; if it made 1, 0 + 1 is added.
  if (free == 0) partsMade += pool.FreeCount() + 1;
  AttachSandPart(*this, kind, *object);
  Lent(kind).push_back(object);
  return object;
}

void SandTreasureActivity::ReleasePoolObj(SandPoolKind kind, Node* object) {
  // Empty refs are swept out along with the returned part, so the list does not gather dead
  // entries.
  std::erase_if(Lent(kind), [&](const Ref<Node>& lent) { return !lent || lent.Get() == object; });
  GameObjectPoolManager::Instance().RecycleGameObject(object);
}

void SandTreasureActivity::ReleaseAllPoolObj() {
  for (const SandPoolKind kind : {SandPoolKind::Grid, SandPoolKind::Source, SandPoolKind::Target, SandPoolKind::Flying,
                                  SandPoolKind::ChestReward}) {
    // The list is emptied before its parts are recycled, so the loop walks a vector of its own and
    // nothing done to Lent meanwhile can disturb it.
    for (const Ref<Node>& object : std::exchange(Lent(kind), {})) {
      if (object) GameObjectPoolManager::Instance().RecycleGameObject(object.Get());
    }
  }
}

int SandTreasureActivity::PartsMade() { return partsMade; }

void SandTreasureActivity::BITileSandytreasureIcon() const {
  GameBIManager::Instance().SendGameEvent(_traits.iconEvent, std::to_string(_traits.levelNumber()));
}

void SandTreasureActivity::BITileSandytreasureRewards(int rewardId, int index) const {
  // The index counts from 0 and is sent counting from 1: index 0 goes out as "1".
  GameBIManager::Instance().SendGameEvent(_traits.rewardsEvent, std::to_string(_traits.levelNumber()),
                                          std::to_string(rewardId), std::to_string(index + 1));
}

void SandTreasureActivity::BITileSandytreasureIconPop(int type) const {
  GameBIManager::Instance().SendGameEvent(_traits.iconPopEvent, std::to_string(_traits.levelNumber()),
                                          type == kFromPopup ? kPopupSource : kMainSource);
}

// Past the layers drawn there is no pool to report: the field is sent empty.
void SandTreasureActivity::BITileSandytreasureClick() {
  const std::optional<int> pool = _rules.CurrentPoolId();
  GameBIManager::Instance().SendGameEvent(_traits.clickEvent, std::to_string(_traits.levelNumber()),
                                          std::to_string(StorageSandyTreasure().CurProgerss() + 1),
                                          pool ? std::to_string(*pool) : std::string());
}

void SandTreasureActivity::BITileSandytreasureGetshovel(int shovels) const {
  GameBIManager::Instance().SendGameEvent(_traits.getShovelEvent, std::to_string(_traits.levelNumber()),
                                          std::to_string(shovels));
}

// The traits get the whole activity storage rather than this run's record. Nothing happens while
// the treasure is not open.
void SandTreasureActivity::ClearCache() {
  if (!_rules.IsOpen()) return;
  _traits.clearRecords(ActivityStorageData());
}

void SandTreasureActivity::SetSandyTreasureShovelNum(int shovels) {
  // Replaces the balance instead of adding to it, as a win does: 5 held and 3 given leave 3.
  if (_rules.IsOpen()) StorageSandyTreasure().SetShovelNum(shovels);
}

}  // namespace velmora
