#pragma once

#include <string>
#include <vector>

#include "app/level_enums.h"
#include "configs/rows/level_rows.h"
#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "framework/settings/reward_records.h"

// What a level needs from the features that supply levels or watch them.
namespace velmora {

class Node;
class UIWindow;

// The calendar of daily challenges. It hears of every level, and heeds only its own.
struct DailyChallengeLevelsPort {
  virtual ~DailyChallengeLevelsPort() = default;

  virtual int CurLevelId() const { return 0; }
  virtual std::string GetLevelIdString() const { return {}; }
  virtual int GetWinCoin() const { return 0; }
  virtual int GetWinKeys() const { return 0; }

  virtual void BeginPlayLevel(int levelId) {}
  virtual void LevelComplete() {}
  virtual void LevelFail() {}

  // Marks the current challenge's box as opened, and gives what was in it.
  virtual std::vector<Proceeds> OpenRewardBoxInGame() { return {}; }
  // Shows the current group in the node's box view, if it has one.
  virtual void RefreshRewardBox(Node& box) {}
};
inline Port<DailyChallengeLevelsPort> dailyChallengeLevels{"DailyChallengeLevels"};

// The daily challenge that runs as an activity.
struct NewChallengeLevelsPort {
  virtual ~NewChallengeLevelsPort() = default;

  virtual int CurLevelId() const { return 0; }
  virtual RowPtr<TableLevelConfig> GetLevelConfig(int levelId) const { return nullptr; }
  virtual RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout, int difficultyLevel, int adjustLevel) const {
    return nullptr;
  }
  virtual std::string GetLevelIdString() const { return {}; }
  virtual int GetWinCoin() const { return 0; }
  virtual int GetWinKeys() const { return 0; }
  virtual void LevelComplete() {}
};
inline Port<NewChallengeLevelsPort> newChallengeLevels{"NewChallengeLevels"};

// The collection room has a level track of its own.
struct CollectRoomLevelsPort {
  virtual ~CollectRoomLevelsPort() = default;

  virtual int GetCurLevelID() { return 0; }
  virtual int CurrentLevelGroup() const { return 1; }
  virtual int GetCurLevelCountIdx() const { return 1; }
  virtual std::string GetLevelCountText() const { return std::to_string(GetCurLevelCountIdx()); }
  virtual int GetFailedCount() const { return 0; }
  virtual bool IsReachLevelMax() const { return false; }
  // When not, the activity says so in a window of its own.
  virtual bool IsCanPlay() { return true; }
  // Opens the window that promises more levels.
  virtual void ShowArrivedAtMaxLevel() {}
  virtual int GetWinCoins() const { return 0; }
  virtual int GetWinKeys() const { return 0; }
  virtual int GetCollectCount() const { return 0; }
};
inline Port<CollectRoomLevelsPort> collectRoomLevels{"CollectRoomLevels"};

// The level's offer of a prop that the player has none of.
struct PropOffersPort {
  virtual ~PropOffersPort() = default;
  virtual void Offer(int propId) {}
};
inline Port<PropOffersPort> propOffers{"PropOffers"};

// The piggy bank, which fills at each tile level won.
struct PiggyBankLevelsPort {
  virtual ~PiggyBankLevelsPort() = default;
  virtual void LevelWon() {}
};
inline Port<PiggyBankLevelsPort> piggyBankLevels{"PiggyBankLevels"};

// The victory window's chests, which it pays as it opens.
struct VictoryChestsPort {
  virtual ~VictoryChestsPort() = default;
  // For a win whose victory opens only after other windows: pays now the chests that the win reached, for the win's
  // own save; the victory then shows them and pays nothing.
  virtual void PayAhead() {}
};
inline Port<VictoryChestsPort> victoryChests{"VictoryChests"};

// The streak ladders draw their progress on the victory window. Each tests for itself whether it takes part.
inline Slots<void (*)(UIWindow&)> victoryWindowStreaks{"VictoryWindowStreaks", {"StreakBallon", "StreakSeabed"}};

struct LevelDuelPort {
  virtual ~LevelDuelPort() = default;

  // The duel is running, in a battle, and counts the level just won.
  virtual bool TakesVictory() const { return false; }
};
inline Port<LevelDuelPort> levelDuel{"LevelDuel"};

struct LevelRushProgressPort {
  virtual ~LevelRushProgressPort() = default;

  // Nothing happens while no rush runs.
  virtual void ResetLevelRushProgress() {}
};
inline Port<LevelRushProgressPort> levelRushProgress{"LevelRushProgress"};

struct GoldCollectionPort {
  virtual ~GoldCollectionPort() = default;

  virtual bool IsOpen() const { return false; }
};
inline Port<GoldCollectionPort> goldCollection{"GoldCollection"};

struct VideoShopUnlockPort {
  virtual ~VideoShopUnlockPort() = default;

  virtual void LevelPassed4RVShop(int passedLevelCount) {}
};
inline Port<VideoShopUnlockPort> videoShopUnlock{"VideoShopUnlock"};

}  // namespace velmora
