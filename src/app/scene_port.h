#pragma once

#include "engine/core/args.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

// The scene flow as the floors below it see it: which world the app is in, and the ways out of it that they start.
namespace velmora {

NAMED_ENUM(StatusType, Non, Loading, Login, Game, Home, BackHome, Transition, LoadRoom, BackLogin, TM, BackHomeFromTM,
           Asmr, SMGame, BackHomeFromSM);

struct SceneFlowPort {
  virtual ~SceneFlowPort() = default;
  // As SceneFsm::GetCurrSceneType; Non before the flow has started.
  virtual StatusType Current() const { return StatusType::Non; }
  // At the home, or on the way back to it.
  virtual bool InHome() const { return false; }
  // Loading is over for this profile.
  virtual bool ClientInited() const { return false; }
  virtual void MarkClientInited() {}
  // From the first arrival in the home until a return to the login window.
  virtual bool ClientLogin() const { return false; }
  // From a tile level, through the transition, with the arguments that follow the home's state.
  virtual void BackHome(const Args& objs) {}
  // From the home into the next tile level; the tasks of the way home stop.
  virtual void EnterTileLevel() {}
  // From the login window to the home; anywhere else it does nothing.
  virtual void EnterGame() {}
};
inline Port<SceneFlowPort> sceneFlow{"SceneFlow"};

}  // namespace velmora
