#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "framework/core/singleton.h"
#include "framework/core/sub_system_manager.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/model/rc_level_data.h"

namespace velmora {

// 0 forced exit, 1 time out, 2 space out.
enum RcFailReason : unsigned { kFailForceExit = 0, kFailTimeout = 1, kFailSpaceout = 2 };

struct RcLvStateData {
  // A popup of the mode is open: input and the countdown stand still.
  bool Stopping = false;
};

class IRcLevelCtl {
 public:
  virtual ~IRcLevelCtl() = default;
  virtual RcLevelData& LevelData() = 0;
  virtual RcLvStateData& LevelStateData() = 0;
  virtual void Build(const FsmParsForRc& enterParam) = 0;
  virtual void OnWin() = 0;
  virtual void OnFail(unsigned failReason) = 0;
};

// The subsystems of one level, in their groups and order; each is filled by the feature of that name.
using RcLevelSystemSlots = Slots<void (*)(RcSubSystemMgr&)>;
inline RcLevelSystemSlots rcLevelFrameworkSystems{
    "RcLevelFramework",
    {"MatchEnvSystemTM", "MatchItemSystemTM", "RcCoSystem", "MatchStateSystemTM", "MatchBoostSystemTM"}};
inline RcLevelSystemSlots rcLevelGameplaySystems{
    "RcLevelGameplay", {"MatchLevelBoostSystemTM", "RcYellowHatStm", "MatchPruchaseBoostSystemTM"}};

// What the level controller does as a level is built; the level's state machine fills it.
inline Slots<Action<const FsmParsForRc&>> rcLevelBuildSteps{"RcLevelBuild", {"MatchStateSystemTM"}};

// One level: its subsystems and its controller, built at each entry of the level state.
class RcSystem {
 public:
  // The controller of the running level; null between levels.
  static IRcLevelCtl* LevelCtl;

  // Leaves the level for the lobby (with its parameters, or the lobby's defaults), reporting how it ended; a won level
  // may show an interstitial.
  static void ExitMatchGame(std::shared_ptr<FsmParamRcLob> param, bool IsSuccess, unsigned failReason);

  void Enter(const FsmParsForRc& enterParam);
  void Update(float deltaTime) { _rcSubSystemMgr.Update(deltaTime); }
  void Exit();

 private:
  RcSubSystemMgr _rcSubSystemMgr;
  int _level = 0;
};

// Decides the level: a win when every target is taken, a failure when the time or the bar runs out and the player
// declines to go on.
class RcNormalLevelCtl : public IRcLevelCtl, public Singleton<RcNormalLevelCtl> {
 public:
  static constexpr int kWinWindowDelayMs = 850;
  // Where the last won level's result is kept, and its steps that the lobby pays from it: 0 until each is paid.
  static constexpr std::string_view kResultKey = "RcLevelResultData";
  static constexpr std::string_view kResultSteps[] = {"RcResultExecuteStar", "RcResultExecuteWeeklyChallenge",
                                                      "RcResultExecuteLast"};

  void Init();
  void Release();

  RcLevelData& LevelData() override { return *_levelData; }
  RcLvStateData& LevelStateData() override { return _stateData; }
  std::shared_ptr<RcLevelData> SharedLevelData() const { return _levelData; }
  void Build(const FsmParsForRc& enterParam) override;
  void OnWin() override;
  void OnFail(unsigned failReason) override;

  // "ID:COUNT;" for each boost used, in the order of first use.
  std::string BoostUseText() const;

 private:
  Routine WinRoutine();
  void OnDecision(bool goOn, unsigned failReason);
  void Listen(std::string_view type, std::function<void()> react);

  std::shared_ptr<RcLevelData> _levelData = std::make_shared<RcLevelData>();
  RcLvStateData _stateData;
  EventSubscriptions _listening;
  // The server's copies that had replaced the profile when the level began.
  int _copiesTakenAtStart = 0;
  // The won level's window waits a moment; a level left meanwhile opens none.
  RoutineHandle _winning;
};

}  // namespace velmora
