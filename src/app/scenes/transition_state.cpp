#include "app/backhome/back_home_control.h"
#include "app/backhome/ports.h"
#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/home_states.h"
#include "app/scenes/level_states.h"
#include "app/scenes/tile_windows.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/scene/scene.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/services/scene_blur_manager.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "network/api_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "services/device/back_button.h"
#include "services/scene/camera_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kAfterAsmrPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_ASMR_WIN_NEXTLEVEL";
constexpr auto kScrewQuitPlacement = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_QUIT_BACKTO_MAIN";
constexpr auto kScrewWinPlacement = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN";

// The remote config is loaded again and asked for at most twice an hour, on the way to a lobby.
bool ConfigHubDue() {
  constexpr uint64_t kRefreshMilliseconds = 30 * 60 * 1000;
  const StorageHome* home = StorageManager::FindStorage<StorageHome>();
  if (!home) return false;
  // Unsigned, so that a time in the future counts as long past.
  const uint64_t now = APIManager::Instance().GetServerTime();
  const uint64_t last = home->LastInitConfigHubTime();
  return last == 0 || now - last >= kRefreshMilliseconds;
}

bool CameFrom(StatusType state) { return SceneFsm::Instance().GetPrevSSceneType() == state; }

void TryPlayInterstitial(const std::string& placement) {
  AdSubSystem& ads = AdSubSystem::Instance();
  if (ads.CanPlayInterstitial(placement)) ads.PlayInterstital(placement, {});
}

void HideRoom() {
  CameraManager::MainCamera()->SetActive(false);
  homeRoom->Hide();
}

void HideLobby() {
  lobby->HideUI();
  lobby->HideDecoration();
}

void PrepareTileLevel(const Args&) {
  HideLobby();
  for (const DungeonDescription& dungeon : kDungeons) (**dungeon.scene).CloseMapAndTip();
  LevelGroupSystem::Instance().TapPlay();
  UIManager::Instance().OpenWindow(TileWindows::kMain);
  SceneBlurManager::Instance().CreateBlurSprite();
  M3GameManager::CreateGameScreen(Scene::Find("GameRoot"));
  GuideSubSystem::Instance().FinishCurrent();
}

void PrepareScrewLevel(const Args&) {
  HideLobby();
  GuideSubSystem::Instance().FinishCurrent();
  SceneBlurManager::Instance().CreateBlurSprite();
  ModeOf(GameMode::Screw).Enter();
}

void PrepareTripleMatchLevel(const Args&) {
  HideLobby();
  SceneBlurManager::Instance().CreateBlurSprite();
}

void PrepareAsmrLevel(const Args&) { HideLobby(); }

void ShowLobby(LobbyView view) {
  UIRoot::Instance().RemoveTouchBlock();
  CameraManager::MainCamera()->SetActive(true);
  lobby->ShowUI(/*isAnim=*/true, /*isImmediately=*/true);
  lobby->SwitchUI(view, true);
  homeRoom->Show();
  UIManager::Instance().CloseWindow(TileWindows::kMain, /*destroy=*/false);
  UserGroupManager::Instance().UpdateSubUserGroup();
  SceneFsmTransition::InitConfigHub();
}

// The bars show what they held before the level, so that the winnings can fly in.
void PrepareForWinnings(const WinTable& won) {
  const int roomId = homeRoom->GetCanEnterLastRoom();
  if (roomId != homeRoom->CurRoomId()) homeRoom->EnterRoom(roomId, [] { lobby->UpdateDecorationBubble(); });

  for (const ResData& res : won.Values()) {
    const bool golden = res.id == ResourceId::GoldTile;
    const int held = golden ? goldenTiles->GoldNum() : UserData::Instance().GetRes(res.id, res.extra);
    lobby->InitMoney(res.id, std::max(held - res.count, 0));
  }
  if (!GuideSubSystem::Instance().isFinished(GuideTrigger::Deco1)) lobby->SwitchUI(LobbyView::Room, true);
}

void PrepareTileLobby(const Args&) {
  if (CameFrom(StatusType::Asmr)) TryPlayInterstitial(kAfterAsmrPlacement);
  ActivityManager::Instance().UpdateActivityState();
  ShowLobby(LobbyView::Home);
  Destroy(M3GameManager::gameScreen);
  PrepareForWinnings(UserData::Instance().GetWinResData());
}

void PrepareTripleMatchLobby(const Args&) {
  ActivityManager::Instance().UpdateActivityState();
  ShowLobby(LobbyView::TMHome);
  lobby->UpdateBubbles();
  // The level left stood on the screen until now: the lobby takes its place whole, its interface with its island.
  Rendering::EndScreenHold();
}

void PrepareScrewLobby(const Args& param) {
  if (CameFrom(StatusType::SMGame)) {
    const auto exit = param.GetOr(0, EGameBackToHomeType::None);
    if (exit == EGameBackToHomeType::FromSetting) TryPlayInterstitial(kScrewQuitPlacement);
    if (exit == EGameBackToHomeType::FromVictory) TryPlayInterstitial(kScrewWinPlacement);
  }
  if (CameFrom(StatusType::Asmr)) TryPlayInterstitial(kAfterAsmrPlacement);
  // A level left for the home leaves its board on the screen through the passage: the home takes its place in the
  // same frame.
  ModeOf(GameMode::Screw).Leave();
  ShowLobby(LobbyView::SMHome);
  PrepareForWinnings(UserData::Instance().GetWinResDataForSM());
}

using Preparation = void (*)(const Args&);

Preparation PreparationFor(StatusType target) {
  switch (target) {
    case StatusType::Game: return &PrepareTileLevel;
    case StatusType::SMGame: return &PrepareScrewLevel;
    case StatusType::TM: return &PrepareTripleMatchLevel;
    case StatusType::Asmr: return &PrepareAsmrLevel;
    case StatusType::BackHome: return &PrepareTileLobby;
    case StatusType::BackHomeFromTM: return &PrepareTripleMatchLobby;
    case StatusType::BackHomeFromSM: return &PrepareScrewLobby;
    default: return nullptr;
  }
}

// Turns taps off for as long as it lives, unless they are off already.
class TapsHeld {
 public:
  explicit TapsHeld(bool hold) : _held(hold && UIRoot::HasInstance() && UIRoot::Instance().EnableEventSystem()) {
    if (_held) UIRoot::Instance().SetEnableEventSystem(false);
  }
  ~TapsHeld() {
    if (_held && UIRoot::HasInstance()) UIRoot::Instance().SetEnableEventSystem(true);
  }
  TapsHeld(const TapsHeld&) = delete;
  TapsHeld& operator=(const TapsHeld&) = delete;

 private:
  const bool _held;
};

Routine Pass(StatusType target, Args param) {
  constexpr float kAsmrCurtainSeconds = 0.9f;
  constexpr float kPassageSeconds = 0.1f;
  // A screw level's pictures that are not in hand by then are read as the level is built.
  constexpr int kMostScrewFrames = 60;

  Framework::Device::Instance().RemoveBackButtonCallback(&BackHomeControl::BackButtonQuickApp);
  Framework::Device::Instance().RemoveBackButtonCallback(&M3GameManager::BackButtonQuickApp);

  using enum StatusType;
  // The lobby stays on the screen until the level is prepared, and a tile, screw or care level until the home is, but
  // a window that a tap opened meanwhile would stand over what comes next. The 3D lobby, shown by the mode's own way
  // out of its level, waits with them.
  const bool intoLevel = target == Game || target == TM || target == SMGame || target == Asmr;
  const bool outOfLevel = CameFrom(Game) || CameFrom(SMGame) || CameFrom(Asmr) || CameFrom(TM);
  const TapsHeld held(intoLevel || outOfLevel);
  // The lobby's preparation loads the remote config again when it is due: its documents are parsed in the passage's
  // frames, which have little else to do.
  const bool intoLobby = target == BackHome || target == BackHomeFromTM || target == BackHomeFromSM;
  if (intoLobby && ConfigHubDue()) ConfigHubManager::Instance().PrepareInit();
  // A care visit and a 3D level play tunes of their own and the screw levels none: none hears the home's, which the
  // cache would otherwise hold for minutes.
  if (target == Asmr || target == SMGame || target == TM) LetHomeMusicGo();
  if (target == Asmr) co_await Seconds(kAsmrCurtainSeconds);
  if (target == BackHome || target == BackHomeFromSM) ActivityManager::Instance().RequestActivityInfosFromServer();
  Tweens::KillAll();

  if (const Preparation prepare = PreparationFor(target)) {
    co_await Seconds(kPassageSeconds);
    // The level's first frame would otherwise hand its backdrop to the renderer itself.
    if (target == SMGame) {
      for (int frame = 0; frame < kMostScrewFrames && !ModeOf(GameMode::Screw).Ready(); ++frame) co_await NextFrame();
    }
    // What was left stands still on the screen through the passage, the home's room, a tile level's board or a care
    // level, and goes in the frame that shows what comes next.
    if (intoLevel) HideRoom();
    if (M3GameManager::HasInstance()) M3GameManager::Instance().Clear();
    if (CameFrom(Asmr)) ModeOf(GameMode::Asmr).Leave();
    prepare(param);
  }
  SceneFsm::Instance().ChangeState(target, param);
}

}  // namespace

void SceneFsmTransition::Enter(const Args& objs) {
  AudioManager::Instance().StopAllMusic();
  if (!objs.Empty()) CoroutineManager::Run(Pass(objs.Get<StatusType>(0), objs.Skip(1)));
}

void SceneFsmTransition::Exit() { UIManager::Instance().CloseWindow(UINameConst::UITransition); }

void SceneFsmTransition::InitConfigHub() {
  if (!ConfigHubDue()) return;
  const uint64_t now = APIManager::Instance().GetServerTime();
  StorageManager::FindStorage<StorageHome>()->SetLastInitConfigHubTime(now);
  ConfigHubManager::Instance().Init();
  DebugUtil::Log("[InitConfigHub] 请求分层 时间:{0}", now);
}

}  // namespace velmora
