#pragma once

#include "app/scenes/scene_fsm.h"

// The lobby, by the way in which the player came to it.
namespace velmora {

// What has become of the save on this device that could not be read: a new game began while the player was not
// connected, the copy saved online came back, it is offered to choose, or there was none.
enum class LostSaveNews { StartedAfresh, RestoredFromServer, OnlineCopyOffered, NoOnlineCopy };

// Tells the player that the save on this device could not be read, and what has become of it.
void OpenLostSaveNotice(LostSaveNews news);

class SceneFsmHome : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::Home; }
  void Enter(const Args& objs) override;
  void Exit() override;

  // Whether the profile holds the task that marks a player as owed compensation.
  static bool IsCompensate();

 private:
  static Routine EnterHomeLogic();
};

class SceneFsmBackHome : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::BackHome; }
  void Enter(const Args& objs) override;
  void Exit() override;

 private:
  static void ContinueBackHome();
};

// The triple-match lobby runs a chain of its own.
class SceneFsmBackHomeFromTM : public SceneFsmBackHome {
 public:
  void Enter(const Args& objs) override;
};

class SceneFsmBackHomeFromSM : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::BackHomeFromSM; }
  void Enter(const Args& objs) override;
  void Exit() override;
};

}  // namespace velmora
