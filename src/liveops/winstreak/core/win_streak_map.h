#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/routines/routine.h"
#include "liveops/winstreak/core/win_streak_parts.h"
#include "liveops/winstreak/core/win_streak_rules.h"

namespace velmora {

class UIWindowBase;

// How a mode's map differs: where the heads stand and land, which node holds the hint to close, and where the bubble
// shows beside each platform.
struct WinStreakMapTraits {
  // The heads' group, from the point of the platform reached: beside the start, and on a level platform.
  Vec3 startStand;
  Vec3 platformStand;
  // The player's landing, from the point of the next platform: leaving the start, and leaving a level platform.
  Vec3 startLanding;
  Vec3 platformLanding;
  std::string_view closeTipPath;
  UItips_Tile::Placements tips;
};

// What the windows ask of their mode's contest, which answers for its record as it stands.
class WinStreakSource {
 public:
  virtual ~WinStreakSource() = default;

  virtual int Level() = 0;
  virtual int EnterLevel() = 0;
  virtual bool EnterLevelResult() = 0;
  virtual int RobotCount() = 0;
  virtual int RewardCnt() = 0;
  virtual bool IsValid() = 0;
  virtual bool IsCanStartChallenge() = 0;
  virtual bool IsCanStartInCurrentTurn() = 0;
  virtual int64_t TurnLeftTime() = 0;
  virtual int64_t NextChallengeCountDown() = 0;
  virtual int64_t ChallengeLeftTime() = 0;
  virtual std::string TimeText(int64_t milliseconds) = 0;
  virtual int GetRobotPortraitId(int index) = 0;
  virtual std::vector<int> GenerateRandom(int count, int min, int max) = 0;
  // Applies the result just played.
  virtual WinStreakStep UpdateLevelInfo() = 0;
  virtual void PlaySound(std::string_view name) = 0;
  // The analytics of a result about to play.
  virtual void OnResultShown(int enterLevel) = 0;
  // After a won seventh level, once the count has settled.
  virtual void OpenSuccess() = 0;
};

// The answers that each mode's contest gives alike, from its one instance; a mode's source adds the rest.
template <class Contest>
class WinStreakContestSource : public WinStreakSource {
 public:
  int RewardCnt() override { return Of().RewardCnt(); }
  bool IsCanStartChallenge() override { return Of().IsCanStartChallenge(); }
  bool IsCanStartInCurrentTurn() override { return Of().IsCanStartInCurrentTurn(); }
  int64_t TurnLeftTime() override { return Of().TurnLeftTime(); }
  int64_t NextChallengeCountDown() override { return Of().NextChallengeCountDown(); }
  int64_t ChallengeLeftTime() override { return Of().ChallengeLeftTime(); }
  int GetRobotPortraitId(int index) override { return Of().GetRobotPortraitId(index); }
  std::vector<int> GenerateRandom(int count, int min, int max) override { return Of().GenerateRandom(count, min, max); }
  WinStreakStep UpdateLevelInfo() override { return Of().UpdateLevelInfo(); }

 private:
  static Contest& Of() { return Contest::Instance(); }
};

// The map of a challenge: a start and seven platforms up to the prize, the player's head with a crowd of 13 robot
// heads on the platform reached, the streak, the players left and the time. A result that waits plays once: a win
// jumps the crowd to the next platform and three robots fall; a loss drops the player and two robots; then the result
// is applied, and the window shows its close or the success.
class WinStreakMap {
 public:
  static constexpr int MaxShowRobotCount = 13;
  static constexpr int MaxLevel = WinStreakRules<int>::kMaxLevel;

  WinStreakMap(const WinStreakMapTraits& traits, WinStreakSource& source) : _traits(traits), _source(source) {}

  // Finds the platforms, heads, bubble and prize of the window and binds their taps.
  void Bind(UIWindowBase& window);
  // Shows the record as it stands; true when a result waits to be played.
  bool Show();
  // The result's animation; run it on the window.
  Routine PlayJump();
  void RefreshTimer();
  // True while the bubble is up.
  bool BubbleShown() const;

  const std::vector<Ref<UIPlat_Tile>>& Platforms() const { return platList; }
  const std::vector<Ref<UIHead_Tile>>& Robots() const { return robotsHead; }
  Ref<UIHead_Tile> Me() const { return _me; }

 private:
  void ShowTips();
  void ShowPlatforms();
  void ShowHeads();
  void PlayIdle(int platform);
  void OnPlatformClick(int index);
  Vec3 InHeadSpace(Vec3 world) const;
  void SetText(std::string_view path, std::string_view text);
  void SetActive(std::string_view path, bool active);

  const WinStreakMapTraits& _traits;
  WinStreakSource& _source;
  UIWindowBase* _window = nullptr;
  int robotCount = 0;
  int showRobotCount = 0;
  std::vector<Ref<UIPlat_Tile>> platList;
  std::vector<Ref<UIHead_Tile>> robotsHead;
  Ref<UIHead_Tile> _me;
  Ref<UItips_Tile> _bubble;
};

// The waiting window's state: the invitation while a challenge may start, else the wait for a retry or the word that
// the turn is done.
class WinStreakWaiting {
 public:
  explicit WinStreakWaiting(WinStreakSource& source) : _source(source) {}

  // Shows the prize and the state.
  void Show(UIWindowBase& window);
  void Evaluate();
  // Once a second; a wait that is over evaluates the state again. A contest that has ended while the window was open
  // says so, and can no longer be started, until the next one starts.
  void RefreshTimer();
  void Tick(float deltaTime);
  bool CanStart() const { return canStart && _source.IsValid(); }

 private:
  void ShowEnded();

  WinStreakSource& _source;
  UIWindowBase* _window = nullptr;
  float _tick = 0;
  bool canStart = false;
  bool canStartInCurrentTurn = false;
  bool ended = false;
};

// The start window's matching: the player and a first robot show, 35 more gather in seven rows, and the count runs to
// 100/100; then the hint and the close button show.
Routine PlayWinStreakMatch(UIWindowBase& window, WinStreakSource& source);

// The success window's figures: the pool, the share, and up to five heads of the robots left.
void ShowWinStreakSuccess(UIWindowBase& window, WinStreakSource& source, int share);

}  // namespace velmora
