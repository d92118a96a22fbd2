/*
 * Loads the entry scene and ties the engine's component calls to the one game object.
 * LoadFirstScene instantiates the main layout, whose MyMain publishes itself on waking, adds the
 * companion components to its own node and initialises the game. Start, update, pause and
 * destruction are then forwarded to the game, while a quit saves preferences.
 */
#include "app/start/my_main.h"

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "app/start/game_main.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/layout/layout.h"
#include "framework/device/device_helper.h"
#include "framework/threads/async.h"
#include "services/device/back_button.h"
#include "services/device/quality_manager.h"
#include "services/sdk_events_handler.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

Ref<MyMain> instance;

}  // namespace

MyMain& MyMain::LoadFirstScene() {
  UIRoot::Create();
  const LayoutPtr scene = Assets::LoadBuiltin<Layout>("Scenes/Main");
  if (!scene) throw EngineError("the first scene is not in {}", Assets::ContentFolder().string());
  return *scene->Instantiate()->Require<MyMain>();
}

MyGame& MyMain::Game() { return instance->_game; }

void MyMain::Awake() {
  // Set first, so that Game() already works for code that runs while the components below are
  // added.
  instance = this;
  OwnNode().KeepAcrossScenes();
  SystemInfomation::OnRuntimeLoad();
  QueueManager::InitAsyncObject();
  OwnNode().Add<QualityManager>();
  OwnNode().Add<GameMain>();
  OwnNode().Add<SDKEventsHandler>();
  OwnNode().Add<SaveWatch>();
  // The back key is heard from the first frame: the windows take it before any scene adds its own handler.
  Framework::Device::Instance();
  debugConsole->Start(OwnNode());
  _game.Init();
}

void MyMain::Start() {
  _game.Start();
  // The game starts before the scenes do, and after SkipScenes it runs without them.
  if (_startsScenes) SceneFsm::Instance().StartGame();
}

void MyMain::Update() { _game.Update(); }

void MyMain::OnPause(bool paused) { _game.OnApplicationPause(paused); }

void MyMain::OnQuit() { Preferences::Save(); }

void MyMain::OnDestroy() { _game.Release(); }

}  // namespace velmora
