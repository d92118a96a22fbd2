#include "modes/triplematch/core/states/rc_states.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/items/item_model.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/data/preferences.h"
#include "engine/layout/layout.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/audio/audio_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {

namespace {

constexpr float kEntryWait = 0.1f;
constexpr std::string_view kLobbyScene = "ZoderurAzedozo/RcMain/Rc3DPlant/RcLobby";

// In a frame of the entry's wait, which shows the lobby as it was, rather than in the level's first frame, where the
// box's first collider of the run would make them beside the level's scene and interface.
Routine MakePhysicsStoresSoon() {
  co_await NextFrame();
  Physics::MakeStores();
}

// In the next frame of the wait, which does nothing else, rather than in the level's first frame, which opens the HUD
// beside the level's scene: its layout read and its letters drawn there took a millisecond or more of that frame.
Routine PrepareLevelHudSoon() {
  co_await NextFrame();
  co_await NextFrame();
  tripleMatchScreens->PrepareLevelHud();
}

// In the third frame of the wait, so that the three left of it draw the level's box ahead, a band of it each, and the
// level's first frame, which opens the level's window over the box, copies its picture in rather than drawing it.
Routine MakeLevelSceneSoon() {
  for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
  MatchEnvSystemTM::MakeSceneAhead();
}

// The same for the lobby's island, in the third frame of the wait before the lobby.
Routine MakeLobbySceneSoon() {
  for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
  RcLobSystem::MakeSceneAhead();
}

Ref<Node> lobbyAhead;
// Between the lobby's wait and its entry, while a scene made ahead may still serve it.
bool lobbyAwaited = false;

Ref<Camera> IslandCamera(const Node& lobby) { return lobby.Child<Camera>("LobbyCamera"); }

}  // namespace

// The mode's routines.

void RcCoroutineManager::Init() { _root = Node::Create("RcCoroutineManager"); }

void RcCoroutineManager::Release() {
  if (_root) _root->Destroy();
  _root = nullptr;
  _mbs.clear();
}

Ref<MBCoroutine> RcCoroutineManager::GetMBCoroutine(const std::string& group) {
  if (const auto found = _mbs.find(group); found != _mbs.end() && found->second) return found->second;
  if (!_root) return nullptr;
  const Ref<Node> host = Node::Create(group);
  host->SetParent(_root.Get());
  return _mbs[group] = host->Add<MBCoroutine>();
}

RoutineHandle RcCoroutineManager::StartCoroutine(Routine routine, const std::string& group) {
  const Ref<MBCoroutine> host = routine ? GetMBCoroutine(group) : nullptr;
  return host ? host->StartRoutine(std::move(routine)) : RoutineHandle();
}

void RcCoroutineManager::StopCoroutine(const RoutineHandle& handle, const std::string& group) {
  if (_mbs.contains(group)) handle.Stop();
}

void RcCoroutineManager::StopAllCoroutines(const std::string& group) {
  if (const auto found = _mbs.find(group); found != _mbs.end() && found->second) found->second->StopAllRoutines();
}

// The lobby side.

void RcGoSystem::Enter() {
  _rcSubSystemMgr.Init();
  if (_rcSubSystemMgr.AddGroup("Framework")) _rcSubSystemMgr.AddSubSystem<RcCoroutineManager>();
  if (_rcSubSystemMgr.AddGroup("Gameplay")) {
    for (const auto& add : rcLobbySystems.Filled()) add(_rcSubSystemMgr);
  }
}

void RcGoSystem::Exit() {
  _rcSubSystemMgr.Release();
  GetNode()->Destroy();
}

void RcGoSystem::Update() { _rcSubSystemMgr.Update(Time::DeltaTime()); }

void RcGoSystem::OnPause(bool paused) { _rcSubSystemMgr.OnApplicationPause(paused); }

void RcLobSystem::Enter() {
  lobbyAwaited = false;
  if (lobbyAhead) {
    lobbyGo = std::exchange(lobbyAhead, nullptr);
    if (const Ref<Camera> camera = IslandCamera(*lobbyGo)) camera->SetHeldAhead(false);
    return;
  }
  if (const auto scene = Assets::TryFind<Layout>(kLobbyScene)) lobbyGo = scene->Instantiate();
}

void RcLobSystem::MakeSceneAhead() {
  DropSceneAhead();
  if (!lobbyAwaited) return;
  const auto scene = Assets::TryFind<Layout>(kLobbyScene);
  if (!scene) return;
  lobbyAhead = scene->Instantiate();
  // Held on the screen, the level left shows until the lobby's page is in sight, and the island is framed for it
  // before its picture is drawn ahead.
  if (Rendering::ScreenHeld()) tripleMatchScreens->FrameIslandAhead(*lobbyAhead);
  if (const Ref<Camera> camera = IslandCamera(*lobbyAhead)) camera->SetHeldAhead(true);
}

void RcLobSystem::DropSceneAhead() {
  if (lobbyAhead) lobbyAhead->Destroy();
  lobbyAhead = nullptr;
}

void RcLobSystem::Exit(bool) {
  if (lobbyGo) lobbyGo->Destroy();
  lobbyGo = nullptr;
}

// The lobby state.

Routine StateRcLob::PreEnterAsync(FsmParamRcPtr param) {
  // Well before the first level needs it.
  MatchEnvSystemTM::PreloadLawn();
  lobbyAwaited = true;
  StartGlobalRoutine(MakeLobbySceneSoon());
  co_await RealSeconds(kEntryWait);
  _fsmParamRcLob = std::dynamic_pointer_cast<FsmParamRcLob>(param);
  _tRcLobSystem = RcLobSystem::CreateTMatchLobbySystem();
  _tRcLobSystem->Enter();
  RcGoSystem::Instance().Enter();
  RcModel::Instance().IsTMatchLeave = false;
  tripleMatchScreens->OpenLobbyRoot();
  const std::string stored = Preferences::GetString(kLevelResultKey);
  if (!stored.empty() && _fsmParamRcLob) {
    // A record that cannot be read is ignored, so that the way home still runs.
    const auto result = RcLevelData::FromJson(stored);
    if (result && result->level + 1 == RcModel::Instance().GetMainLevel()) _fsmParamRcLob->LastRcLevelData = result;
  }
}

void StateRcLob::EnterFinish() {
  tripleMatchScreens->StartLobbyTasks(_fsmParamRcLob ? _fsmParamRcLob->LastRcLevelData : nullptr);
}

void StateRcLob::Exit() {
  lobbyAwaited = false;
  RcLobSystem::DropSceneAhead();
  const IFsmStateRc* next = RcFsmMainCtr::Instance().PreviewStateRc();
  if (!next || next->TypeRc() != RcFsmStateEnum::TripleMatch) RcGoSystem::Instance().Exit();
  if (_tRcLobSystem) _tRcLobSystem->Exit(true);
  _tRcLobSystem.reset();
  UIManagerForRcOnly::Instance().ClearAllWindows();
  tripleMatchScreens->BreakLobbyTasks();
}

// The level state.

StateRc::StateRc() = default;
StateRc::~StateRc() = default;

Routine StateRc::PreEnterAsync(FsmParamRcPtr param) {
  // The level's walls are fitted to the interface's markers as the level's interface is laid out, which on a tablet
  // scales with the screen's height: from the home's layout, the first level's box would stand shallower than the rest.
  UIRoot::Instance().SetScaleMode(/*baseOnHeight=*/true);
  const IFsmStateRc* previous = RcFsmMainCtr::Instance().PreviousStateRc();
  // From the lobby, or again from the level's own end, what is left stays on the screen as it was until the level is
  // shown in its place.
  const bool fromLobby = previous && previous->TypeRc() == RcFsmStateEnum::TripleMatchLobby;
  const bool heldOnTheScreen = fromLobby || previous == this;
  if (fromLobby) HoldTouches();
  if (heldOnTheScreen) Rendering::HoldScreen();
  // Read and decoded on other threads while the level is made, so that showing it costs no frame.
  ResourcesManager::Instance().LoadResourceAsync<AudioClip>(kLevelMusic, [](std::shared_ptr<AudioClip>) {});
  MatchEnvSystemTM::PreloadLawn();
  StartGlobalRoutine(MakePhysicsStoresSoon());
  StartGlobalRoutine(PrepareLevelHudSoon());
  StartGlobalRoutine(MakeLevelSceneSoon());
  if (const auto* enter = dynamic_cast<const FsmParsForRc*>(param.get()); enter && enter->LayoutRcCfg)
    MatchItemSystemTM::PreloadKinds(*enter->LayoutRcCfg);
  co_await RealSeconds(kEntryWait);
  tripleMatchScreens->OpenLevelHud();
  _fsmParsForRc = std::dynamic_pointer_cast<FsmParsForRc>(param);
  _tRcSystem = std::make_unique<RcSystem>();
  _tRcSystem->Enter(_fsmParsForRc ? *_fsmParsForRc : FsmParsForRc());
  if (AdSubSystem::Instance().CanPlayBannder(RcModel::kBannerPlacement)) {
    AdSubSystem::Instance().PlayBanner(RcModel::kBannerPlacement);
  }
  if (heldOnTheScreen) Rendering::EndScreenHold();
}

void StateRc::EnterFinish() {
  SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::TM});
  if (_holdsTouches) _releasingTouches = StartGlobalRoutine(ReleaseTouchesOnceShown());
  _listening.Add(TMatchEvents::kTryAgain, [this](const BaseEvent&) { OnTryAgain(); });
  _startingMusic = StartGlobalRoutine(PlayMusicOnceShown());
  const int level = _fsmParsForRc ? _fsmParsForRc->level : 0;
  if (level > 1) RcModel::Instance().PlaySound("Yx_Level_item");
  const StorageActivity& progress = RcModel::StorageTMatch();
  const ItemModel& items = ItemModel::Instance();
  const bool lightning = progress.LevelBoost().UseLighting() || items.IsUnlimitedItem(RcModel::kLighting);
  const bool clock = progress.LevelBoost().UseClock() || items.IsUnlimitedItem(RcModel::kClock);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchEnterGame, RcModel::Instance().GetMainLevel(),
                                          lightning ? "true" : "false", clock ? "true" : "false",
                                          progress.MainLevelFailCnt());
}

void StateRc::Update(float deltaTime) {
  if (_tRcSystem) _tRcSystem->Update(deltaTime);
}

void StateRc::LateUpdate(int) {}

void StateRc::Exit() {
  MatchEnvSystemTM::DropSceneAhead();
  ReleaseTouches();
  _startingMusic.Stop();
  if (_tRcSystem) _tRcSystem->Exit();
  _tRcSystem.reset();
  AdSubSystem::Instance().HideBanner();
  const IFsmStateRc* next = RcFsmMainCtr::Instance().PreviewStateRc();
  if (!next || (next->TypeRc() != RcFsmStateEnum::TripleMatch && next->TypeRc() != RcFsmStateEnum::TripleMatchLobby)) {
    RcGoSystem::Instance().Exit();
  }
  AudioManager::Instance().StopAllMusic();
  UIManagerForRcOnly::Instance().ClearAllWindows();
  _listening.Clear();
}

void StateRc::HoldTouches() {
  if (_holdsTouches || !UIRoot::HasInstance()) return;
  _holdsTouches = true;
  UIRoot::Instance().AddTouchBlock();
}

void StateRc::ReleaseTouches() {
  _releasingTouches.Stop();
  if (!std::exchange(_holdsTouches, false) || !UIRoot::HasInstance()) return;
  UIRoot::Instance().RemoveTouchBlock();
}

Routine StateRc::ReleaseTouchesOnceShown() {
  while (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::TM) co_await NextFrame();
  _releasingTouches = {};
  ReleaseTouches();
}

Routine StateRc::PlayMusicOnceShown() {
  while (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::TM) co_await NextFrame();
  _startingMusic = {};
  RcModel::PlayLevelMusic(kLevelMusic);
}

void StateRc::OnTryAgain() { RcFsmMainCtr::Instance().ChangeState(RcFsmStateEnum::TripleMatch, _fsmParsForRc, true); }

void RegisterRcStates(RcFsmMainCtr& fsm) {
  fsm.RigsterState(RcFsmStateEnum::TripleMatchLobby, std::make_unique<StateRcLob>());
  fsm.RigsterState(RcFsmStateEnum::TripleMatch, std::make_unique<StateRc>());
}

}  // namespace velmora
