#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"

namespace velmora {

class Node;
struct RcLevelData;

// What the mode's screens and lobby chain do for its states. The mode's windows fill it.
struct TMatchScreensPort {
  virtual ~TMatchScreensPort() = default;
  // The lobby's root view, on the home's triple-match page.
  virtual void OpenLobbyRoot() {}
  // The island of the lobby's scene made ahead on the way home from a level, framed as the lobby last framed it.
  virtual void FrameIslandAhead(Node& lobby) {}
  // The level's HUD, and its first frame readied in a quiet frame before it opens.
  virtual void OpenLevelHud() {}
  virtual void PrepareLevelHud() {}
  // The lobby's chain after a level, which shows its result.
  virtual void StartLobbyTasks(std::shared_ptr<RcLevelData> lastLevel) {}
  virtual void BreakLobbyTasks() {}
  // Lets the chain go on to its next result step.
  virtual void FinishCurrentLobbyTask() {}
  // The top of the lobby's level button, where the won stars fly; null while it is not shown.
  virtual Node* LobbyLevelButtonTop() { return nullptr; }
  // The revive offers; each reports whether the player goes on.
  virtual void OpenTimeOut(Action<bool> handleClick) { handleClick(false); }
  virtual void OpenSpaceOut(Action<bool> handleClick) { handleClick(false); }
  virtual void CloseReviveWindows() {}
  virtual void OpenWin() {}
  // The fail window, or the win streak's window while a challenge runs.
  virtual void OpenFail(unsigned failReason) {}

  // The HUD of a running level. Its targets still to take, as item id and count, in its order.
  virtual bool IsHudOpen() { return false; }
  virtual std::vector<std::pair<int, int>> HudTargets() { return {}; }
  virtual void SetMagnetEffectState(bool on) {}
  virtual void SetBroomEffectState(bool on) {}
  virtual void SetWindmillEffectState(bool on) {}
  // The countdown stands still for that many seconds of level time; and whether it does now.
  virtual void FrozenTime(int seconds) {}
  virtual bool IsFrozen() { return false; }
  virtual void AddTime(int seconds) {}
  // A boost used, for the win streak's challenge.
  virtual void AddUseBoostCount() {}
};
inline Port<TMatchScreensPort> tripleMatchScreens{"TripleMatchScreens"};

}  // namespace velmora
