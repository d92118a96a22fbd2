/*
 * Works out what may be claimed from the ladder's rows, the record's win count and its two bit
 * masks. No state of a level is kept beyond these, so the queries derive it afresh through
 * GetLevel and StateAgainst. Claim pays the wallet, adds to the summary, holds the lives and only
 * then marks and announces; ClaimableReward saves after one such claim, CollectAllReward once
 * after a whole sweep. Until SetLadder has run the ladder is empty and every reward reads as
 * locked.
 */
#include "liveops/battle_pass/pass_model.h"

#include <string>

#include "economy/wallet/user_data.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_traits.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"

namespace velmora {

void PassModel::SetLadder(Rows<PassReward> rows) {
  _ladder = std::move(rows);
  _rewardMap.clear();
  // Walks _ladder, since `rows` has been moved from. If two rows share an id, the later one
  // answers lookups while both stay in the ladder.
  for (const RowPtr<PassReward>& row : _ladder) _rewardMap.insert_or_assign(row->Id, row);
}

RowPtr<PassReward> PassModel::GetRewardConfById(int id) const {
  const auto found = _rewardMap.find(id);
  return found == _rewardMap.end() ? nullptr : found->second;
}

OrderedMap<int, int> PassModel::GetGoldRewards() const {
  OrderedMap<int, int> totals;
  for (const RowPtr<PassReward>& row : _ladder) {
    for (size_t i = 0; i < row->GoldRewardID.size() && i < row->GoldRewardNum.size(); ++i) {
      totals[row->GoldRewardID[i]] += row->GoldRewardNum[i];
    }
  }
  return totals;
}

int PassModel::GetLevel(int passCount) const {
  const int levels = static_cast<int>(_ladder.size()) - 1;
  // A ladder needs one level and the chest to count; with less the level is 1, while GetMaxLevel
  // gives 0 and so keeps every reward locked.
  if (levels < 1) return 1;
  for (int i = 0; i < levels; ++i) {
    // With thresholds 3, 7, 12 and a chest at 20, 5 wins give level 2 and 7 wins give level 3.
    // From 12 wins on no level lies above the count, and the result stays 3.
    if (_ladder[i]->UnlockLevelNum > passCount) return _ladder[i]->Id;
  }
  return _ladder[levels - 1]->Id;
}

int PassModel::GetNextLevel() const { return GetLevel(Record().PassCount()); }
int PassModel::GetLastLevel() const { return GetLevel(Record().LastOpenPassCount()); }

int PassModel::GetMaxLevel() const { return _ladder.size() < 2 ? 0 : _ladder[_ladder.size() - 2]->Id; }

int PassModel::GetCurLvele() const {
  const int next = GetNextLevel();
  const int max = GetMaxLevel();
  return next < max ? next - 1 : max;
}

bool PassModel::IsPassMaxLevel() const {
  // Measured against the chest's threshold, not the last level's: with levels up to 12 and the
  // chest at 20, 12 wins are not yet the end.
  return _ladder.empty() || Record().PassCount() >= _ladder.back()->UnlockLevelNum;
}

int PassModel::UnlockOf(int id) const {
  const RowPtr<PassReward> row = GetRewardConfById(id);
  // The 0 for an unknown id gives level 1 its start: no row has id 0, so its wins are counted from
  // zero.
  return row ? row->UnlockLevelNum : 0;
}

// With thresholds 3 and 7, level 2 takes 7 − 3 = 4 wins, and at a count of 5 it has 5 − 3 = 2 of
// them.
int PassModel::GetThisLevelNeedPassCount(int id) const { return UnlockOf(id) - UnlockOf(id - 1); }
int PassModel::GetPassLevelCount(int id) const { return Record().PassCount() - UnlockOf(id - 1); }

// From here GetLastLevel equals GetNextLevel until further wins are counted, so anything that
// compares the two must read them first.
void PassModel::ResetOpenPassCount() { Record().SetLastOpenPassCount(Record().PassCount()); }

RewardState PassModel::StateAgainst(int id, uint64_t claimed) const {
  const RowPtr<PassReward> row = GetRewardConfById(id);
  // The final chest's row, beyond the last level, has no free side.
  if (!row || id > GetMaxLevel() || GetNextLevel() < id || row->UnlockLevelNum > Record().PassCount()) {
    return RewardState::Lock;
  }
  // The level in progress passes the id test above and is held back by its threshold alone: at 5
  // wins with thresholds 3 and 7, level 2 is the next level yet stays locked.
  return IsNthBitSet(claimed, id) ? RewardState::Received : RewardState::Claimable;
}

RewardState PassModel::GetFreeRewardState(int id) const { return StateAgainst(id, Record().FreeStates()); }
RewardState PassModel::GetRewardState(int id) const { return StateAgainst(id, Record().GoldStates()); }

RewardState PassModel::GetGoldRewardState(int id) const {
  if (!Record().IsBuy()) return RewardState::Lock;
  const int max = GetMaxLevel();
  if (id <= max) return GetRewardState(id);
  // The final chest opens with the last level, whether or not that level's own gold reward has been taken.
  if (!GetRewardConfById(id) || GetRewardState(max) == RewardState::Lock) return RewardState::Lock;
  // The chest's bit is tested at max + 1, while a claim sets the bit at the row's own id. The
  // chest's row must therefore carry the id that follows the last level's.
  return IsNthBitSet(Record().GoldStates(), max + 1) ? RewardState::Received : RewardState::Claimable;
}

int PassModel::GetFirstClaimableIndex() const {
  for (size_t i = 0; i < _ladder.size(); ++i) {
    const int id = _ladder[i]->Id;
    if (GetFreeRewardState(id) == RewardState::Claimable || GetGoldRewardState(id) == RewardState::Claimable) {
      return static_cast<int>(i);
    }
  }
  return _traits.noClaimable;
}

int PassModel::CalculateCaimableCount() const {
  int count = 0;
  for (const RowPtr<PassReward>& row : _ladder) {
    // The comparisons add 0 or 1, so a row with both sides claimable counts twice.
    count += GetFreeRewardState(row->Id) == RewardState::Claimable;
    count += GetGoldRewardState(row->Id) == RewardState::Claimable;
  }
  return count;
}

ResList PassModel::ListOf(const std::vector<int>& ids, const std::vector<int>& counts) {
  ResList list;
  // An id without an amount stays in the list with count 0, so the result has as many entries as
  // `ids`. GetGoldRewards and TryStoreRes stop at the shorter column instead.
  for (size_t i = 0; i < ids.size(); ++i) list.emplace_back(ids[i], i < counts.size() ? counts[i] : 0);
  return list;
}

ResList PassModel::ClaimableReward(int confid, int type, int claimKind) {
  ResList paid = Claim(confid, type, claimKind);
  KeptClaims::SaveWithProfile();
  return paid;
}

ResList PassModel::Claim(int confid, int type, int claimKind) {
  const RowPtr<PassReward> row = GetRewardConfById(confid);
  if (!row) return {};
  const ResList paid = type == kGoldReward ? ListOf(row->GoldRewardID, row->GoldRewardNum)
                                           : ListOf(row->NormalRewardId, row->NormalRewardNum);
  UserData::Instance().AddRes(paid,
                              ItemChangeReasonArgs(_traits.claimReason, std::to_string(confid), std::to_string(type)));
  StoreResData(type, confid);
  // Follows StoreResData because it reads the summary, which must already include this reward.
  HoldStoredLives();
  ClaimedSuccess(type, confid, claimKind);
  return paid;
}

ResList PassModel::CollectAllReward() {
  OrderedMap<int, ResData> merged;
  const auto add = [&](const ResList& paid) {
    for (const ResData& amount : paid) {
      // The kind of a collect key keeps keys of different kinds apart.
      const int key = static_cast<int>(amount.id) * 1000 + amount.extra;
      // Starts at count 0 and sums up. The wallet was paid row by row in Claim, so this merging
      // shapes only the returned list.
      ResData& total = merged.try_emplace(key, ResData(amount.id, 0, amount.extra)).first->second;
      total.count += amount.count;
    }
  };
  // Copied: a claim may reload nothing, but the ladder must not change under the loop.
  const Rows<PassReward> ladder = _ladder;
  for (const RowPtr<PassReward>& row : ladder) {
    const RewardState free = GetFreeRewardState(row->Id);
    const RewardState gold = GetGoldRewardState(row->Id);
    if (free == RewardState::Claimable) add(Claim(row->Id, kFreeReward, 0));
    if (gold == RewardState::Claimable) add(Claim(row->Id, kGoldReward, 0));
  }
  if (!merged.empty()) KeptClaims::SaveWithProfile();
  ResList list;
  for (const auto& [key, amount] : merged) list.push_back(amount);
  return list;
}

void PassModel::ClaimedSuccess(int type, int id, int claimKind) {
  StorageBattlePassActivity& record = Record();
  if (type != kFreeReward) {
    record.SetGoldStates(SetNthBitToOne(record.GoldStates(), id));
  } else {
    record.SetFreeStates(SetNthBitToOne(record.FreeStates(), id));
  }
  // The bit is set before the event goes out: listeners such as the reward cells read the state
  // again and must find it received.
  if (_traits.claimCarriesKind) {
    EventDispatcher::Instance().DispatchEvent(_traits.events.claimed, {claimKind});
  } else {
    EventDispatcher::Instance().DispatchEvent(_traits.events.claimed);
  }
}

void PassModel::StoreResData(int type, int id) {
  const RowPtr<PassReward> row = GetRewardConfById(id);
  if (!row) return;
  if (type != kFreeReward) {
    TryStoreRes(row->GoldRewardID, row->GoldRewardNum);
  } else {
    TryStoreRes(row->NormalRewardId, row->NormalRewardNum);
  }
}

void PassModel::TryStoreRes(const std::vector<int>& ids, const std::vector<int>& cts) {
  for (size_t i = 0; i < ids.size() && i < cts.size(); ++i) {
    // Keyed by the resource id alone, so repeated claims add up: 2 and then 3 of one id are shown
    // as a single entry of 5, until ClearStoreRes.
    ResData& stored = _storeResMap.try_emplace(ids[i], ResData(ids[i], 0)).first->second;
    stored.count += cts[i];
  }
}

ResList PassModel::GetStoreRes() const {
  ResList list;
  for (const auto& [id, amount] : _storeResMap) list.push_back(amount);
  return list;
}

}  // namespace velmora
