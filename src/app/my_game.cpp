/*
 * Runs the app's lifecycle by pairing each subsystem call with the steps registered for that
 * moment.
 */
#include "app/my_game.h"

#include "app/hubs.h"
#include "engine/timing/time.h"

namespace velmora {

void MyGame::Init() {
  _subSystemManager.Init();
  // The subsystems are added before the start steps run, so those steps can count on them.
  InitSubSystems();
  RunSteps(appStartSteps);
}

void MyGame::InitSubSystems() {
  for (const auto& [group, systems] : {std::pair{"Framework", &frameworkSystems}, {"Gameplay", &gameplaySystems}}) {
    // A group that the manager declines gets none of its systems.
    if (!_subSystemManager.AddGroup(group)) continue;
    for (const auto add : systems->Filled()) add(_subSystemManager);
  }
}

void MyGame::Update() {
  _subSystemManager.Update(Time::DeltaTime());
  RunSteps(appUpdateSteps);
}

void MyGame::Release() {
  _subSystemManager.Release();
  RunSteps(appReleaseSteps);
}

void MyGame::InitManager() { RunSteps(initManagerSteps); }

}  // namespace velmora
