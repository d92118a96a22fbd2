#pragma once

#include <string>
#include <vector>

#include "game/tile/progress/level_enums.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/contest_window.h"

namespace velmora {

class StorageWinStreakActivity;
class UIMe_Tile;
class UIPlat_Tile;
class UIRobot_Tile;
class UItips_Tile;

// Invites to a challenge while one may start; after a failure, counts down to the retry or says the turn is done.
class UITileWinStreakController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void Evaluate();
  void RefreshTimer();
  void OnStart();

  float _tick = 0;
  bool canStart = false;
  bool canStartInCurrentTurn = false;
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
  Routine Match();
};

// The eight platforms: the heads stand on the step reached, and jump up or fall when a played step is settled.
class UITileWinStreakMainController : public ContestWindow {
 public:
  static constexpr int MaxShowRobotCount = 13;

  static void Open(const std::string& placementId, QuitEnum quitEnum, bool isReply);
  // Closes the map and carries the level on as the step's result says.
  void OnFullScreenClose();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void ShowTips();
  void ShowPlatforms();
  void ShowHeads();
  void PlayIdle(int platform);
  void RefreshTimer();
  void OnPlatformClick(int index);
  Routine JumpAnimation();
  Vec3 InHeadSpace(Vec3 world) const;

  std::string placementId;
  QuitEnum quitEnum = QuitEnum::ForceQuit;
  bool isReply = false;
  float _tick = 0;
  int robotCount = 0;
  int showRobotCount = 0;
  std::vector<Ref<UIPlat_Tile>> platList;
  std::vector<Ref<UIRobot_Tile>> robotsHead;
  Ref<UIMe_Tile> _me;
  Ref<UItips_Tile> _bubble;
};

// The prize, shared with the robots left; its close waits a moment.
class UITileWinStreakSuccessController : public ContestWindow {
 private:
  static constexpr float kLockedSeconds = 1.5f;

  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClose();
  Routine Leave();

  int _robotCount = 0;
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
