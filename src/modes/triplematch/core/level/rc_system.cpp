#include "modes/triplematch/core/level/rc_system.h"

#include "app/scenes/scene_fsm.h"
#include "economy/items/item_model.h"
#include "engine/data/preferences.h"
#include "engine/render/rendering.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/guides_port.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/screens_port.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/copies_taken.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

IRcLevelCtl* RcSystem::LevelCtl = nullptr;

namespace {

constexpr int kTicketItemId = 50002;

void AddGroup(RcSubSystemMgr& manager, std::string_view name, const RcLevelSystemSlots& slots) {
  if (!manager.AddGroup(name)) return;
  for (const auto& add : slots.Filled()) add(manager);
}

}  // namespace

void RcSystem::ExitMatchGame(std::shared_ptr<FsmParamRcLob> param, bool IsSuccess, unsigned failReason) {
  if (!param) param = std::make_shared<FsmParamRcLob>();
  const RcLevelData* data = LevelCtl ? &LevelCtl->LevelData() : nullptr;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchExitGame, data ? data->level : 0,
                                          IsSuccess ? std::string("succeeded") : RcModel::GetFailReasonDes(failReason),
                                          data ? data->failCnt : 0);
  // The level stays on the screen as it was left until the lobby is shown whole in its place, at the end of the way
  // home, while the lobby is made beneath it; an ad that plays at once is shown as it comes.
  Rendering::HoldScreen();
  RcFsmMainCtr::Instance().ChangeState(RcFsmStateEnum::TripleMatchLobby, std::move(param), false, [] {
    SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::BackHomeFromTM, false});
  });
  if (IsSuccess) RcModel::Instance().TryInterstitial(RcModel::kWinInterstitialPlacement);
  if (AdSubSystem::Instance().GetIsPlayingRVOrInterstitial()) Rendering::EndScreenHold();
}

void RcSystem::Enter(const FsmParsForRc& enterParam) {
  _level = enterParam.level;
  _rcSubSystemMgr.Init();
  if (_rcSubSystemMgr.AddGroup("Framework")) {
    for (const auto& add : rcLevelFrameworkSystems.Filled()) add(_rcSubSystemMgr);
    RcNormalLevelCtl::Instance().Init();
    LevelCtl = &RcNormalLevelCtl::Instance();
  }
  AddGroup(_rcSubSystemMgr, "Gameplay", rcLevelGameplaySystems);
  RcNormalLevelCtl::Instance().Build(enterParam);
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kEnter);
}

void RcSystem::Exit() {
  // Leaving level 1 forgets the guides finished in it, so that a retry shows them again.
  if (_level == 1 && tripleMatchGuides->Running()) tripleMatchGuides->ClearCacheFinishedGuide();
  RcNormalLevelCtl::Instance().Release();
  _rcSubSystemMgr.Release();
  LevelCtl = nullptr;
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kExit);
}

void RcNormalLevelCtl::Listen(std::string_view type, std::function<void()> react) {
  _listening.Add(type, [react = std::move(react)](const BaseEvent&) { react(); });
}

void RcNormalLevelCtl::Init() {
  Release();
  _levelData = std::make_shared<RcLevelData>();
  _levelData->Init();
  _stateData = {};
  const auto popupChanged = [this] { _stateData.Stopping = UIManagerForRcOnly::Instance().HasPopup(); };
  Listen(UIManagerForRcOnly::kPopupOpenEvent, popupChanged);
  Listen(UIManagerForRcOnly::kPopupCloseEvent, popupChanged);
  Listen(TMatchEvents::kTargetFinish, [this] { OnWin(); });
  Listen(TMatchEvents::kTimeout, [this] {
    if (!_levelData->isSettlement)
      tripleMatchScreens->OpenTimeOut([this](bool goOn) { OnDecision(goOn, kFailTimeout); });
  });
  Listen(TMatchEvents::kSpaceout, [this] {
    if (!_levelData->isSettlement) {
      tripleMatchScreens->OpenSpaceOut([this](bool goOn) { OnDecision(goOn, kFailSpaceout); });
    }
  });
}

void RcNormalLevelCtl::Release() {
  _winning.Stop();
  _winning = {};
  if (_levelData) _levelData->Release();
  _listening.Clear();
}

void RcNormalLevelCtl::Build(const FsmParsForRc& enterParam) {
  _levelData->level = enterParam.level;
  _copiesTakenAtStart = ProfileCopiesTaken();
  if (enterParam.LayoutRcCfg) {
    _levelData->LayoutTMCfg = *enterParam.LayoutRcCfg;
    _levelData->LastTimes = static_cast<float>(enterParam.LayoutRcCfg->LevelTimes);
  }
  for (const auto& step : rcLevelBuildSteps.Filled()) step(enterParam);
  StorageActivity& progress = RcModel::StorageTMatch();
  progress.SetMainLevelFailCnt(progress.MainLevelFailCnt() + 1);
}

void RcNormalLevelCtl::OnDecision(bool goOn, unsigned failReason) {
  if (goOn) {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchLevelRetry, _levelData->level,
                                            MatchPruchaseBoostSystemTM::KeptInLevel());
    return;
  }
  OnFail(failReason);
}

void RcNormalLevelCtl::OnWin() {
  if (_levelData->isSettlement) return;
  _levelData->isSettlement = true;
  // A level begun on the profile that the server's copy replaced is not won into the copy: the game goes back to its
  // login.
  if (ProfileCopiesTaken() != _copiesTakenAtStart) return;
  _winning = StartGlobalRoutine(WinRoutine());
}

Routine RcNormalLevelCtl::WinRoutine() {
  tripleMatchScreens->CloseReviveWindows();
  _levelData->win = true;
  RcModel::Instance().MainLevelFinish();
  // The result goes with the level's win into the same save: the lobby pays the win's steps from it, at the next start
  // too where the game ends before the player has seen them.
  Preferences::SetString(kResultKey, _levelData->ToJson());
  for (const std::string_view step : kResultSteps) Preferences::SetInt(step, 0);
  if (ItemModel::Instance().GetCountdown(kTicketItemId) == 0) {
    ItemModel::Instance().PayAndGet(kTicketItemId, 1,
                                    ItemChangeReasonArgs(ItemChangeReason::MatchSucceeded, _levelData->level));
  }
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kWin);
  const std::shared_ptr<RcLevelData> data = _levelData;
  co_await RealSeconds(kWinWindowDelayMs / 1000.0f);
  // The win kept whole before its window is drawn, as a tile or screw level's is: a game ended while the window shows
  // comes back with the level won, whatever a slow disk still had under way.
  KeptClaims::SaveWithProfile();
  tripleMatchScreens->OpenWin();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchGameSucceeded, data->level, data->failCnt,
                                          MatchPruchaseBoostSystemTM::KeptInLevel(), BoostUseText());
}

void RcNormalLevelCtl::OnFail(unsigned failReason) {
  if (_levelData->isSettlement) return;
  _levelData->isSettlement = true;
  RcModel::Instance().TryInterstitial(RcModel::kFailInterstitialPlacement);
  tripleMatchScreens->OpenFail(failReason);
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kFail);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchGameFaild, _levelData->level,
                                          RcModel::StorageTMatch().MainLevelFailCnt(), BoostUseText(),
                                          RcModel::GetFailReasonDes(failReason));
}

std::string RcNormalLevelCtl::BoostUseText() const {
  std::string text;
  for (const int id : _levelData->BoostUseOrder()) {
    if (const auto found = _levelData->BoostUseInfo.find(id); found != _levelData->BoostUseInfo.end())
      text += fmt::format("{0}:{1};", id, found->second);
  }
  return text;
}

}  // namespace velmora
