#pragma once

#include <string>
#include <vector>

#include "app/level_enums.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/contest_window.h"
#include "liveops/winstreak/core/win_streak_map.h"

namespace velmora {

class StorageWinStreakActivity;

// The tile contest as its windows see it.
WinStreakSource& TileWinStreakSource();

// Invites to a challenge while one may start; after a failure, counts down to the retry or says the turn is done.
class UITileWinStreakController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void OnStart();

  WinStreakWaiting _waiting{TileWinStreakSource()};
};

// The rules, with the prize.
class UITileWinStreakHelpController : public ContestWindow {
 private:
  void PrivateAwake() override;
};

// 99 robots gather while the count runs to 100.
class UITileWinStreakMatchController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The eight platforms: the heads stand on the step reached, and jump up or fall when a played step is settled.
class UITileWinStreakMainController : public ContestWindow {
 public:
  static constexpr int MaxShowRobotCount = WinStreakMap::MaxShowRobotCount;

  static void Open(const std::string& placementId, QuitEnum quitEnum, bool isReplay);
  // Closes the map and carries the level on as the step's result says.
  void OnFullScreenClose();

 private:
  static const WinStreakMapTraits& MapTraits();

  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

  std::string placementId;
  QuitEnum quitEnum = QuitEnum::ForceQuit;
  bool isReplay = false;
  float _tick = 0;
  WinStreakMap _map{MapTraits(), TileWinStreakSource()};
};

// The prize, shared with the robots left; its close waits a moment.
class UITileWinStreakSuccessController : public ContestWindow {
 private:
  static constexpr float kLockedSeconds = 1.5f;

  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClose();
  Routine Leave();

  int _winPrize = 0;
  bool isCanClick = false;
};

// Warns a player leaving a challenge level that the streak ends.
class UITileWinStreakQuitTipController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

  QuitEnum quitEnum = QuitEnum::ForceQuit;
  FailUIEnum failUIEnum = FailUIEnum::Normal;
};

// The challenge's entry on the lobby's left side bar, with the time left.
class WinStreakButtonController : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  bool OnSecond() override;
  void UpdateTimer();
};

void RegisterWinStreakWindows();

}  // namespace velmora
