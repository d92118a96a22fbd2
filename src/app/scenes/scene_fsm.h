#pragma once

#include <map>
#include <memory>

#include "app/level_enums.h"
#include "app/scene_port.h"
#include "engine/data/enum_names.h"
#include "framework/core/manager.h"

namespace velmora {

// One world of the app, or a passage between two. It keeps its fields from one visit to the next.
class IFsmState : public Object {
 public:
  virtual StatusType Type() const = 0;
  virtual void Enter(const Args& objs) = 0;
  virtual void Update(float /*deltaTime*/) {}
  virtual void Exit() = 0;
};

// Says which world the app is in, and moves it to another at the end of the frame. Levels are entered and left through
// the transition state: `ChangeState(StatusType::Transition, {StatusType::BackHome, showInter})`.
class SceneFsm : public Manager<SceneFsm> {
 public:
  SceneFsm();

  void StartGame();
  // A request for the current state is ignored. Two in one frame are both carried out, in order.
  void ChangeState(StatusType type, Args objs = {});
  void BackToLogin();
  void BackHome(const Args& objs = {});
  // From the login window to the home; anywhere else it does nothing.
  void EnterGame();
  void TransitionGame(LevelEnum levelEnum);
  void TransitionSMGame();
  // The last room if its resources are at hand, else the first.
  int GetRoomId() const;

  // These two report the triple-match level as Game, and the return from it as BackHome.
  StatusType GetCurrSceneType() const { return _currentState ? _currentState->Type() : StatusType::Non; }
  StatusType GetPrevSSceneType() const { return _prevState ? _prevState->Type() : StatusType::Non; }
  // The last request that was accepted, even if it has yet to be carried out.
  StatusType GetCurStatusTypeNewFunc() const { return _curStatusType; }
  bool IsInHome() const;

  static void OnClearMemory();

  // Loading is over for this profile.
  bool ClientInited = false;
  // From the first arrival in the home until a return to the login window.
  bool ClientLogin = false;

 private:
  void Update() override;
  Routine Change(IFsmState* next, Args objs);

  std::map<StatusType, std::unique_ptr<IFsmState>> _states;
  IFsmState* _currentState = nullptr;
  IFsmState* _prevState = nullptr;
  StatusType _curStatusType = StatusType::Non;
};
extern template class Manager<SceneFsm>;

}  // namespace velmora
