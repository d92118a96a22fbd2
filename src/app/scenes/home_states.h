#pragma once

#include <cstdint>
#include <optional>

#include "app/scenes/scene_fsm.h"

// The lobby, by the way in which the player came to it.
namespace velmora {

// What has become of the save on this device that could not be read: a new game began while the player was not
// connected, the copy saved online came back, it is offered to choose, there was none, or the save made before it on
// this device came back.
enum class LostSaveNews { StartedAfresh, RestoredFromServer, OnlineCopyOffered, NoOnlineCopy, PreviousTaken };

// The save that came back in place of a lost one.
struct KeptSave {
  // The tile level that it plays next.
  int level = 0;
  // When it was made, in Unix milliseconds.
  int64_t savedAt = 0;
};

// Tells the player that the save on this device could not be read, and what has become of it: where a save came back,
// its level and the moment it was made.
void OpenLostSaveNotice(LostSaveNews news, std::optional<KeptSave> kept = std::nullopt);

// The home's tune, decoded, is some megabytes: a care visit, which plays tunes of its own, and a screw level, which
// plays none, let it go on their way in, and the way home reads it again.
void LetHomeMusicGo();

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
