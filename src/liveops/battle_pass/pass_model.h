#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "configs/core/table.h"
#include "economy/rewards/reward_claim.h"
#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "engine/data/enum_names.h"
#include "liveops/battle_pass/pass_config.h"
#include "liveops/core/activities/reward_state.h"

namespace velmora {

struct PassTraits;
class StorageBattlePassActivity;

// The kind of a claim, for the ladder's claim operations.
inline constexpr int kFreeReward = 0;
inline constexpr int kGoldReward = 1;

// The ladder of a pass and the player's claims on it. Rows 0 to n − 2 of the ladder are the levels, with ids 1 … n − 1;
// the last row is the final gold chest, whose UnlockLevelNum ends the counting. A level's own UnlockLevelNum is the
// count of wins at which it is reached. Claims are bits of the record's masks at the row's id, so a ladder holds at
// most 63 rows.
class PassModel {
 public:
  using RecordSource = std::function<StorageBattlePassActivity&()>;

  PassModel(const PassTraits& traits, RecordSource record) : _traits(traits), _record(std::move(record)) {}

  const PassTraits& Traits() const { return _traits; }
  StorageBattlePassActivity& Record() const { return _record(); }

  void SetLadder(Rows<PassReward> rows);
  const Rows<PassReward>& Ladder() const { return _ladder; }
  // Null for an id that no row has.
  RowPtr<PassReward> GetRewardConfById(int id) const;
  // Per resource, the gold rewards of every row, the final chest's included, in the order met.
  OrderedMap<int, int> GetGoldRewards() const;

  // The level in progress at that count: the first whose threshold lies above it, and at most the last level.
  int GetLevel(int passCount) const;
  int GetNextLevel() const;
  // The level that was in progress when the main window last showed the progress.
  int GetLastLevel() const;
  int GetMaxLevel() const;
  // The level counted as done, for analytics and the guides.
  int GetCurLvele() const;
  bool IsPassMaxLevel() const;
  // The wins that the level takes, and those made inside it so far. The second can exceed the first.
  int GetThisLevelNeedPassCount(int id) const;
  int GetPassLevelCount(int id) const;
  void ResetOpenPassCount();

  RewardState GetFreeRewardState(int id) const;
  // The gold side by the count alone, as if the gold pass were bought.
  RewardState GetRewardState(int id) const;
  RewardState GetGoldRewardState(int id) const;
  // The row position of the first claimable row, or the traits' noClaimable.
  int GetFirstClaimableIndex() const;
  int CalculateCaimableCount() const;

  // Pays a reward into the wallet without looking at its state, records it for the summary, marks it claimed and
  // announces the claim. `claimKind` goes with the announcement when the traits say so. The reward and its mark are on
  // the disk before this returns, and so before anything shows them.
  ResList ClaimableReward(int confid, int type, int claimKind = 0);
  // Every claimable reward, merged per resource in the order met, kept on the disk in one save.
  ResList CollectAllReward();
  void ClaimedSuccess(int type, int id, int claimKind = 0);

  // The summary of what was claimed since the main window opened. Its goods fly to the bars from the window that
  // shows it as the main window closes: until then the unlimited lives in it stay out of the bars, as the coins do.
  void StoreResData(int type, int id);
  void TryStoreRes(const std::vector<int>& ids, const std::vector<int>& cts);
  void ClearStoreRes() { _storeResMap = {}; }
  ResList GetStoreRes() const;
  // After a window over the main one has claimed: the lives stay held as the summary has them.
  void HoldStoredLives() { _storedLives.HoldUnlimitedLivesOf(GetStoreRes()); }
  // To the summary's window, once it shows; or back to the bars, when none can show.
  void HandOverStoredLives() { _storedLives.HandOverUnlimitedLives(); }
  void ReleaseStoredLives() { _storedLives.ReleaseUnlimitedLives(); }

  static uint64_t SetNthBitToOne(uint64_t number, int n) { return number | (uint64_t{1} << (n & 63)); }
  static bool IsNthBitSet(uint64_t number, int n) { return (number >> (n & 63)) & 1; }

 private:
  int UnlockOf(int id) const;
  RewardState StateAgainst(int id, uint64_t claimed) const;
  static ResList ListOf(const std::vector<int>& ids, const std::vector<int>& counts);
  // ClaimableReward without the save.
  ResList Claim(int confid, int type, int claimKind);

  const PassTraits& _traits;
  RecordSource _record;
  Rows<PassReward> _ladder;
  std::map<int, RowPtr<PassReward>> _rewardMap;
  OrderedMap<int, ResData> _storeResMap;
  RewardClaim _storedLives;
};

}  // namespace velmora
