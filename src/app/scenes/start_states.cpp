/*
 * Takes the app from launch through loading and login to the home, and back to login. Loading
 * state and room state both start the loading steps and go on when LOADING_FINISH arrives; the
 * room state skips them if ClientInited is already set, which a return to login undoes. The room
 * state then has the room built and polls until it is ready before it asks for Home.
 */
#include "app/scenes/start_states.h"

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/loading/loading_controller.h"
#include "app/modes.h"
#include "app/ports.h"
#include "assets/downloads/download_manager.h"
#include "assets/resources_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/ports.h"
#include "engine/render/camera.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/screens/shield_button.h"
#include "game/tile/board/m3_game_manager.h"
#include "services/scene/camera_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Stops the chains and flights that are under way. They can no longer give back what they had blocked or held back.
void AbandonRoutines() {
  // The chains are stopped first and their blocks lifted after, so that none can set one again.
  // SceneFsmHome::Enter, for instance, turns input off and leaves it to a coroutine to turn it on
  // 0.5 s later.
  CoroutineManager::Instance().StopAllCoroutines();
  GuideSubSystem::Instance().CancelCurrent();
  BackHomeControl::BreakTaskList();
  UIManager::Instance().SetAnimShowingState(false);
  EnergyModel::Instance().SetEnergyUnlimitedTimeDelay(0);
  if (Lives* lives = ModeOf(GameMode::Screw).OwnLives()) lives->SetEnergyUnlimitedTimeDelay(0);
  UIRoot& root = UIRoot::Instance();
  root.SetEnableEventSystem(true);
  root.EnableTouch(true);
  root.RemoveTouchBlock();
}

}  // namespace

void SceneFsmLoading::Enter(const Args& objs) {
  _nextType = objs.GetOr(0, _nextType);
  _nextParms = objs.Skip(1);
  // Listening starts before the loading does, so a finish reported at once is still heard.
  _listening.Add(EventEnum::LOADING_FINISH, Bind(this, &SceneFsmLoading::LoadingFinish));
  ResourcesManager::Instance().UnLoadAllCache();
  LoadingController::ShowLoading().StartLoading();
}

void SceneFsmLoading::LoadingFinish() {
  SceneFsm::Instance().ClientInited = true;
  SceneFsm::Instance().ChangeState(_nextType, _nextParms);
}

void SceneFsmLoading::Exit() {
  LoadingController::HideLoading();
  // This object outlives the visit, and the room state waits for the same event: a subscription
  // kept here would answer that one too.
  _listening.Clear();
}

void SceneFsmLogin::Enter(const Args&) { UIManager::Instance().OpenHomeWindow(UINameConst::UILogin); }

void SceneFsmLogin::Exit() { Tweens::KillAll(/*complete=*/true); }

void SceneFsmLoadRoom::Enter(const Args& objs) {
  _isUpdate = true;
  if (objs.Empty()) return;
  _nextSceneType = objs.Get<StatusType>(0);
  _param = objs.Skip(1);
  _isClientInited = SceneFsm::Instance().ClientInited;
  if (_isClientInited) return TransitionLogic();

  _listening.Add(EventEnum::LOADING_FINISH, Bind(this, &SceneFsmLoadRoom::LoadingFinish));
  LoadingController::ShowLoading().StartLoading();
}

void SceneFsmLoadRoom::LoadingFinish() {
  // The exchange lets only the first finish of a visit start the room; a repeated one finds the
  // flag set.
  if (!std::exchange(_isClientInited, true)) TransitionLogic();
}

// For Home this only starts the room, and Update makes the change of state. From {Home, 3} Enter
// keeps {3}; the 3 is taken here as the room, and Home receives what follows it, here nothing.
void SceneFsmLoadRoom::TransitionLogic() {
  if (_nextSceneType != StatusType::Home) return SceneFsm::Instance().ChangeState(_nextSceneType, _param);
  if (_param.Empty()) return;
  const int roomId = _param.Get<int>(0);
  _param = _param.Skip(1);
  // The first room ships with the game, so it can stand in for one whose download is damaged.
  homeRoom->EnterRoom(roomId, [roomId](bool built) {
    if (!built && roomId != homeRoom->GetFirstRoomId()) homeRoom->EnterRoom(homeRoom->GetFirstRoomId(), nullptr);
  });
}

void SceneFsmLoadRoom::Update(float) {
  if (!_isUpdate || !_isClientInited || _nextSceneType != StatusType::Home || !homeRoom->IsRoomReady()) return;
  // Lowered before the request, because the change waits for the end of the frame and a second
  // request before it would be accepted as well.
  _isUpdate = false;
  SceneFsm::Instance().ChangeState(StatusType::Home, _param);
}

void SceneFsmLoadRoom::Exit() {
  Tweens::KillAll(/*complete=*/true);
  LoadingController::HideLoading();
  // This also removes the login window, which SceneFsmLogin::Exit leaves open.
  UIManager::Instance().ClearAllWindows();
  _listening.Clear();
  CoroutineManager::Instance().StopAllCoroutines();
}

void SceneFsmBackLogin::Enter(const Args& objs) {
  SceneFsm::Instance().ClientLogin = false;
  AbandonRoutines();
  ShieldButtonManager::Instance().Destroy();
  Tweens::KillAll(/*complete=*/true);
  UIManager::Instance().ClearAllWindows();
  homeRoom->Release();
  lobby->ForgetAnimControls();
  ResourcesManager::Instance().UnLoadAllCache();
  DownloadManager::Instance().AbortAllDownloadTask();
  LoadingController::HideLoading();
  // A passage into a level turns the main camera off in HideRoom, and this way out does not go
  // through ShowLobby, which turns it on.
  CameraManager::MainCamera()->SetActive(true);
  Destroy(M3GameManager::gameScreen);
  ModeOf(GameMode::Screw).Leave();
  ModeOf(GameMode::TripleMatch).Leave();
  // The login window opens last, since ClearAllWindows above would close it.
  SceneFsmLogin::Enter(objs);
}

}  // namespace velmora
