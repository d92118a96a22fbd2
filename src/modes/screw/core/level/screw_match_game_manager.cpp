#include "modes/screw/core/level/screw_match_game_manager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "home/lobby/window/home_views.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "services/device/back_button.h"
#include "storage/copies_taken.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/windows/ui_root.h"

namespace velmora::ScrewScripts {
namespace {

constexpr const char* kGameScreen = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/GameScreen";
constexpr float kBoxRowEnterSeconds = 0.3f;

ScrewMatchGameManager* current = nullptr;
// Without the level's windows, an ended level goes home after this long.
constexpr float kEndedLevelSeconds = 1;

// A level entered on the way in from the home fails while the scene is still passing, which would ignore a new
// passage: the way back starts once the scene has arrived.
Routine LeaveForScrewHome() {
  SceneFsm& scenes = SceneFsm::Instance();
  co_await Until([&scenes] { return scenes.GetCurrSceneType() != StatusType::Transition; });
  scenes.ChangeState(StatusType::Transition, {StatusType::BackHomeFromSM});
}

// Not once the level's end is settled: the window of its end is on its way, as after the pause button.
void BackButtonQuit() {
  if (!current || !current->InGameData() || current->InGameData()->IsResultDecided()) return;
  if (screwLevelWindows.IsWired()) {
    screwLevelWindows->OpenQuit();
  } else {
    current->ExitGame(EGameBackToHomeType::FromSetting, true);
  }
}

StorageScrewMatch& Profile() { return *StorageManager::GetStorage<StorageScrewMatch>(); }

bool GroupB() {
  return ABTestManager_Screw::LevelGroup() != static_cast<int>(ABTestManager_Screw::LevelABTestGroup::GroupA);
}

RowPtr<TableLevelConfig> LevelRow(int id) {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  return configs ? configs->GetConfig<TableLevelConfig>(id, false) : nullptr;
}

// While the hammer is up, its hint lays a catch-all over the whole screen that puts the hammer down; a press on the
// board is still the hammer's.
constexpr std::string_view kHammerCatchAll = "UIBtn_Cancel";

// A level's own step of the newcomer's funnel, which the first levels have.
void SendLevelStep(std::string_view pattern, std::string_view token, int level) {
  if (const auto type = GameBIManager::NumberedGameEventType(std::string(pattern), token, level))
    GameBIManager::Instance().SendGameEvent(*type);
}

// Whether a window lies under the pointer; the board's own pieces, seen by the level camera, do not count, nor the
// hammer's catch-all while the hammer is up.
bool PointerOverWindow(const Camera* levelCamera, bool hammerUp = false) {
  return std::ranges::any_of(EventSystem::RaycastAll(Input::MousePosition()), [&](const RaycastHit& hit) {
    if (hit.camera.Get() == levelCamera) return false;
    return !(hammerUp && hit.node && hit.node->Name() == kHammerCatchAll);
  });
}

int PickColor(std::map<int, int>& map, std::vector<int>& list, int color) {
  if (const auto mapped = map.find(color); mapped != map.end()) return mapped->second;
  const auto at = std::ranges::find(list, color);
  const bool had = at != list.end();
  if (had) list.erase(at);
  if (list.empty()) return color;
  const int index = Random::Range(0, static_cast<int>(list.size()));
  const int pick = list[index];
  map[color] = pick;
  list.erase(list.begin() + index);
  if (had) list.push_back(color);
  return pick;
}

}  // namespace

ScrewMatchGameManager* ScrewMatchGameManager::Instance() {
  // Kept under the one holder of the mode's lasting objects; a manager already placed in the scene is taken.
  static Ref<Node> root;
  if (!root) {
    root = Scene::Find("/MonoSingletonRoot");
    if (!root) {
      root = Node::Create("MonoSingletonRoot");
      root->KeepAcrossScenes();
    }
  }
  static Ref<ScrewMatchGameManager> instance;
  if (!instance) {
    instance = Scene::FindFirst<ScrewMatchGameManager>();
    if (instance) {
      instance->OwnNode().SetName("ScrewMatchGameManager");
    } else {
      instance = Node::Create("ScrewMatchGameManager")->Add<ScrewMatchGameManager>();
    }
    instance->OwnNode().SetParent(root.Get());
  }
  return instance.Get();
}

void ScrewMatchGameManager::Awake() {
  current = this;
  ScrewItem::onTap = [](ScrewItem& screw, bool force) {
    if (current) current->OnScrewTap(screw, force);
  };
  PanelItem::onFallen = [](PanelItem& panel) {
    if (current) current->RemovePanelObj(panel.Data());
  };
  _onWin = Game::EventAction([this](const Game::EventData& data) { OnGameWin(data); });
  _onFail = Game::EventAction([this](const Game::EventData& data) { OnGameFail(data); });
  _onCheckShowHand = Game::EventAction([this](const Game::EventData& data) { OnCheckShowHand(data); });
}

void ScrewMatchGameManager::OnDestroy() {
  Dispose();
  if (current == this) current = nullptr;
}

// Levels

int ScrewMatchGameManager::GetCurLevel() const { return Profile().CurLevel() + 1; }

void ScrewMatchGameManager::AddLevelEnterTime(int levelID) {
  Profile().LevelEnterTime().Set(levelID, GetLevelEnterTime(levelID) + 1);
}

int ScrewMatchGameManager::GetLevelEnterTime(int levelID) const { return Profile().LevelEnterTime().ValueOr(levelID); }

int ScrewMatchGameManager::GetRealCurLevelId() const {
  // Asked at every colour of a build: the kept tables, not parsed afresh.
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const Rows<TableLevelConfig>* rows = configs ? configs->GetKeptTables<TableLevelConfig>() : nullptr;
  const int last = rows && !rows->empty() ? rows->back()->id : 0;
  std::vector<int> loop;
  if (const Rows<TableLoop>* loopRows = configs ? configs->GetKeptTables<TableLoop>() : nullptr)
    for (const auto& row : *loopRows) loop.push_back(row->LevelID);
  // Past the last row with no loop rows, the last row is played again.
  return Main_SMHomeController::RealLevelId(GetCurLevel(), last, loop);
}

int ScrewMatchGameManager::LocalPlayTimes() const { return Preferences::GetInt(fmt::format("{}", GetCurLevel()), 0); }

int ScrewMatchGameManager::OnGetDynamicLevelId() const {
  const RowPtr<TableLevelConfig> row = LevelRow(GetRealCurLevelId());
  if (!row) return -1;
  const std::vector<int>& triggers = GroupB() ? row->dynamicTrigger_num_GroupB : row->dynamicTrigger_num;
  const std::vector<int>& ids = GroupB() ? row->dynamicLevelId_GroupB : row->dynamicLevelId;
  if (triggers.empty()) return -1;
  const int count = LocalPlayTimes();
  for (int i = static_cast<int>(std::min(triggers.size(), ids.size())) - 1; i >= 0; --i)
    if (triggers[i] <= count) return ids[i];
  return -1;
}

std::string ScrewMatchGameManager::GetLevelJsonFilePath() const {
  const RowPtr<TableLevelConfig> row = LevelRow(GetRealCurLevelId());
  int id = 0;
  if (row) {
    if (RunOSType::IsAndroid) {
      id = GroupB() ? row->LevelID_Android_GroupB : row->LevelID_Android;
    } else {
      id = GroupB() ? row->LevelID_IOS_GroupB : row->LevelID_IOS;
    }
  }
  const std::string path = LevelDataPath(id);
  const int dynamic = OnGetDynamicLevelId();
  if (dynamic <= 0) return path;
  const std::string dynamicPath = LevelDataPath(dynamic);
  if (ResourcesManager::Instance().LoadResource<TextAsset>(dynamicPath)) {
    DebugUtil::Log(fmt::format("===使用了动态难度关卡 Level_{}.json ===", dynamic));
    return dynamicPath;
  }
  DebugUtil::LogError(fmt::format("===Error:未找到对应关卡文件 Level_{}.json 返回原始关卡！===", dynamic));
  return path;
}

bool ScrewMatchGameManager::IsPushLevel() const {
  return inGameData && inGameData->LevelId() > 2 && inGameData->LevelId() < 9;
}

void ScrewMatchGameManager::OnSaveLocalPlayTimes() {
  Preferences::SetInt(fmt::format("{}", GetCurLevel()), LocalPlayTimes() + 1);
}

void ScrewMatchGameManager::ClearLocalPlayTimes() { Preferences::DeleteKey(fmt::format("{}", GetCurLevel())); }

void ScrewMatchGameManager::OnGameOverSetNum() {
  if (isGameOverSetNum) return;
  isGameOverSetNum = true;
  OnSaveLocalPlayTimes();
}

bool ScrewMatchGameManager::CheckRandomColor() const {
  const RowPtr<TableLevelConfig> row = LevelRow(GetRealCurLevelId());
  if (!row) return false;
  const int trigger = GroupB() ? row->randomTrigger_GroupB : row->randomTrigger;
  return trigger > 0 && _playTimesAtEntry > 0;
}

int ScrewMatchGameManager::GetScrewRandomColor(int color) {
  return CheckRandomColor() ? PickColor(Dic_RandomColor, screwColorList, color) : color;
}

int ScrewMatchGameManager::GetPanelRandomColor(int color) {
  return CheckRandomColor() ? PickColor(Dic_PanelRandomColor, panelColorList, color) : color;
}

// Entering and leaving

Ref<Node> ScrewMatchGameManager::NewFromLayout(std::string_view path, Node* parent) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
  if (!layout) throw EngineError("no layout {}", path);
  return layout->Instantiate(parent);
}

bool ScrewMatchGameManager::KeepNextBackdropAhead() {
  const RowPtr<TableLevelConfig> row = LevelRow(GetRealCurLevelId());
  if (!row || !IsBackdropReady(row->Bg)) return true;
  std::optional<LevelDataNew> level;
  if (levelSource) {
    level = levelSource(GetRealCurLevelId());
  } else if (const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(GetLevelJsonFilePath())) {
    level = ReadLevelData(asset->text);
  }
  if (!level) return true;
  // Where the level's own screen will stand, switched off so that no frame draws it.
  Ref<Node> parent = gameRoot ? gameRoot() : Scene::Find("GameRoot");
  const Ref<Node> screen = NewFromLayout(kGameScreen, parent.Get());
  screen->SetActive(false);
  const Ref<Node> cameraNode = screen->Find(ScrewMatchConst::Name_GameCamera);
  bool kept = true;
  if (const Ref<Camera> camera = cameraNode ? cameraNode->Get<Camera>() : Ref<Camera>()) {
    camera->SetOrthographicSize(ScrewMatchConst::GameCameraSize);
    FitGameCamera(*camera, NoticeUnits(*row), BoardHalfWidth(*level), BoardFoot(*level));
    ShowBackdrop(*camera, row->Bg);
    const Ref<Node> backdrop = cameraNode->Find(ScrewMatchConst::Name_GameBg);
    if (const Ref<SpriteRenderer> picture = backdrop ? backdrop->Get<SpriteRenderer>() : Ref<SpriteRenderer>())
      kept = Rendering::KeepBackdropAhead(*camera, *picture);
  }
  screen->Destroy();
  return kept;
}

void ScrewMatchGameManager::EnterGame(bool isReplay) {
  Dispose();
  isGameOverSetNum = false;
  _copiesTakenAtEntry = ProfileCopiesTaken();
  SendLevelStep("SMGAME_EVENT_FTE_LEVEL1_ENTER", "1", GetCurLevel());
  Ref<Node> parent = gameRoot ? gameRoot() : Scene::Find("GameRoot");
  if (gameScreen) gameScreen->Destroy();
  gameScreen = NewFromLayout(kGameScreen, parent.Get());
  gameGoRoot = gameScreen->Find("Root");
  _playTimesAtEntry = LocalPlayTimes();
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_START_SM,
                                                                  {.Boolean = isReplay});
  InitData();
  InitEvent();
  Time::SetTimeScale(1);
  std::optional<LevelDataNew> level;
  const std::string path = GetLevelJsonFilePath();
  if (levelSource) {
    level = levelSource(GetRealCurLevelId());
  } else if (const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path)) {
    level = ReadLevelData(asset->text);
  }
  if (level) inGameData->FitView(BoardHalfWidth(*level), BoardFoot(*level));
  if (!level || !InitGame(*level)) {
    ExitGame(EGameBackToHomeType::None, false);
    HandleUnableEnterToGame(path);
    return;
  }
  AddLevelEnterTime(GetCurLevel());
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelEnter, {isReplay});
  GameBIManager::Instance().SendLevelInfoEvent("enter");
  OnSaveLocalPlayTimes();
  InitActivity();
  ShowGuideHand(true);
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_LEVEL_START_SM,
                                                                  {.Boolean = isReplay});
}

void ScrewMatchGameManager::InitActivity() {
  _activeActivityData.clear();
  SMActivityHelper::ActiveActivity(_activeActivityData);
}

void ScrewMatchGameManager::LevelComplete() {
  for (ActivityEntityBase* activity : _activeActivityData.Values()) activity->LevelComplete();
}

void ScrewMatchGameManager::LevelFail() {
  for (ActivityEntityBase* activity : _activeActivityData.Values()) activity->LevelFail();
}

void ScrewMatchGameManager::InitData() {
  ++_attempt;
  _flyingKeys.clear();
  inGameData = ScrewMatchDataFactory::CreatScrewMatchData(ScrewMatchGameType::MainGame);
  inGameData->currentLevel = [this] { return GetCurLevel(); };
  inGameData->onFail = [this](EGameFailReason reason) { GameFail(reason); };
  const RowPtr<TableLevelConfig> row = LevelRow(GetRealCurLevelId());
  inGameData->Init(*gameScreen, &Profile(), row ? *row : TableLevelConfig{});
}

void ScrewMatchGameManager::InitEvent() {
  auto& events = Game::EventManager::Instance().ScrewMatchGameDispatcher();
  events.AddEvent(ScrewMatchEventConst::GameWin, _onWin);
  events.AddEvent(ScrewMatchEventConst::GameFail, _onFail);
  events.AddEvent(ScrewMatchEventConst::CheckShowHand, _onCheckShowHand);
  ::velmora::Framework::Device::Instance().AddBackButtonCallback(&BackButtonQuit);
}

void ScrewMatchGameManager::Dispose() {
  auto& events = Game::EventManager::Instance().ScrewMatchGameDispatcher();
  events.RemoveEvent(ScrewMatchEventConst::GameWin, _onWin);
  events.RemoveEvent(ScrewMatchEventConst::GameFail, _onFail);
  events.RemoveEvent(ScrewMatchEventConst::CheckShowHand, _onCheckShowHand);
  isCheckHandShow = false;
  handShowTime = 0;
  ::velmora::Framework::Device::Instance().RemoveBackButtonCallback(&BackButtonQuit);
  ++_attempt;
  if (inGameData) inGameData->Dispose();
  inGameData.reset();
  dicPanelGos.clear();
  dicShadowLayer.clear();
  // A rope of the next level with the same screw ids must not find this one's.
  screwId2ropeData.clear();
  screwId2SwapRopeData.clear();
  ScrewMatchGameManagerFactory::Instance().ClearDic();
  addCanPlaceScrewBoxAniComplete = true;
}

void ScrewMatchGameManager::ExitGame(EGameBackToHomeType backToHomeType, bool isBI) {
  // On the way home the board and its head-up display stay on the screen, still, until the home is shown in their
  // place (OnDestroyGameScreen); the way to the next level replaces them at once.
  const bool home = backToHomeType != EGameBackToHomeType::None;
  if (screwLevelWindows.IsWired()) screwLevelWindows->CloseLevelWindows(/*keepHud=*/home);
  if (isBI && inGameData) GameBIManager::Instance().SendLevelInfoEvent("quit");
  Dispose();
  if (home) {
    SceneFsm::Instance().ChangeState(StatusType::Transition,
                                     {StatusType::BackHomeFromSM, static_cast<int>(backToHomeType)});
    return;
  }
  if (gameScreen) gameScreen->Destroy();
  gameScreen = nullptr;
  gameGoRoot = nullptr;
}

void ScrewMatchGameManager::HandleUnableEnterToGame(const std::string& path) {
  StartGlobalRoutine(LeaveForScrewHome());
  DebugUtil::LogError("找不到关卡数据文件：" + path);
}

Routine ScrewMatchGameManager::LeaveEndedLevel(int attempt, EGameBackToHomeType backToHomeType) {
  co_await Seconds(kEndedLevelSeconds);
  if (_attempt == attempt && inGameData) ExitGame(backToHomeType, false);
}

void ScrewMatchGameManager::RePlay() {
  ExitGame(EGameBackToHomeType::None, false);
  EnterGame(true);
}

void ScrewMatchGameManager::OnDestroyGameScreen() {
  // The level's state stays for the next level, but its attempt ends here: a bomb's burst or a hammer's strike that
  // ends after it fails or wins nothing over the login.
  ++_attempt;
  if (gameScreen) {
    if (screwLevelWindows.IsWired()) screwLevelWindows->CloseLevelWindows();
    gameScreen->Destroy();
  }
  gameScreen = nullptr;
  gameGoRoot = nullptr;
}

// The ends

void ScrewMatchGameManager::OnGameWin(const Game::EventData&) {
  if (!inGameData || inGameData->CurGameState() == EGameState::Win) return;
  // A level of the profile that the server's copy replaced is not won into the copy: the game goes back to its login.
  if (ProfileCopiesTaken() != _copiesTakenAtEntry) return;
  Profile().SetCurLevel(Profile().CurLevel() + 1);
  Preferences::DeleteKey(fmt::format("{}", inGameData->LevelId()));
  EnergyModel& energy = EnergyModel::Instance();
  if (!IsPushLevel() && !energy.IsEnergyUnlimited()) energy.AddEnergy(1, {});
  inGameData->SetGameState(EGameState::Win);
  LevelComplete();
  // A won level of a running duel battle goes through the duel's windows, which hand over to the victory later. What
  // the victory pays and the activities count of the win is paid now, and kept with the win and the score the duel
  // counts of it before its windows show them: a game ended while they show comes back with all of it.
  if (isDuelBattle && isDuelBattle()) {
    PayVictoryAhead();
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM);
    KeptClaims::SaveWithProfile();
    return;
  }
  DisposeGameWin();
}

// The activities count the win, and the victory's coins and screws are paid, as its window would on opening; that
// window then shows them and pays nothing.
void ScrewMatchGameManager::PayVictoryAhead() {
  inGameData->victoryPaid.emplace();
  Game::EventDispatcher& level = Game::EventManager::Instance().M3GameDispatcher();
  level.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  if (screwLevelWindows.IsWired()) screwLevelWindows->PayVictory();
  level.DispatchEvent(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM);
}

// The win is counted already: the activities read the next level's number.
void ScrewMatchGameManager::DisposeGameWin() {
  Game::EventDispatcher& level = Game::EventManager::Instance().M3GameDispatcher();
  const bool paidAhead = inGameData && inGameData->victoryPaid;
  if (!paidAhead) level.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  if (screwLevelWindows.IsWired()) {
    screwLevelWindows->OpenVictory();
  } else {
    StartRoutine(LeaveEndedLevel(_attempt, EGameBackToHomeType::FromVictory));
  }
  if (!paidAhead) level.DispatchEvent(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM);
  // The win kept whole before any of it is drawn: the level passed, the life handed back, what the activities counted
  // and what the victory window paid as it opened. A game ended while the window shows comes back with all of it.
  KeptClaims::SaveWithProfile();
  const int won = GetCurLevel() - 1;
  SendLevelStep("SMGAME_EVENT_FTE_LEVEL1_WIN", "1", won);
  SendLevelStep("SMGAME_EVENT_PASS_LV20", "20", won);
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelIndexChange);
}

void ScrewMatchGameManager::OnGameFail(const Game::EventData& data) {
  if (!inGameData) return;
  if (screwLevelWindows.IsWired()) {
    screwLevelWindows->OpenFail(data.Integer);
  } else {
    StartRoutine(LeaveEndedLevel(_attempt, EGameBackToHomeType::FromSetting));
  }
  ++inGameData->failCount;
}

void ScrewMatchGameManager::PlayScrewBoxEnterAni() {
  if (!inGameData || !inGameData->screwBoxRoot) return;
  Node& row = *inGameData->screwBoxRoot;
  Node* parent = row.ParentPointer();
  const Vec3 local =
      parent ? parent->InverseTransformPoint(inGameData->ScrewBoxRootInitPos) : inGameData->ScrewBoxRootInitPos;
  _boxRowMover.Start(row, local, kBoxRowEnterSeconds, [] {});
}

void ScrewMatchGameManager::Update() {
  if (!inGameData || !gameScreen) return;
  if (inGameData->screwBoxRoot) _boxRowMover.Tick(*inGameData->screwBoxRoot, Time::DeltaTime());
  // A window resized mid-level lays the level out again once its boxes are at rest in their usual slots.
  if (inGameData->ScreenResized() && !inGameData->HasMovingScrewBox() && !_boxRowMover.Moving() &&
      !inGameData->HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox)) {
    inGameData->RefitView();
    SpanLayerShadows();
  }
  if (isCheckHandShow) {
    handShowTime += Time::DeltaTime();
    if (handShowTime >= handShowTimeMax) {
      handShowTime = 0;
      isCheckHandShow = false;
      ShowGuideHand(true);
    }
  }
  inGameData->Update();
  if (inGameData && Input::MouseWentDown()) {
    // The screws answer when the finger lifts: a press the hammer took is not theirs as well.
    _pressTakenByHammer =
        inGameData->HasItemPlayType(EItemPlayType::Broken) && !PointerOverWindow(inGameData->GameCamera(), true);
    if (_pressTakenByHammer)
      HammerPress(Input::MousePosition());
    else if (!PointerOverWindow(inGameData->GameCamera()))
      FeelForCoveredScrew(Input::MousePosition());
    _pressReached = _pressTakenByHammer ? std::nullopt : ScrewWithinReach(Input::MousePosition());
  }
  if (inGameData && Input::MouseWentUp()) {
    const std::optional<int> reached = std::exchange(_pressReached, std::nullopt);
    if (reached && ScrewWithinReach(Input::MousePosition()) == reached)
      if (ScrewItem* screw = inGameData->screws.at(*reached)->HoldScrewItem()) screw->OnPointerClick({});
  }
}

std::optional<int> ScrewMatchGameManager::ScrewWithinReach(Vec2 screenPoint) const {
  // Half of the smallest touch target, in the interface's units.
  constexpr float kReachUnits = 40;
  const Camera* camera = inGameData ? inGameData->GameCamera() : nullptr;
  if (!camera || PointerOverWindow(camera)) return std::nullopt;
  Vec3 world;
  for (const Ref<Collider2D>& hit : PiecesPressed(screenPoint, world)) {
    const Ref<Node> piece = hit->OwnNode().Parent();
    if (piece && piece->Get<ScrewItem>()) return std::nullopt;  // a screw's own circle answers, or feels covered
  }
  const float pixelsPerWorld =
      glm::length(Vec2(camera->WorldToScreenPoint(world + Vec3(1, 0, 0)) - camera->WorldToScreenPoint(world)));
  const float unit = UIRoot::HasInstance() ? UIRoot::Instance().GetScreenCanvasScale().y : 1;
  float nearest = kReachUnits * unit / std::max(pixelsPerWorld, 1e-3f);
  const ScrewItemData* found = nullptr;
  for (const auto& [id, screw] : inGameData->screws) {
    const ScrewItem* view = screw ? screw->HoldScrewItem() : nullptr;
    if (!view || screw->ScrewPlaceType() != EScrewPlaceType::Panel || !view->OwnNode().ActiveInHierarchy()) continue;
    const float distance = glm::length(Vec2(view->OwnNode().Position()) - Vec2(world));
    if (distance >= nearest) continue;
    nearest = distance;
    found = screw.get();
  }
  // A screw that is jumping, its circle off for the while, takes no press: nor does its neighbour.
  if (!found || !found->ClickTrigger() || !found->ClickTrigger()->Enabled()) return std::nullopt;
  return found->GetScrewData().id;
}

std::vector<Ref<Collider2D>> ScrewMatchGameManager::PiecesPressed(Vec2 screenPoint, Vec3& world) const {
  world = CTUtils::Screen2World(Vec3(screenPoint.x, screenPoint.y, 0), inGameData->GameCamera());
  const uint32_t mask = SceneObjectExtension::LayerMask(
      {ScrewMatchConst::SortingLayer_HammerTrigger, ScrewMatchConst::SortingLayer_ScrewTrigger});
  std::vector<Ref<Collider2D>> hits = Physics2D::OverlapPointAll(Vec2(world.x, world.y), mask);
  // The world lists them in the order they joined it, the board's lowest layer first: nearest the viewer first here.
  std::ranges::stable_sort(hits, {}, [](const Ref<Collider2D>& hit) { return hit->OwnNode().Position().z; });
  return hits;
}

// A press that meets a panel before any screw, and a screw under it, knocks hard: that screw is covered. A screw met
// first answers the press itself.
void ScrewMatchGameManager::FeelForCoveredScrew(Vec2 screenPoint) {
  if (!inGameData || !inGameData->GameCamera()) return;
  Vec3 world;
  bool panelFirst = false;
  for (const Ref<Collider2D>& hit : PiecesPressed(screenPoint, world)) {
    const Ref<Node> piece = hit->OwnNode().Parent();
    if (!piece) continue;
    if (piece->Get<ScrewItem>()) {
      if (panelFirst) ClientUtils::Vibrate(HapticTypes::Heavy);
      return;
    }
    if (piece->Get<PanelItem>()) panelFirst = true;
  }
}

// Both are asked at every victory: the kept tables, not parsed afresh.
int ScrewMatchGameManager::GetNextNewAdditionalPlayLevelId(int curLevel) const {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const Rows<TableLevelConfig>* rows = configs ? configs->GetKeptTables<TableLevelConfig>() : nullptr;
  if (!rows) return -1;
  for (const auto& row : *rows)
    if (row->id > curLevel && row->Level_teach == 1 && row->AdditionalPlayId > 0) return row->id;
  return -1;
}

int ScrewMatchGameManager::GetLastNewAdditionalPlayLevelId(int curLevel) const {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const Rows<TableLevelConfig>* rows = configs ? configs->GetKeptTables<TableLevelConfig>() : nullptr;
  if (!rows) return -1;
  for (int at = curLevel; at >= 0; --at) {
    if (at >= static_cast<int>(rows->size())) continue;
    const auto& row = (*rows)[at];
    if (row->id <= curLevel && row->Level_teach == 1 && row->AdditionalPlayId > 0) return row->id;
  }
  return -1;
}

std::vector<ScrewMatchGameManager::DebugCfg> ScrewMatchGameManager::GetDebugCfg() {
  const auto scaleChildren = [this](Ref<Node> ScrewMatchDataBase::* root) {
    return [this, root](const std::string& text, const std::string&) {
      if (!inGameData || !(inGameData.get()->*root)) return;
      const auto s = Numbers::TryParseFloat(text);
      if (!s) return;
      for (const Ref<Node>& child : (inGameData.get()->*root)->Children()) child->SetLocalScale(Vec3(*s));
    };
  };
  const auto place = [this](float raise) {
    if (!inGameData) return;
    if (inGameData->screwBoxRoot)
      inGameData->screwBoxRoot->SetPosition(inGameData->ScrewBoxRootInitPos + Vec3(0, raise, 0));
    if (inGameData->emptyHoleRoot)
      inGameData->emptyHoleRoot->SetPosition(inGameData->EmptyHoleRootInitPos + Vec3(0, raise, 0));
  };
  return {
      {"设置螺丝孔缩放", scaleChildren(&ScrewMatchDataBase::emptyHoleRoot)},
      {"设置盒子缩放", scaleChildren(&ScrewMatchDataBase::screwBoxRoot)},
      {"重置盒子和钉子孔位置", [place](const std::string&, const std::string&) { place(0); }},
      {"盒子和钉子孔上下移",
       [place](const std::string& text, const std::string&) {
         if (const auto d = Numbers::TryParseFloat(text)) place(*d);
       }},
  };
}

}  // namespace velmora::ScrewScripts
