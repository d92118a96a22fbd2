#pragma once

#include <string>

#include "configs/rows/level_rows.h"
#include "engine/core/callback.h"
#include "framework/core/singleton.h"

namespace velmora {

class StorageGolden;

// The golden-tile mission: for a while, won levels may carry golden tiles, which fill a ladder of goals that each pay a
// reward. After the last goal, or when the time is up, it rests, and then starts again from the bottom. Times are the
// server's milliseconds.
class GoldCollectionModule : public Singleton<GoldCollectionModule> {
 public:
  bool IsPassedLevel() const;
  bool IsOpen() const;
  // Starts a mission when one is due; true when it did.
  bool Init();
  RowPtr<TableGoldenTileConfig> GetGoldenTileConfig() const;
  int GetCurConfigIndex() const;
  int GoldNum() const;
  void CollectionGold(int goldNum);
  void NextReward(Action<> endCall = {});
  std::string GetLeftTimeString() const;

  static StorageGolden& storageGolden();
  static int64_t Now();

 private:
  // A mission begun on a clock that ran ahead ends no later than its length from now, once the clock is right.
  static void HoldWithinItsLength();
};

}  // namespace velmora
