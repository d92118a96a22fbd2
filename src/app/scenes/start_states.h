#pragma once

#include "app/scenes/scene_fsm.h"
#include "framework/events/event_dispatcher.h"

// The states between the launch and the home.
namespace velmora {

// Takes the next state and its parameters.
class SceneFsmLoading : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::Loading; }
  void Enter(const Args& objs) override;
  void Exit() override;

 private:
  void LoadingFinish();

  StatusType _nextType = StatusType::Login;
  Args _nextParms;
  EventSubscriptions _listening;
};

class SceneFsmLogin : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::Login; }
  void Enter(const Args& objs) override;
  void Exit() override;
};

// Takes Home and a room's id. After a return to the login window it runs the loading steps again first.
class SceneFsmLoadRoom : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::LoadRoom; }
  void Enter(const Args& objs) override;
  void Update(float deltaTime) override;
  void Exit() override;

 private:
  void LoadingFinish();
  void TransitionLogic();

  StatusType _nextSceneType = StatusType::Non;
  Args _param;
  bool _isUpdate = false;
  bool _isClientInited = false;
  EventSubscriptions _listening;
};

// Takes down whatever world there is, and opens the login window.
class SceneFsmBackLogin : public SceneFsmLogin {
 public:
  StatusType Type() const override { return StatusType::BackLogin; }
  void Enter(const Args& objs) override;
};

}  // namespace velmora
