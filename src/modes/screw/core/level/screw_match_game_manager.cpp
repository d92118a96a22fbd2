#include "modes/screw/core/level/screw_match_game_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/wallet/resource_id.h"
#include "engine/animation/animator.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/input/collider_2d.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/device/back_button.h"
#include "framework/device/device_helper.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "home/lobby/home_views.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/bezier_utils.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/copies_taken.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/haptics.h"

namespace velmora::ScrewScripts {
namespace {

constexpr const char* kGameScreen = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/GameScreen";
constexpr const char* kPanel = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Panel";
constexpr const char* kScrew = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Screw";
constexpr const char* kPanelHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole";
constexpr const char* kEmptyHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole_EmptyHoleItem";
constexpr const char* kBoxHole = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/Hole_ScrewBoxItem";
constexpr const char* kBox = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/ScrewBoxItem";
constexpr const char* kShadow = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/LayerShadow";
constexpr const char* kPlays = "ScrewExport/ScrewMatch/Prefabs/GamePlay/AdditionalPlay/";
// How far apart a swap rope's links lie.
constexpr float kSwapRopeLinkLength = 0.816f;
constexpr const char* kDrill = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/ElectricDrill";
constexpr const char* kFist = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/GameFist";
constexpr const char* kBreakEffect = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Effect/UI_posui";
constexpr const char* kGuideHand = "ScrewExport/Prefabs/Effects/vfx_GuideGS";
// Beside and below the screw, in front of the board.
constexpr Vec3 kGuideHandAt(0.5f, -0.5f, -10);
// What a revive gives a timed level, in seconds.
constexpr float kReviveSeconds = 30;
constexpr int kReviveHoles = 2;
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

void BackButtonQuit() {
  if (!current || !current->InGameData()) return;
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

std::string FourDigits(int id) { return fmt::format("{:04}", id); }

int BoardLayer(int layerIndex) { return layerIndex + ScrewMatchConst::FirstBoardLayer; }

// A layer of the board collides with itself only.
void KeepLayerApart(int layer) { Physics2D::SetLayerCollisionMask(layer, 1u << layer); }

void Resize(Node& node, std::string_view child, Vec2 size) {
  if (const Ref<Node> part = node.Find(child))
    if (const Ref<SpriteRenderer> sprite = part->Get<SpriteRenderer>()) sprite->SetSize(size);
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

// Entering and leaving

Ref<Node> ScrewMatchGameManager::NewFromLayout(std::string_view path, Node* parent) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
  if (!layout) throw EngineError("no layout {}", path);
  return layout->Instantiate(parent);
}

void ScrewMatchGameManager::EnterGame(bool isReply) {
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
                                                                  {.Boolean = isReply});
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
  if (level) inGameData->FitView(BoardHalfWidth(*level));
  if (!level || !InitGame(*level)) {
    ExitGame(EGameBackToHomeType::None, false);
    HandleUnableEnterToGame(path);
    return;
  }
  AddLevelEnterTime(GetCurLevel());
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelEnter, {isReply});
  GameBIManager::Instance().SendLevelInfoEvent("enter");
  OnSaveLocalPlayTimes();
  InitActivity();
  ShowGuideHand(true);
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_LEVEL_START_SM,
                                                                  {.Boolean = isReply});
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
  if (screwLevelWindows.IsWired()) screwLevelWindows->CloseLevelWindows();
  if (isBI && inGameData) GameBIManager::Instance().SendLevelInfoEvent("quit");
  Dispose();
  if (gameScreen) gameScreen->Destroy();
  gameScreen = nullptr;
  gameGoRoot = nullptr;
  if (backToHomeType != EGameBackToHomeType::None)
    SceneFsm::Instance().ChangeState(StatusType::Transition,
                                     {StatusType::BackHomeFromSM, static_cast<int>(backToHomeType)});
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
  if (gameScreen) gameScreen->Destroy();
  gameScreen = nullptr;
}

// The build

bool ScrewMatchGameManager::InitGame(const LevelDataNew& level) {
  Dic_RandomColor.clear();
  Dic_PanelRandomColor.clear();
  screwIdsInOrder.clear();
  screwColorList.clear();
  panelColorList.clear();
  for (int color = 0; color < 10; ++color) {
    screwColorList.push_back(color);
    panelColorList.push_back(color);
  }
  const int count = level.emptyHoleInitCount;
  const float start = -static_cast<float>(count / 2) * ScrewMatchConst::EmptyHoleSpace;
  for (int i = 0; i < count; ++i) {
    GenEmptyHole(true, [&](Node& hole) {
      hole.SetLocalPosition(Vec3(start + ScrewMatchConst::EmptyHoleSpace * static_cast<float>(i), 0, 0));
    });
  }
  for (const ScrewBoxData& box : level.screwBoxDatas) GenScrewBox(box);
  inGameData->curCanPlaceScrewBoxIndexList = {0};
  GenPanelAndScrew(level, gameGoRoot ? *gameGoRoot : *gameScreen);
  inGameData->originPanelCount = static_cast<int>(inGameData->panels.size());
  for (auto& [id, screw] : inGameData->screws) {
    const ScrewData data = screw->GetScrewData();
    for (const auto& [type, placeholder] : ScrewItemData::AdditionalPlays(screw->AdditionalPlayList())) {
      AdditionalPlayExtra extra;
      const Ref<Node> go = GenAdditionalPlayItem(type, *screw->HoldScrewItem(), extra);
      if (!go) continue;
      ScrewItem* view = screw->HoldScrewItem();
      std::shared_ptr<AdditionalPlayBase> play;
      switch (type) {
        case EAddtionalPlayType::Rope:
          play = std::make_shared<AdditionalPlay_Rope>(go, view, data.connectScrewId_Rope, extra.startJoint,
                                                       extra.endJoint);
          break;
        case EAddtionalPlayType::Ice: play = std::make_shared<AdditionalPlay_Freeze>(go, view); break;
        case EAddtionalPlayType::Switch:
          play = std::make_shared<AdditionalPlay_Switch>(go, view, data.switchInitState);
          break;
        case EAddtionalPlayType::Bomb: play = std::make_shared<AdditionalPlay_Boom>(go, view, data.bombStep); break;
        case EAddtionalPlayType::ChainLock:
          play = std::make_shared<AdditionalPlay_ChainLock>(go, view, extra.pieces);
          break;
        case EAddtionalPlayType::Lock:
          play = std::make_shared<AdditionalPlay_Lock>(go, view, data.connectScrewId_Lock2Key);
          break;
        case EAddtionalPlayType::LockKey:
          play = std::make_shared<AdditionalPlay_LockKey>(go, view, data.connectScrewId_Key2Lock);
          break;
        case EAddtionalPlayType::ChainlLink:
          play = std::make_shared<AdditionalPlay_ChainLink>(go, view, data.connectScrewIdList_Chain.front(),
                                                            extra.startJoint, extra.endJoint);
          break;
        case EAddtionalPlayType::SwapRope:
          play = std::make_shared<AdditionalPlay_SwapRope>(go, view, data.connectScrewId_SwapRope);
          break;
        default: break;
      }
      if (play) screw->AddAdditionalPlay(type, std::move(play));
    }
  }
  bool held = false;
  if (screwLevelWindows.IsWired()) {
    held = screwLevelWindows->OpenGameWindow();
  } else {
    PlayScrewBoxEnterAni();
  }
  if (!held) inGameData->SetGameState(EGameState::InGame);
  return true;
}

void ScrewMatchGameManager::GenEmptyHole(bool initShow, const std::function<void(Node&)>& onSetPos) {
  const Ref<Node> node = NewFromLayout(kEmptyHole, inGameData->emptyHoleRoot.Get());
  node->SetActive(initShow);
  if (onSetPos) onSetPos(*node);
  const Ref<HoleItemBase> view = node->GetOrAdd<HoleItemBase>();
  ScrewHoleItemData& hole = inGameData->NewHole();
  hole.Init(view.Get(), EScrewShape::Normal, EScrewHoleBelongType::EmptyHole);
  view->Init(hole);
  inGameData->emptyHoles.push_back(&hole);
  SendScrewEvent(ScrewMatchEventConst::HoleChange);
}

void ScrewMatchGameManager::GenScrewBox(const ScrewBoxData& box) {
  const int holes = static_cast<int>(box.screwBoxHoleDatas.size());
  const int made = static_cast<int>(inGameData->screwBoxes.size());
  const Ref<Node> node = NewFromLayout(kBox, inGameData->screwBoxRoot.Get());
  node->SetLocalPosition(Vec3(-static_cast<float>(made) * inGameData->screwBoxSpace, 0, 0));
  const int color = GetScrewRandomColor(box.colorType);
  const float e = static_cast<float>(holes / 2) * ScrewMatchConst::EmptyHoleSpace;
  const float start = holes % 2 == 1 ? -e : 0.75f - e;
  const Ref<Node> holeRoot = node->Find("Root/kong2/HoleRoot");
  std::vector<ScrewHoleItemData*> records;
  for (int i = 0; i < holes; ++i) {
    const Ref<Node> holeNode = NewFromLayout(kBoxHole, holeRoot ? holeRoot.Get() : node.Get());
    holeNode->SetLocalPosition(Vec3(start + ScrewMatchConst::EmptyHoleSpace * static_cast<float>(i), 0, 0));
    const Ref<HoleItem_ScrewBox> view = holeNode->GetOrAdd<HoleItem_ScrewBox>();
    ScrewHoleItemData& hole = inGameData->NewHole();
    hole.Init(view.Get(), box.screwBoxHoleDatas[i].screwShape, EScrewHoleBelongType::ScrewBoxHole);
    view->Init(hole);
    view->SetHole(color);
    records.push_back(&hole);
  }
  const Ref<ScrewBoxItem> view = node->GetOrAdd<ScrewBoxItem>();
  ScrewBoxItemData& record = inGameData->NewBox();
  record.Init(view.Get(), color, std::move(records));
  view->Init(record);
  inGameData->screwBoxes.push_back(&record);
  SendScrewEvent(ScrewMatchEventConst::HoleChange);
}

void ScrewMatchGameManager::GenPanelAndScrew(const LevelDataNew& level, Node& root) {
  dicShadowLayer.clear();
  dicPanelGos.clear();
  const Ref<Node> layerRoot = Node::Create(ScrewMatchConst::Name_LayerRoot, &root);
  const int screwTrigger = SceneObjectExtension::NameToLayer(ScrewMatchConst::SortingLayer_ScrewTrigger);
  const int hammerTrigger = SceneObjectExtension::NameToLayer(ScrewMatchConst::SortingLayer_HammerTrigger);

  const auto genScrew = [&](const ScrewData& data, Node& parent) {
    const Ref<Node> node = NewFromLayout(kScrew, &parent);
    node->SetName(fmt::format("Screw_{}", FourDigits(data.id)));
    node->SetLayer(BoardLayer(data.layerIndex));
    node->SetPosition(Vec3(data.worldPos.x, data.worldPos.y, 0));
    node->SetLocalPosition(Vec3(node->LocalPosition().x, node->LocalPosition().y, -1));
    if (const Ref<Node> body = node->Find("ScrewBody")) body->SetLayer(screwTrigger);
    const Ref<ScrewItem> view = node->GetOrAdd<ScrewItem>();
    ScrewData shown = data;
    shown.colorType = GetScrewRandomColor(data.colorType);
    auto record = std::make_unique<ScrewItemData>(view.Get(), std::move(shown), EScrewPlaceType::Panel);
    view->Init(*record);
    inGameData->screws[data.id] = std::move(record);
    screwIdsInOrder.push_back(data.id);
  };

  for (const LayerData& layer : level.layerDatas) {
    const int L = layer.layerIndex;
    const Ref<Node> layerNode = Node::Create(fmt::format("Layer_{}", L), layerRoot.Get());
    layerNode->SetLocalPosition(Vec3(0, 0, -static_cast<float>(ScrewMatchConst::ZDisPerLayer * L)));
    const Ref<Node> panelRoot = Node::Create(ScrewMatchConst::Name_PanelRoot, layerNode.Get());
    const Ref<Node> screwRoot = Node::Create(ScrewMatchConst::Name_ScrewRoot, layerNode.Get());
    for (const ScrewData& screw : layer.emptyScrewDatas) genScrew(screw, *screwRoot);
    std::vector<Ref<Node>> panels;
    for (const PanelData& panel : layer.panelDatas) {
      const int board = BoardLayer(panel.layerIndex);
      KeepLayerApart(board);
      const Ref<Node> node = NewFromLayout(kPanel, panelRoot.Get());
      node->SetName(fmt::format("Panel_{}", FourDigits(panel.id)));
      node->SetLayer(board);
      node->SetPosition(Vec3(panel.worldPos.x, panel.worldPos.y, 0));
      node->SetLocalPosition(Vec3(node->LocalPosition().x, node->LocalPosition().y, 0));
      node->SetLocalEulerAngles(Vec3(0, 0, FloorRotation(panel.worldRotZ)));
      if (const Ref<Node> body = node->Find("Body")) body->SetLayer(hammerTrigger);
      std::vector<Ref<Node>> holes;
      for (const ScrewData& screw : panel.screwDatas) {
        const Ref<Node> hole = NewFromLayout(kPanelHole, node.Get());
        hole->SetPosition(Vec3(screw.worldPos.x, screw.worldPos.y, 0));
        hole->SetLocalPosition(Vec3(hole->LocalPosition().x, hole->LocalPosition().y, 0));
        hole->SetLocalRotation(Quat(1, 0, 0, 0));
        holes.push_back(hole);
      }
      PanelData shown = panel;
      shown.colorType = GetPanelRandomColor(panel.colorType);
      const Ref<PanelItem> view = node->GetOrAdd<PanelItem>();
      const bool drawn = view->SetShape(panel);
      // The plain picture and the shadow cover the outline's bounds.
      Vec2 low(kInfinity), high(-kInfinity);
      for (const auto& [key, points] : panel.colliderPoints) {
        for (const SimpleVector2& point : points) {
          low = glm::min(low, Vec2(point.x, point.y));
          high = glm::max(high, Vec2(point.x, point.y));
        }
      }
      if (high.x > low.x && high.y > low.y) {
        if (!drawn) view->SetPlainShape(high - low);
        Resize(*node, "Shadow", high - low);
        const Vec2 center = (low + high) / 2.0f;
        for (const char* part : {"Body/Picture", "Shadow"}) {
          if (const Ref<Node> child = node->Find(part))
            child->SetLocalPosition(child->LocalPosition() + Vec3(center.x, center.y, 0));
        }
      }
      PanelItemData& record = inGameData->NewPanel();
      record.Init(view.Get(), std::move(shown));
      view->Init(record, holes);
      for (size_t i = 0; i < panel.screwDatas.size(); ++i) view->Pin(panel.screwDatas[i].id, *holes[i]);
      inGameData->panels.push_back(&record);
      panels.push_back(node);
      for (const ScrewData& screw : panel.screwDatas) genScrew(screw, *screwRoot);
    }
    dicPanelGos[L] = panels;
    const Ref<Node> shadow = NewFromLayout(kShadow, layerRoot.Get());
    shadow->SetName(fmt::format("ShadowLayer_{}", L));
    shadow->SetLocalPosition(
        Vec3(0, 3 - 0.2f * static_cast<float>(L), -static_cast<float>(ScrewMatchConst::ZDisPerLayer * L) - 10));
    dicShadowLayer[L] = shadow;
  }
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

void ScrewMatchGameManager::OnUpdataShadowLayer(int layer) {
  if (const auto shadow = dicShadowLayer.find(layer); shadow != dicShadowLayer.end() && shadow->second)
    shadow->second->SetActive(false);
}

Ref<Node> ScrewMatchGameManager::GenAdditionalPlayItem(EAddtionalPlayType type, ScrewItem& view,
                                                       AdditionalPlayExtra& extra) {
  const ScrewItemData* screw = view.Data();
  if (!screw) return nullptr;
  const ScrewData& data = screw->GetScrewData();
  const auto exists = [&](int id) { return inGameData->screws.contains(id); };
  Node& body = view.OwnNode().Find("ScrewBody") ? *view.OwnNode().Find("ScrewBody") : view.OwnNode();
  const auto piece = [&](std::string_view name, Node& parent) {
    return NewFromLayout(std::string(kPlays) + std::string(name), &parent);
  };
  switch (type) {
    case EAddtionalPlayType::Rope: {
      if (data.connectScrewId_Rope <= 0) return nullptr;
      // One rope for the pair, made by whichever end comes first.
      const auto shared = screwId2ropeData.find(data.connectScrewId_Rope);
      std::optional<JointedPiece> rope;
      if (shared != screwId2ropeData.end()) {
        rope = shared->second;
      } else if (exists(data.connectScrewId_Rope)) {
        ScrewItem& partner = *inGameData->screws.at(data.connectScrewId_Rope)->HoldScrewItem();
        rope = SceneLoadHelp::Instance().AddRopeToScrew(partner, view);
        if (rope) {
          rope->go->SetParent(gameGoRoot ? gameGoRoot.Get() : gameScreen.Get(), true);
          screwId2ropeData[data.id] = *rope;
        }
      }
      if (!rope) return nullptr;
      extra.startJoint = rope->startJoint;
      extra.endJoint = rope->endJoint;
      return rope->go;
    }
    case EAddtionalPlayType::Ice: return piece("Freeze", body);
    case EAddtionalPlayType::Switch: return piece("Switch", body);
    case EAddtionalPlayType::Bomb: {
      const Ref<Node> bomb = piece("Boom", body);
      // Capped in the screw's colour.
      if (const Ref<Node> cap = bomb->Find("Root/Cap"))
        if (const Ref<SpriteRenderer> sprite = cap->Get<SpriteRenderer>())
          if (SpritePtr picture = ClientUtils::LoadAtlasSprite("SMGamePlay", fmt::format("Bomb_{}", data.colorType)))
            sprite->SetSprite(std::move(picture));
      return bomb;
    }
    case EAddtionalPlayType::ChainLock: {
      const Ref<Node> root = Node::Create("ChainLockRootGo", &view.OwnNode());
      const int n = static_cast<int>(data.connectScrewIdList_Chain.size());
      for (int i = 1; i <= n; ++i) {
        const Ref<Node> ring = piece("ChainLock", *root);
        ring->SetLocalEulerAngles(Vec3(0, 0, static_cast<float>(90 / n * i * 2)));
        extra.pieces.push_back(ring);
      }
      return root;
    }
    case EAddtionalPlayType::Lock: return piece("Lock", body);
    case EAddtionalPlayType::LockKey: {
      // Hung below the head.
      const Ref<Node> key = piece("LockKey", body);
      const Ref<Node> hat = view.OwnNode().Find("ScrewBody/Hat");
      const Ref<SpriteRenderer> sprite = hat ? hat->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
      if (sprite) key->SetLocalPosition(key->LocalPosition() - Vec3(0, sprite->Size().y / 2, 0));
      return key;
    }
    case EAddtionalPlayType::ChainlLink: {
      if (data.connectScrewIdList_Chain.empty() || !exists(data.connectScrewIdList_Chain.front())) return nullptr;
      ScrewItem& locked = *inGameData->screws.at(data.connectScrewIdList_Chain.front())->HoldScrewItem();
      const std::optional<JointedPiece> chain = SceneLoadHelp::Instance().AddChainToScrew(locked, view);
      if (!chain) return nullptr;
      chain->go->SetParent(&view.OwnNode(), true);
      extra.startJoint = chain->startJoint;
      extra.endJoint = chain->endJoint;
      return chain->go;
    }
    case EAddtionalPlayType::SwapRope: {
      const int partner = data.connectScrewId_SwapRope;
      if (partner <= 0) return nullptr;
      if (const auto shared = screwId2SwapRopeData.find(partner); shared != screwId2SwapRopeData.end())
        return shared->second;
      if (!exists(partner)) return nullptr;
      const Ref<Node> rope = piece("SwapRopeItem", view.OwnNode());
      const Vec3 p = view.OwnNode().Position();
      const ScrewItemData& other = *inGameData->screws.at(partner);
      const Vec3 q = other.HoldScrewItem()->OwnNode().Position();
      if (const Ref<SwapRopeItem> links = rope->Get<SwapRopeItem>()) {
        // Links span the gap in the board's plane: the layers' depth between the two is not the rope's length.
        links->SetSpriteCount(static_cast<int>(std::ceil(glm::distance(Vec2(p), Vec2(q)) / kSwapRopeLinkLength)));
        links->SetColor(screw->GetScrewData().GetScrewColor(), other.GetScrewData().GetScrewColor());
      }
      float angle = glm::degrees(std::atan2(p.y - q.y, p.x - q.x));
      if (angle > 90) angle -= 180;
      if (angle < -90) angle += 180;
      rope->SetLocalPosition(-(p - q) / 2.0f);
      rope->SetLocalEulerAngles(Vec3(0, 0, angle));
      rope->SetLocalScale(Vec3(0.32f, 0.32f, 1));
      screwId2SwapRopeData[data.id] = rope;
      return rope;
    }
    default: return nullptr;
  }
}

void ScrewMatchGameManager::PlayScrewSound(int soundId) { AudioManager::Instance().PlaySound(soundId); }

void ScrewMatchGameManager::BombBurst(float seconds) {
  if (inGameData) StartRoutine(Burst(_attempt, seconds));
}

Routine ScrewMatchGameManager::Burst(int attempt, float seconds) {
  co_await Seconds(seconds);
  // The burst belongs to its attempt: a level won, failed or left meanwhile keeps its end.
  if (_attempt != attempt || !inGameData || inGameData->CurGameState() == EGameState::Win ||
      inGameData->CurGameState() == EGameState::Fail)
    co_return;
  GameFail(EGameFailReason::Boom);
}

void ScrewMatchGameManager::FlyKey(Vec3 from, int lockedScrewId, std::function<void()> onLand) {
  if (!inGameData || !inGameData->screws.contains(lockedScrewId)) return;
  const Ref<Node> key = NewFromLayout(std::string(kPlays) + "FlyKey", gameGoRoot ? gameGoRoot.Get() : gameScreen.Get());
  key->SetPosition(from);
  const Vec3 to = inGameData->screws.at(lockedScrewId)->HoldScrewItem()->OwnNode().Position();
  StartRoutine(KeyFlight(_attempt, key, to, lockedScrewId, std::move(onLand)));
}

Routine ScrewMatchGameManager::KeyFlight(int attempt, Ref<Node> key, Vec3 to, int lockedScrewId,
                                         std::function<void()> onLand) {
  // Along a curve that dips below the straight line, easing in, and 5 % short of the lock.
  const Vec3 from = key->Position();
  const Vec3 control((from.x + to.x) / 2, (from.y + to.y) / 2 - ScrewMatchConst::FlyKeyControlPosOffsetY, from.z);
  key->SetLocalEulerAngles(Vec3(0, 0, 150));
  for (float elapsed = 0; elapsed < ScrewMatchConst::FlyKeyDurationTime; elapsed += Time::DeltaTime()) {
    const float eased = elapsed / ScrewMatchConst::FlyKeyDurationTime;
    const float t = eased * eased * 0.95f;
    if (key && !key->IsDoomed()) key->SetPosition(BezierUtils::BezierCurve(from, control, to, t));
    co_await NextFrame();
  }
  if (key && !key->IsDoomed()) key->Destroy();
  if (_attempt != attempt || !inGameData) co_return;
  if (onLand) onLand();
  if (ScrewItemData* locked =
          inGameData->screws.contains(lockedScrewId) ? inGameData->screws.at(lockedScrewId).get() : nullptr)
    if (AdditionalPlayBase* lock = locked->GetAdditionPlay(EAddtionalPlayType::Lock)) lock->UnlockComplete(true);
}

// The turn

void ScrewMatchGameManager::OnScrewTap(ScrewItem& view, bool force) {
  if (!inGameData || inGameData->CurGameState() != EGameState::InGame) return;
  if ((inGameData->HasItemPlayType(EItemPlayType::Broken) || _pressTakenByHammer) && !force) return;
  if (!addCanPlaceScrewBoxAniComplete) return;
  ScrewItemData* screw = view.Data();
  if (!screw || screw->ScrewPlaceType() != EScrewPlaceType::Panel) return;
  if (ScrewMatchGameManagerFactory::Instance().gameType == ScrewMatchGameType::MiniGame)
    HideGuideHand();
  else
    ShowGuideHand(false);
  // A covered screw knocks hard; one held by its obstacles, or by a rope whose other end cannot go yet, softly.
  if (!screw->IsUncovered()) return ClientUtils::Vibrate(HapticTypes::Heavy);
  if (!screw->IsAllAdditionalPlayUnlock({EAddtionalPlayType::Rope, EAddtionalPlayType::SwapRope}))
    return ClientUtils::Vibrate(HapticTypes::Medium);
  // A roped screw goes only while the other end is uncovered and free as well, and both go together when both fit.
  ScrewItemData* partner = nullptr;
  if (const auto* rope = screw->GetAdditionPlay<AdditionalPlay_Rope>(EAddtionalPlayType::Rope)) {
    const auto other = inGameData->screws.find(rope->ConnectId());
    if (other != inGameData->screws.end() && other->second->ScrewPlaceType() == EScrewPlaceType::Panel) {
      partner = other->second.get();
      if (!partner->IsUncovered() || !partner->IsAllAdditionalPlayUnlock()) {
        ClientUtils::Vibrate(HapticTypes::Medium);
        view.Jump();
        return;
      }
    }
  }
  for (const int id : {screw->GetScrewData().id, screw->GetScrewData().connectScrewId_SwapRope}) {
    const auto member = inGameData->screws.find(id);
    if (member == inGameData->screws.end()) continue;
    if (auto* swap = member->second->GetAdditionPlay<AdditionalPlay_SwapRope>(EAddtionalPlayType::SwapRope))
      swap->curScrewId = screw->GetScrewData().id;
  }
  const auto findHole = [&](const ScrewItemData& which) {
    ScrewHoleItemData* found = inGameData->FindCanPlaceScrewHoleInScrewBox(which);
    return found ? found : inGameData->FindCanPlaceScrewHoleInEmptyHole(which);
  };
  ScrewHoleItemData* hole = findHole(*screw);
  if (!hole) return;
  ScrewHoleItemData* partnerHole = nullptr;
  if (partner) {
    hole->tempPlace = true;
    partnerHole = findHole(*partner);
    hole->tempPlace = false;
  }
  std::vector<ScrewItemData*> moving{screw};
  std::vector<ScrewHoleItemData*> holes{hole};
  if (partnerHole) {
    moving.push_back(partner);
    holes.push_back(partnerHole);
  }
  inGameData->beginTimer = true;
  inGameData->CollectScrewNum += static_cast<int>(moving.size());
  ClientUtils::Vibrate(HapticTypes::Medium);
  PlayScrewSound(1661);
  std::vector<ScrewItem*> views;
  std::vector<HoleItemBase*> holeViews;
  for (size_t i = 0; i < moving.size(); ++i) {
    moving[i]->Place(*holes[i]);
    moving[i]->UnlockCompleteAllAdditianalPlay(false);
    for (PanelItemData* panel : inGameData->panels) panel->HoldPanelItem()->Unpin(moving[i]->GetScrewData().id);
    views.push_back(moving[i]->HoldScrewItem());
    holeViews.push_back(holes[i]->HoldScrewHoldItem());
    ScrewItemData* other = moving.size() == 1 ? partner : nullptr;
    views.back()->onArrived = [this, landed = moving[i], other] { OnScrewArrived(*landed, other); };
  }
  HandleAllAdditionalPlay();
  ChangeAdditionalPlay(*screw);
  ScrewMoveToScrewHole(views, holeViews, [holeViews] {
    for (HoleItemBase* hole : holeViews) hole->SetDefaultShow();
  });
  if (GetCurLevel() == 1)
    GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel1Firstmove,
                                            std::to_string(GetCurLevel()));
}

void ScrewMatchGameManager::ShowGuideHand(bool isShow) {
  if (GetCurLevel() != 1 || !inGameData) return;
  ScrewItem* target = nullptr;
  for (const int id : screwIdsInOrder) {
    const auto screw = inGameData->screws.find(id);
    if (screw != inGameData->screws.end() && screw->second->ScrewPlaceType() == EScrewPlaceType::Panel &&
        screw->second->HoldScrewItem()) {
      target = screw->second->HoldScrewItem();
      break;
    }
  }
  if (!target) return;
  if (!handGo || handGo->IsDoomed()) handGo = NewFromLayout(kGuideHand, &OwnNode());
  if (!handGo) return;
  handGo->SetParent(&target->OwnNode(), false);
  handGo->SetLocalPosition(kGuideHandAt);
  handGo->SetActive(isShow);
}

void ScrewMatchGameManager::OnCheckShowHand(const Game::EventData& data) { isCheckHandShow = data.Boolean; }

Vec2 ScrewMatchGameManager::OnGetScrewPos() const {
  constexpr float kReferenceWidth = 768;
  constexpr float kReferenceHeight = 1366;
  // The level's camera shows the board; the scene's main camera is the interface's.
  const Camera* camera = inGameData ? inGameData->GameCamera() : nullptr;
  if (!camera) return Vec2(0);
  for (const int id : screwIdsInOrder) {
    const auto screw = inGameData->screws.find(id);
    if (screw == inGameData->screws.end() || screw->second->ScrewPlaceType() != EScrewPlaceType::Panel ||
        !screw->second->HoldScrewItem())
      continue;
    const Vec3 at = camera->WorldToScreenPoint(screw->second->HoldScrewItem()->OwnNode().Position());
    const int w = Screen::Width();
    const int h = Screen::Height();
    return Vec2((at.x - static_cast<float>(w - w / 2)) / static_cast<float>(w) * kReferenceWidth,
                (at.y - static_cast<float>(h - h / 2)) / static_cast<float>(h) * kReferenceHeight);
  }
  return Vec2(0);
}

Routine ScrewMatchGameManager::OnOpenPanelSimulated(bool isOpen, float seconds) {
  const int attempt = _attempt;
  co_await Seconds(seconds);
  if (_attempt != attempt) co_return;
  for (const auto& [layer, panels] : dicPanelGos)
    for (const Ref<Node>& panel : panels)
      if (panel && !panel->IsDoomed())
        if (const Ref<Rigidbody2D> body = panel->Get<Rigidbody2D>()) body->SetSimulated(isOpen);
}

void ScrewMatchGameManager::ChangeAdditionalPlay(ScrewItemData& tapped) {
  for (auto& [id, screw] : inGameData->screws) {
    auto* swap = screw->GetAdditionPlay<AdditionalPlay_SwapRope>(EAddtionalPlayType::SwapRope);
    if (!swap || !swap->HasGo()) continue;
    if (tapped.GetScrewData().id == swap->ConnectId() || &tapped == screw.get()) continue;
    swap->ChangeAdditionalPlay();
  }
}

// Its flight over, a screw lets go of all it held, and of the rope to a screw left behind.
void ScrewMatchGameManager::OnScrewArrived(ScrewItemData& screw, ScrewItemData* partner) {
  if (partner) {
    // Only the rope: the screw left behind keeps its bomb's fuse and its key, which ending all it holds would defuse
    // and send to their lock while it stays on the board.
    if (AdditionalPlayBase* rope = partner->GetAdditionPlay(EAddtionalPlayType::Rope)) rope->UnlockComplete(true);
    partner->RemoveAdditionPlay(EAddtionalPlayType::Rope);
  }
  screw.UnlockCompleteAllAdditianalPlay(true);
  screw.ClearAdditionalPlayList();
}

void ScrewMatchGameManager::HandleAllAdditionalPlay() {
  if (!inGameData) return;
  for (auto& [id, screw] : inGameData->screws) screw->HandleAllAdditonalPlay();
}

void ScrewMatchGameManager::ScrewMoveToScrewHole(const std::vector<ScrewItem*>& screws,
                                                 const std::vector<HoleItemBase*>& holes,
                                                 std::function<void()> onComplete) {
  if (screws.size() != holes.size()) {
    DebugUtil::LogError("螺丝移动失败，螺丝列表和螺丝孔列表数量不一致");
    return;
  }
  if (screws.empty()) return;
  auto arrived = std::make_shared<size_t>(0);
  const int attempt = _attempt;
  for (size_t i = 0; i < screws.size(); ++i) {
    screws[i]->StartMove(*holes[i], [this, arrived, total = screws.size(), onComplete, attempt] {
      if (++*arrived != total || _attempt != attempt) return;
      if (onComplete) onComplete();
      HandleScrewBox();
    });
  }
}

void ScrewMatchGameManager::ScrewBoxMoveToTargetPos(const std::vector<ScrewBoxItem*>& boxes,
                                                    const std::vector<Vec3>& targets,
                                                    std::function<void()> onComplete) {
  if (boxes.size() != targets.size()) {
    DebugUtil::LogError("螺丝箱移动失败，螺丝箱列表和目标位置列表数量不一致");
    return;
  }
  if (boxes.empty()) return;
  const std::vector<int>& active = inGameData->curCanPlaceScrewBoxIndexList;
  auto arrived = std::make_shared<size_t>(0);
  const int attempt = _attempt;
  for (size_t p = 0; p < boxes.size(); ++p) {
    boxes[p]->Data()->MoveAniComplete = false;
    const bool inActive = std::ranges::find(active, static_cast<int>(p)) != active.end();
    const bool first = !active.empty() && active.front() == static_cast<int>(p);
    boxes[p]->StartMove(targets[p], inActive, first, [this, arrived, total = boxes.size(), onComplete, attempt] {
      if (++*arrived != total || _attempt != attempt) return;
      if (onComplete) onComplete();
      addCanPlaceScrewBoxAniComplete = true;
      HandleScrewBox();
    });
  }
}

bool ScrewMatchGameManager::CheckWin() const {
  const auto& active = inGameData->curCanPlaceScrewBoxIndexList;
  return !active.empty() && active.front() > static_cast<int>(inGameData->screwBoxes.size()) - 1;
}

void ScrewMatchGameManager::HandleScrewBox() {
  if (!inGameData) return;
  // A failed level waits for its revive, which runs this again; it is neither won nor failed meanwhile.
  if (inGameData->CurGameState() == EGameState::Fail) return;
  if (CheckWin()) {
    SendScrewEvent(ScrewMatchEventConst::GameWin);
    return;
  }
  if (CheckAndHandleFail(
          {EGameFailReason::EmptyHoleIsFull, EGameFailReason::AllFreeze, EGameFailReason::AllLockSwitch}))
    return;
  const std::vector<int> movable = inGameData->FindCanMoveScrewBoxIndexList();
  if (movable.empty()) {
    std::vector<ScrewItem*> screws;
    std::vector<HoleItemBase*> holes;
    for (ScrewHoleItemData* buffer : inGameData->emptyHoles) {
      ScrewItemData* screw = buffer->CurPlaceScrew();
      if (!screw || screw->movingToScrewHoleType != EScrewHoleBelongType::None) continue;
      ScrewHoleItemData* target = inGameData->FindCanPlaceScrewHoleInScrewBox(*screw);
      if (!target) continue;
      screw->Place(*target);
      screws.push_back(screw->HoldScrewItem());
      holes.push_back(target->HoldScrewHoldItem());
      buffer->SetPlaceScrew(nullptr);
    }
    if (screws.empty()) return;
    ScrewMoveToScrewHole(screws, holes, [holes] {
      for (HoleItemBase* hole : holes) hole->SetDefaultShow();
    });
    return;
  }
  const bool twoBoxes = inGameData->HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox);
  if (twoBoxes && std::ranges::any_of(inGameData->screws, [](const auto& entry) {
        return entry.second->movingToScrewHoleType == EScrewHoleBelongType::ScrewBoxHole;
      }))
    return;
  const int last = movable.back();
  const int front = inGameData->curCanPlaceScrewBoxIndexList.front();
  const float space = inGameData->ScrewBoxSpace();
  std::vector<ScrewBoxItem*> boxes;
  std::vector<Vec3> targets;
  const int count = static_cast<int>(inGameData->screwBoxes.size());
  if (twoBoxes && last == front) addCanPlaceScrewBoxAniComplete = false;
  for (int i = 0; i < count; ++i) {
    float d = 0;
    if (twoBoxes && last == front) {
      d = i == last ? 2 * space : i == last + 1 ? ScrewMatchConst::ScrewBoxCenterOffset : i <= last ? 2 * space : space;
    } else if (twoBoxes) {
      d = 2 * space;
    } else {
      d = i <= last ? 2 * space : space;
    }
    ScrewBoxItem* box = inGameData->screwBoxes[i]->HoldScrewBoxItem();
    boxes.push_back(box);
    targets.push_back(box->OwnNode().Position() + Vec3(d, 0, 0));
  }
  ScrewBoxMoveToTargetPos(boxes, targets, [this, last] {
    inGameData->ChangeItemPlayType(EItemPlayType::AddCanPlaceScrewBox, false);
    SendScrewEvent(ScrewMatchEventConst::GroupScrewBoxMoveComplete);
    inGameData->curCanPlaceScrewBoxIndexList = {last + 1};
    inGameData->emptyHoleScrewCountWhenfinishScrewBox.push_back(inGameData->FindEmptyHoleScrewCount());
    // The first levels report their first box that leaves, for the newcomer's funnel.
    if (GetCurLevel() == 1) GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel1Remove);
    if (GetCurLevel() == 2) GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel2Remove1);
  });
}

bool ScrewMatchGameManager::IsTopScrew(ScrewItemData& screw) {
  return screw.ScrewPlaceType() == EScrewPlaceType::Panel &&
         screw.FindTheTopSceneObject().Get() == &screw.HoldScrewItem()->OwnNode();
}

bool ScrewMatchGameManager::IsFreeScrew(const ScrewItemData& screw) const { return screw.IsAllAdditionalPlayUnlock(); }

bool ScrewMatchGameManager::EmptyHoleIsFull() const {
  return std::ranges::all_of(inGameData->emptyHoles, [&](const ScrewHoleItemData* hole) {
    const ScrewItemData* screw = hole->CurPlaceScrew();
    return screw && screw->movingToScrewHoleType == EScrewHoleBelongType::None &&
           !inGameData->FindCanPlaceScrewHoleInScrewBox(*screw);
  });
}

bool ScrewMatchGameManager::AllFreeze() {
  bool anyTopFree = false;
  bool topIce = false;
  bool allIced = true;
  int onPanel = 0;
  for (auto& [id, screw] : inGameData->screws) {
    if (screw->ScrewPlaceType() != EScrewPlaceType::Panel) continue;
    ++onPanel;
    const AdditionalPlayBase* ice = screw->GetAdditionPlay(EAddtionalPlayType::Ice);
    if (!ice || ice->IsUnlock()) allIced = false;
    if (!IsTopScrew(*screw)) continue;
    if (IsFreeScrew(*screw)) anyTopFree = true;
    if (screw->GetAdditionPlay(EAddtionalPlayType::Ice)) topIce = true;
  }
  return !anyTopFree && (topIce || (allIced && onPanel > 0));
}

bool ScrewMatchGameManager::AllLockSwitch() {
  bool anyTopFree = false;
  bool topSwitch = false;
  for (auto& [id, screw] : inGameData->screws) {
    if (!IsTopScrew(*screw)) continue;
    if (IsFreeScrew(*screw)) anyTopFree = true;
    if (screw->GetAdditionPlay(EAddtionalPlayType::Switch)) topSwitch = true;
  }
  return !anyTopFree && topSwitch;
}

bool ScrewMatchGameManager::CheckAndHandleFail(const std::vector<EGameFailReason>& reasons) {
  if (inGameData->CurGameState() == EGameState::Fail) return true;
  for (const EGameFailReason reason : reasons) {
    if (inGameData->HasMovingScrewBox() || inGameData->HasMovingScrew() ||
        !inGameData->FindCanMoveScrewBoxIndexList().empty())
      continue;
    bool holds = false;
    switch (reason) {
      case EGameFailReason::EmptyHoleIsFull: holds = EmptyHoleIsFull(); break;
      case EGameFailReason::AllFreeze: holds = AllFreeze(); break;
      case EGameFailReason::AllLockSwitch: holds = AllLockSwitch(); break;
      default: break;
    }
    if (holds) {
      GameFail(reason);
      return true;
    }
  }
  return false;
}

void ScrewMatchGameManager::GameFail(EGameFailReason reason) {
  if (!inGameData) return;
  inGameData->SetGameState(EGameState::Fail);
  SendScrewEvent(ScrewMatchEventConst::GameFail, static_cast<int>(reason));
}

void ScrewMatchGameManager::RemovePanelObj(PanelItemData* panel) {
  if (!panel || !inGameData) return;
  std::erase(inGameData->panels, panel);
  const int L = panel->GetPanelData().layerIndex;
  const std::string name = panel->HoldPanelItem() ? panel->HoldPanelItem()->OwnNode().Name() : "";
  const auto list = dicPanelGos.find(L);
  if (L < 0 || name.empty() || list == dicPanelGos.end()) return;
  auto& gos = list->second;
  for (auto at = gos.begin(); at != gos.end(); ++at) {
    if (!*at || (*at)->IsDoomed()) break;
    if ((*at)->Name() == name) {
      gos.erase(at);
      break;
    }
  }
  if (gos.empty()) {
    dicPanelGos.erase(list);
    OnUpdataShadowLayer(L);
  }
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
  // A won level of a running duel battle goes through the duel's windows, which hand over to the victory later.
  if (isDuelBattle && isDuelBattle()) {
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM);
    return;
  }
  DisposeGameWin();
}

// The win is counted already: the activities read the next level's number.
void ScrewMatchGameManager::DisposeGameWin() {
  Game::EventDispatcher& level = Game::EventManager::Instance().M3GameDispatcher();
  level.DispatchEvent(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  if (screwLevelWindows.IsWired()) {
    screwLevelWindows->OpenVictory();
  } else {
    StartRoutine(LeaveEndedLevel(_attempt, EGameBackToHomeType::FromVictory));
  }
  level.DispatchEvent(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM);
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
  }
}

// A press that meets a panel before any screw, and a screw under it, knocks hard: that screw is covered. A screw met
// first answers the press itself.
void ScrewMatchGameManager::FeelForCoveredScrew(Vec2 screenPoint) {
  if (!inGameData || !inGameData->GameCamera()) return;
  const Vec3 world = CTUtils::Screen2World(Vec3(screenPoint.x, screenPoint.y, 0), inGameData->GameCamera());
  const uint32_t mask = SceneObjectExtension::LayerMask(
      {ScrewMatchConst::SortingLayer_HammerTrigger, ScrewMatchConst::SortingLayer_ScrewTrigger});
  std::vector<Ref<Collider2D>> hits = Physics2D::OverlapPointAll(Vec2(world.x, world.y), mask);
  // Nearest the viewer first.
  std::ranges::stable_sort(hits, {}, [](const Ref<Collider2D>& hit) { return hit->OwnNode().Position().z; });
  bool panelFirst = false;
  for (const Ref<Collider2D>& hit : hits) {
    const Ref<Node> piece = hit->OwnNode().Parent();
    if (!piece) continue;
    if (piece->Get<ScrewItem>()) {
      if (panelFirst) ClientUtils::Vibrate(HapticTypes::Heavy);
      return;
    }
    if (piece->Get<PanelItem>()) panelFirst = true;
  }
}

// Revives and boosters

void ScrewMatchGameManager::TakeFirstReviveStatistics() {
  if (!inGameData->isFirstRevive) return;
  inGameData->finishScrewCount_FirstRevive = inGameData->FindFinishScrewCount();
  const auto& active = inGameData->curCanPlaceScrewBoxIndexList;
  inGameData->finishScrewBoxCount_FirstRevive = active.empty() ? 0 : active.front();
  inGameData->finishPanelCount_FirstRevive = inGameData->originPanelCount - static_cast<int>(inGameData->panels.size());
  inGameData->isFirstRevive = false;
}

bool ScrewMatchGameManager::AnyTopScrew(const std::function<bool(ScrewItemData&)>& test) {
  for (auto& [id, screw] : inGameData->screws)
    if (IsTopScrew(*screw) && test(*screw)) return true;
  return false;
}

void ScrewMatchGameManager::StripAdditionalPlay(EAddtionalPlayType type) {
  for (auto& [id, screw] : inGameData->screws) {
    if (!IsTopScrew(*screw)) continue;
    if (AdditionalPlayBase* play = screw->GetAdditionPlay(type)) {
      play->UnlockComplete(true);
      screw->RemoveAdditionPlay(type);
    }
  }
}

void ScrewMatchGameManager::Revive(EGameFailReason reason) {
  if (!inGameData) return;
  inGameData->SetGameState(EGameState::InGame);
  TakeFirstReviveStatistics();
  inGameData->AddReviveCount(reason);
  switch (reason) {
    case EGameFailReason::EmptyHoleIsFull: AddEmptyHole(kReviveHoles, false); break;
    case EGameFailReason::TimeOut: inGameData->remainTime += kReviveSeconds; break;
    case EGameFailReason::Boom: StripAdditionalPlay(EAddtionalPlayType::Bomb); break;
    case EGameFailReason::AllFreeze: StripAdditionalPlay(EAddtionalPlayType::Ice); break;
    case EGameFailReason::AllLockSwitch: StripAdditionalPlay(EAddtionalPlayType::Switch); break;
    default: break;
  }
  OnGameOverSetNum();
  HandleScrewBox();
}

void ScrewMatchGameManager::FreeRevive(EGameFailReason reason) {
  if (!inGameData) return;
  const bool bufferStuck = !inGameData->emptyHoles.empty() &&
                           std::ranges::all_of(inGameData->emptyHoles, [&](const ScrewHoleItemData* hole) {
                             const ScrewItemData* screw = hole->CurPlaceScrew();
                             return screw && screw->movingToScrewHoleType == EScrewHoleBelongType::None &&
                                    !inGameData->FindCanPlaceScrewHoleInScrewBox(*screw);
                           });
  if (bufferStuck) AddEmptyHole(kReviveHoles, false);
  const auto has = [](EAddtionalPlayType type) {
    return [type](ScrewItemData& screw) { return screw.GetAdditionPlay(type) != nullptr; };
  };
  const bool anyFree = AnyTopScrew([this](ScrewItemData& screw) { return IsFreeScrew(screw); });
  if (!anyFree && AnyTopScrew(has(EAddtionalPlayType::Ice))) StripAdditionalPlay(EAddtionalPlayType::Ice);
  if (!AnyTopScrew([this](ScrewItemData& screw) { return IsFreeScrew(screw); }) &&
      AnyTopScrew(has(EAddtionalPlayType::Switch)))
    StripAdditionalPlay(EAddtionalPlayType::Switch);
  if (AnyTopScrew([](ScrewItemData& screw) {
        const auto* bomb = screw.GetAdditionPlay<AdditionalPlay_Boom>(EAddtionalPlayType::Bomb);
        return bomb && bomb->Step() < 1;
      }))
    StripAdditionalPlay(EAddtionalPlayType::Bomb);
  if (inGameData->remainTime <= 0) inGameData->remainTime += kReviveSeconds;
  TakeFirstReviveStatistics();
  inGameData->AddReviveCount(reason);
  inGameData->SetGameState(EGameState::InGame);
  OnGameOverSetNum();
  // The box flow was held while the level was failed: screws that landed meanwhile go on to their boxes now.
  HandleScrewBox();
}

void ScrewMatchGameManager::AddEmptyHole(int count, bool isUseItem) {
  if (!inGameData) return;
  if (isUseItem) {
    inGameData->AddUseItemCount(ScrewBooster::kAddEmptyHole);
    inGameData->SetItemEnable(ScrewBooster::kAddEmptyHole, false);
    ClientUtils::Vibrate(HapticTypes::Medium);
    PlayScrewSound(1668);
  }
  for (int i = 0; i < count; ++i) {
    Node* made = nullptr;
    GenEmptyHole(!isUseItem, [&](Node& hole) {
      // From an odd count the row grows by turns to the right and to the left.
      const int n = static_cast<int>(inGameData->emptyHoles.size());
      const int odd = n % 2;
      const float side = odd == 1 ? 1.0f : -1.0f;
      hole.SetLocalPosition(Vec3(side * static_cast<float>(n / 2 + odd) * ScrewMatchConst::EmptyHoleSpace, 0, 0));
      made = &hole;
    });
    if (!isUseItem || !made) continue;
    const bool right = made->LocalPosition().x > 0;
    const Ref<Node> drill = NewFromLayout(kDrill, gameGoRoot ? gameGoRoot.Get() : gameScreen.Get());
    drill->SetPosition(made->Position());
    drill->SetLocalScale(Vec3(right ? 2.0f : -2.0f, 2, 2));
    if (!right)
      if (const Ref<Node> screw = drill->Find("ElectricDrill/screw"))
        screw->SetLocalScale(Vec3(-screw->LocalScale().x, screw->LocalScale().y, screw->LocalScale().z));
    const Ref<Animator> animator = drill->GetInChildren<Animator>();
    const float shownAt = AnimatorUtils::GetAnimationClipEventTime(animator.Get(), 0);
    const float endsAt = AnimatorUtils::GetAnimationClipLength(animator.Get(), 0);
    Framework::Timer* timers = GameGlobal::Timer();
    const Ref<Node> hole(made);
    const int attempt = _attempt;
    const auto show = [hole] {
      if (hole && !hole->IsDoomed()) hole->SetActive(true);
    };
    const auto end = [this, drill, attempt] {
      if (drill && !drill->IsDoomed()) drill->Destroy();
      if (_attempt == attempt && inGameData) inGameData->SetItemEnable(ScrewBooster::kAddEmptyHole, true);
    };
    if (!timers) {
      show();
      end();
      continue;
    }
    timers->Register(shownAt, {.ignoreTimeScale = true, .onComplete = show});
    timers->Register(endsAt, {.ignoreTimeScale = true, .onComplete = end});
  }
}

void ScrewMatchGameManager::AddCanPlaceScrewBox() {
  if (!inGameData || inGameData->curCanPlaceScrewBoxIndexList.empty()) return;
  const int a = inGameData->curCanPlaceScrewBoxIndexList.front();
  if (a + 1 >= static_cast<int>(inGameData->screwBoxes.size())) return;
  PlayScrewSound(1669);
  addCanPlaceScrewBoxAniComplete = false;
  inGameData->ChangeItemPlayType(EItemPlayType::AddCanPlaceScrewBox, true);
  inGameData->AddUseItemCount(ScrewBooster::kAddCanPlaceScrewBox);
  const Vec3 root = inGameData->screwBoxRoot ? inGameData->screwBoxRoot->Position() : Vec3(0);
  const Vec3 offset(ScrewMatchConst::ScrewBoxCenterOffset, 0, 0);
  ScrewBoxMoveToTargetPos(
      {inGameData->screwBoxes[a]->HoldScrewBoxItem(), inGameData->screwBoxes[a + 1]->HoldScrewBoxItem()},
      {root + offset, root - offset}, [this, a] { inGameData->curCanPlaceScrewBoxIndexList = {a, a + 1}; });
}

void ScrewMatchGameManager::HammerPress(Vec2 screenPoint) {
  if (!inGameData || !inGameData->GameCamera()) return;
  const Vec3 world = CTUtils::Screen2World(Vec3(screenPoint.x, screenPoint.y, 0), inGameData->GameCamera());
  const uint32_t mask = SceneObjectExtension::LayerMask(
      {ScrewMatchConst::SortingLayer_HammerTrigger, ScrewMatchConst::SortingLayer_ScrewTrigger});
  ScrewItem* screw = nullptr;
  for (const Ref<Collider2D>& hit : Physics2D::OverlapPointAll(Vec2(world.x, world.y), mask)) {
    const Ref<Node> piece = hit->OwnNode().Parent();
    if (!piece) continue;
    if (const Ref<PanelItem> panel = piece->Get<PanelItem>(); panel && panel->Data()) {
      BreakPanel(*panel, world);
      return;
    }
    if (const Ref<ScrewItem> found = piece->Get<ScrewItem>(); found && !screw) screw = found.Get();
  }
  // Anything but a panel puts the hammer down unspent.
  inGameData->ChangeItemPlayType(EItemPlayType::Broken, false);
  if (screw) screw->OnClick(true);
}

void ScrewMatchGameManager::BreakPanel(PanelItem& view, Vec3 clickPoint) {
  PanelItemData* panel = view.Data();
  ClientUtils::ConsumeResource(ResourceId::Hammer, 1, {}, {}, true,
                               ItemChangeReasonArgs(ItemChangeReason::SmitemChangeReasonLevelBoostUse, "602"));
  inGameData->AddUseItemCount(ScrewBooster::kHammer);
  inGameData->ChangeItemPlayType(EItemPlayType::Broken, false);
  view.SetGravity(false);
  const Ref<Node> fist = NewFromLayout(kFist, inGameData->Root() ? inGameData->Root().Get() : gameScreen.Get());
  // The struck point lies on the camera's own plane: the fist stands just in front of it.
  fist->SetPosition(clickPoint + Vec3(0, 0, 1));
  PlayScrewSound(1667);
  const Ref<Animator> animator = fist->GetInChildren<Animator>();
  const float impactAt = AnimatorUtils::GetAnimationClipEventTime(animator.Get(), 0);
  const float endsAt = std::max(impactAt, AnimatorUtils::GetAnimationClipLength(animator.Get(), 0));
  const Ref<Node> node(&view.OwnNode());
  const int attempt = _attempt;
  const auto impact = [this, panel, node, clickPoint, attempt] {
    if (_attempt != attempt || !inGameData) return;
    ClientUtils::Vibrate(HapticTypes::Heavy);
    if (node && !node->IsDoomed()) ShowBreak(*node, *panel, clickPoint);
    panel->SetColliderActive(false);
  };
  const auto end = [this, panel, node, fist, attempt] {
    if (fist && !fist->IsDoomed()) fist->Destroy();
    if (_attempt != attempt || !inGameData) return;
    RemovePanelObj(panel);
    if (node && !node->IsDoomed()) node->Destroy();
    HandleScrewBox();
  };
  Framework::Timer* timers = GameGlobal::Timer();
  if (!timers) {
    impact();
    end();
    return;
  }
  timers->Register(impactAt, {.onComplete = impact});
  timers->Register(endsAt, {.onComplete = end});
}

// The panel's body cracks from the point struck, and chips of its colour fly from there.
void ScrewMatchGameManager::ShowBreak(Node& panelNode, const PanelItemData& panel, Vec3 clickPoint) {
  const PanelItem* view = panel.HoldPanelItem();
  const Color color = view ? view->Colors().panel : PanelColorsOf(panel.GetPanelData().colorType).panel;
  const Ref<Node> picture = panelNode.Find("Body/Picture");
  const Ref<SpriteRenderer> body = picture ? picture->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (body) {
    const Vec3 p = picture->InverseTransformPoint(clickPoint);
    const Vec2 half = glm::max(body->Size() * 0.5f, Vec2(0.01f));
    const MaterialPtr& material = body->OwnMaterial();
    material->SetFloat("_ShowBreakTex", 1);
    material->SetVector("_ClickPos", Vec4(p.x / half.x * 0.5f + 0.5f, p.y / half.y * 0.5f + 0.5f, 0, 0));
    const Vec2 pixels = body->GetSprite() ? body->GetSprite()->size : Vec2(512);
    material->SetFloat("_BreakScale", std::max(512 / std::max({pixels.x, pixels.y, 1.0f}), 1.0f));
  }
  const Ref<Node> effect = ClientUtils::PlayEffect(kBreakEffect, clickPoint, 1);
  if (!effect) return;
  if (Camera* camera = inGameData->GameCamera()) ClientUtils::SetPositionZ(*effect, camera->OwnNode().Position().z + 1);
  ClientUtils::SetSortingLayer(*effect, "Top", true);
  ClientUtils::SetOrderInLayer(*effect, 11111, true, true);
  if (const Ref<Node> chips = effect->Find("suipian"))
    if (const Ref<ParticleSystem> particles = chips->Get<ParticleSystem>()) particles->main.startColor = color;
}

bool ScrewMatchGameManager::IsItemUnlock(int resourceId) const {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const RowPtr<TableItemConfig> row = configs ? configs->GetConfig<TableItemConfig>(resourceId, false) : nullptr;
  return row && GetCurLevel() >= row->UnlockLevelId;
}

int ScrewMatchGameManager::GetEmptyHoleNum() const {
  if (!inGameData) return 0;
  return static_cast<int>(std::ranges::count_if(
      inGameData->emptyHoles, [](const ScrewHoleItemData* hole) { return hole->CurPlaceScrew() == nullptr; }));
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
