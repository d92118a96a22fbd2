#pragma once

#include <cstdint>
#include <string>

#include "configs/rows/level_rows.h"

namespace velmora {

// One run of a level, over both of its layouts. Times without a unit in their name are seconds.
struct LevelRuntimeVO {
  static constexpr char ENTRY[] = "ENTRY";
  static constexpr char RETRY[] = "RETRY";

  int UsePropCount() const {
    return UseBackBoostTimes + UseShuffleBoostTimes + UseSuperBackBoostTimes + UseAddASeatBoostTimes;
  }

  RowPtr<TableLevelConfig> LevelConfig;
  uint32_t LevelGroupId = 0;
  uint32_t LevelGroupType = 0;
  // 1 the first time, else 2.
  int FirstEnterFlag = 0;
  int EnterCount = 0;
  // Failures of this level before this run.
  int RetryCount = 0;
  int DiffLevel1 = 0;
  int DiffLevel2 = 0;

  // A device stamp in milliseconds.
  int64_t LevelStartTime = 0;
  float LevelTime = 0;
  float Level2Time = 0;
  float PlayerMotionlessTime = 0;
  int64_t StarTimerLeftMillSec = 0;
  bool IsStarTimerStarted = false;
  bool IsStarTimerEnded = false;

  // Props over the whole run, and in the second layout alone.
  int UseBackBoostTimes = 0;
  int UseShuffleBoostTimes = 0;
  int UseSuperBackBoostTimes = 0;
  int UseAddASeatBoostTimes = 0;
  int UseBackBoostTimes2 = 0;
  int UseShuffleBoostTimes2 = 0;
  int UseSuperBackBoostTimes2 = 0;
  int UseAddASeatBoostTimes2 = 0;

  // Taps in the first layout and in the second.
  int ClickCount1 = 0;
  int ClickCount2 = 0;
  int ResurrectTimes = 0;
  int ResurrectCoinTimes = 0;
  bool WatchedGiftBoxRV = false;

  int PigBankCoin = 0;
  int CollectGoldenCount = 0;
  int RankScore = 0;
};

// How a run ended.
struct LevelResultVO {
  bool victory = false;
  bool forceQuit = false;
  // "pass", "fail" or "quit".
  std::string levelResultStr;
  // A device stamp in milliseconds.
  int64_t levelEndTime = 0;
  int coin = 0;
  // Keys, or the collection room's tokens.
  int decoCoin = 0;
  int goldTile = 0;
  int RankScore = 0;
};

}  // namespace velmora
