#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/scene/node.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/manager.h"
#include "framework/core/sub_system_manager.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/screens_port.h"

namespace velmora {

// The lobby side's "Gameplay" group, filled by the features of those names.
using RcSystemSlots = Slots<void (*)(RcSubSystemMgr&)>;
inline RcSystemSlots rcLobbySystems{"RcLobbySystems",
                                    {"MatchGuideSubSystemTM", "RcLobTaskSystem", "WeeklyChallengeController"}};

// The mode's routines, in groups; each group runs on a host of its own and stops with it.
class RcCoroutineManager : public GlobalSystemTM<RcCoroutineManager>, public IInitable {
 public:
  void Init() override;
  void Release() override;
  Ref<MBCoroutine> GetMBCoroutine(const std::string& group);
  RoutineHandle StartCoroutine(Routine routine, const std::string& group);
  void StopCoroutine(const RoutineHandle& handle, const std::string& group);
  void StopAllCoroutines(const std::string& group);

 private:
  Ref<Node> _root;
  std::map<std::string, Ref<MBCoroutine>> _mbs;
};

// The lobby side's subsystems. It outlives the lobby while a level runs.
class RcGoSystem : public Manager<RcGoSystem> {
 public:
  void Enter();
  // Releases the group and destroys this; the next Instance() is a new, empty one.
  void Exit();

 protected:
  void Update() override;
  void OnPause(bool paused) override;

 private:
  RcSubSystemMgr _rcSubSystemMgr;
};

// The 3D lobby scene.
class RcLobSystem {
 public:
  static std::unique_ptr<RcLobSystem> CreateTMatchLobbySystem() { return std::make_unique<RcLobSystem>(); }
  void Enter();
  void Exit(bool isReleaseSubSystem);
  // The island's scene made in a frame of the wait before the lobby, its camera held out of the frames: the frames
  // left of the wait draw its picture ahead (Camera::HeldAhead), and Enter takes it up as it stands.
  static void MakeSceneAhead();
  // Lets go of a scene made ahead that no lobby took up.
  static void DropSceneAhead();

  Ref<Node> lobbyGo;
};

class StateRcLob : public IFsmStateRc {
 public:
  static constexpr std::string_view kLevelResultKey = RcNormalLevelCtl::kResultKey;

  RcFsmStateEnum TypeRc() const override { return RcFsmStateEnum::TripleMatchLobby; }
  Routine PreEnterAsync(FsmParamRcPtr param) override;
  void EnterFinish() override;
  void Exit() override;

  const std::shared_ptr<FsmParamRcLob>& Param() const { return _fsmParamRcLob; }
  // The lobby's island is made.
  bool ShowsIsland() const { return _tRcLobSystem && _tRcLobSystem->lobbyGo; }

 private:
  std::shared_ptr<FsmParamRcLob> _fsmParamRcLob;
  std::unique_ptr<RcLobSystem> _tRcLobSystem;
};

class StateRc : public IFsmStateRc {
 public:
  static constexpr std::string_view kLevelMusic = "ZoderurAzedozo/RcMain/Audio/BGM/Level_bgm_01";

  StateRc();
  ~StateRc() override;
  RcFsmStateEnum TypeRc() const override { return RcFsmStateEnum::TripleMatch; }
  Routine PreEnterAsync(FsmParamRcPtr param) override;
  void EnterFinish() override;
  void Update(float deltaTime) override;
  void LateUpdate(int lateUpdateCount) override;
  void Exit() override;

  const std::shared_ptr<FsmParsForRc>& Param() const { return _fsmParsForRc; }
  RcSystem* System() const { return _tRcSystem.get(); }

 private:
  void OnTryAgain();
  // From the lobby's play button until the home has made way for the level, a touch on the home would start another
  // scene under the level: the interface takes none.
  void HoldTouches();
  void ReleaseTouches();
  Routine ReleaseTouchesOnceShown();
  // The passage into the level stops what played before it; the level's music starts once the level shows.
  Routine PlayMusicOnceShown();

  std::shared_ptr<FsmParsForRc> _fsmParsForRc;
  bool _holdsTouches = false;
  RoutineHandle _releasingTouches;
  RoutineHandle _startingMusic;
  std::unique_ptr<RcSystem> _tRcSystem;
  EventSubscriptions _listening;
};

// Registers both states with the machine of the run.
void RegisterRcStates(RcFsmMainCtr& fsm);

}  // namespace velmora
