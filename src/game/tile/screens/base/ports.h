#pragma once

#include <optional>
#include <string>

#include "app/level_enums.h"
#include "engine/core/wiring.h"
#include "engine/scene/component.h"

// What the level's windows ask of the activities that take part in a level.
namespace velmora {

class UIWindow;

struct WinStreakScreensPort {
  virtual ~WinStreakScreensPort() = default;

  virtual void AddUseBoostCount() {}
  virtual void AddReviveCount() {}
  virtual bool IsCanPopOnGameWin() const { return false; }
  virtual bool IsCanPopOnGameFail() const { return false; }
  // Its window carries on from there: home through the placement's interstitial, or into the replay.
  virtual void OpenMainWindow(const std::string& placementId, QuitEnum quit, bool replay) {}
  virtual bool CanShowQuitTip() const { return false; }
  virtual int StreakLevel() const { return 0; }
  virtual int MaxLevel() const { return 0; }
};
inline Port<WinStreakScreensPort> winStreakScreens{"WinStreakScreens"};

struct BullsEyeScreensPort {
  virtual ~BullsEyeScreensPort() = default;

  virtual bool CanShowQuitTip() const { return false; }
  virtual int PassCount() const { return 0; }
};
inline Port<BullsEyeScreensPort> bullsEyeScreens{"BullsEyeScreens"};

struct StreakLadderScreensPort {
  virtual ~StreakLadderScreensPort() = default;

  // It takes part in the level in play.
  virtual bool IsActiveInLevel() const { return false; }
  // Whether it has put its progress on the window.
  virtual bool ShowGameVictoryUI(UIWindow& window) { return false; }
  virtual void ShowGameFailUI(UIWindow& window) {}
};
inline Port<StreakLadderScreensPort> streakBallonScreens{"StreakBallonScreens"};
inline Port<StreakLadderScreensPort> streakSeabedScreens{"StreakSeabedScreens"};

struct LevelRushScreensPort {
  virtual ~LevelRushScreensPort() = default;

  // Nothing while no rush runs.
  virtual std::optional<int> CurProgress() const { return std::nullopt; }
  // What one win adds.
  virtual int TokenCollect() const { return 0; }
  // Makes the preview under the anchor, and starts it afresh.
  virtual void ShowPreview(Node& anchor, int from, int to) {}
};
inline Port<LevelRushScreensPort> levelRushScreens{"LevelRushScreens"};

struct CollectRoomScreensPort {
  virtual ~CollectRoomScreensPort() = default;

  // The tokens that a video after a win grants.
  virtual int GetRvToken() const { return 0; }
};
inline Port<CollectRoomScreensPort> collectRoomScreens{"CollectRoomScreens"};

// Where the player ran short of coins.
enum class CoinShortage { Prop = 1, Revive = 2 };

// Offered before the shop. Each answers whether it has opened its window.
inline Slots<bool (*)(CoinShortage)> coinShortageOffers{"CoinShortageOffers", {"ThreeGiftPack", "ThreeGiftPackBee"}};

}  // namespace velmora
