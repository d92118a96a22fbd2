/*
 * Checks the pass model's level arithmetic, reward states and claims against a small hand-built
 * ladder, with no window involved. The fixture gives the model a callback to its own record, so a
 * test writes wins, the purchase flag or claimed bits there and reads the outcome through the
 * model. Claims also reach the shared wallet, so balances are compared with one read beforehand.
 */
#include "liveops/battle_pass/pass_model.h"
#include "economy/wallet/user_data.h"
#include "liveops/battle_pass/pass_test.h"

namespace velmora {
namespace {

constexpr int kCoin = 101, kKey = 201;

// Levels 1 to 3 reached at 2, 5 and 9 wins, and the final chest, where counting stops, at 12. Each level pays 50
// coins free and 30 coins and a key with the gold pass.
Rows<PassReward> SmallLadder() {
  Rows<PassReward> rows;
  for (const auto& [id, unlock] : {std::pair{1, 2}, {2, 5}, {3, 9}, {4, 12}}) {
    auto row = std::make_shared<PassReward>();
    row->Id = id;
    row->UnlockLevelNum = unlock;
    // The comma keeps both assignments under the condition, so row 4, the chest, carries gold
    // rewards alone.
    if (id < 4) row->NormalRewardId = {kCoin}, row->NormalRewardNum = {50};
    row->GoldRewardID = {kCoin, kKey};
    row->GoldRewardNum = {30, 1};
    rows.push_back(row);
  }
  return rows;
}

class PassModelTest : public PassTest {
 protected:
  PassModelTest() { model.SetLadder(SmallLadder()); }

  StorageBattlePassActivity record;
  // The record is handed out by reference, so a later change to it shows in the model. It is
  // declared before the model so that it outlives it.
  PassModel model{kBattlePass, [this]() -> StorageBattlePassActivity& { return record; }};
};

TEST_F(PassModelTest, TheLevelInProgressFollowsTheThresholds) {
  const struct {
    int wins, next, current;
    // At 9 wins all three levels are reached, so the next level stays at 3, yet the cap waits for
    // the chest's 12.
    bool atCap;
  } cases[] = {{0, 1, 0, false}, {2, 2, 1, false}, {5, 3, 3, false}, {9, 3, 3, false}, {12, 3, 3, true}};
  for (const auto& [wins, next, current, atCap] : cases) {
    record.SetPassCount(wins);
    EXPECT_EQ(model.GetNextLevel(), next) << wins;
    EXPECT_EQ(model.GetCurLvele(), current) << wins;
    EXPECT_EQ(model.IsPassMaxLevel(), atCap) << wins;
  }
  record.SetPassCount(6);
  EXPECT_EQ(model.GetMaxLevel(), 3);
  // Level 3 spans 9 - 5 = 4 wins, and 6 wins stand 6 - 5 = 1 into it.
  EXPECT_EQ(model.GetThisLevelNeedPassCount(3), 4);
  EXPECT_EQ(model.GetPassLevelCount(3), 1);
  EXPECT_EQ(model.GetThisLevelNeedPassCount(1), 2) << "the first level counts from nothing";
}

TEST_F(PassModelTest, GoldRewardsWaitForTheGoldPassAndTheChestOpensWithTheLastLevel) {
  record.SetPassCount(9);
  for (const int id : {1, 2, 3, 4}) EXPECT_EQ(model.GetGoldRewardState(id), RewardState::Lock) << id;
  EXPECT_EQ(model.GetFreeRewardState(3), RewardState::Claimable);
  EXPECT_EQ(model.GetFreeRewardState(4), RewardState::Lock) << "the chest has no free side";
  EXPECT_EQ(model.CalculateCaimableCount(), 3);

  record.SetIsBuy(true);
  EXPECT_EQ(model.GetGoldRewardState(3), RewardState::Claimable);
  EXPECT_EQ(model.GetGoldRewardState(4), RewardState::Claimable) << "even with level 3's own gold reward unclaimed";
  // Three free rewards and four gold ones: at 9 wins the chest already counts, though its own row
  // says 12.
  EXPECT_EQ(model.CalculateCaimableCount(), 7);

  const int keys = UserData::Instance().GetRes(ResourceId::Key);
  model.ClaimableReward(4, kGoldReward);
  EXPECT_TRUE(PassModel::IsNthBitSet(record.GoldStates(), 4));
  EXPECT_EQ(model.GetGoldRewardState(4), RewardState::Received);
  EXPECT_EQ(model.GetGoldRewardState(3), RewardState::Claimable);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Key), keys + 1);
}

TEST_F(PassModelTest, CollectAllPaysEveryClaimableRewardOnceMergedPerResource) {
  record.SetPassCount(5);
  record.SetIsBuy(true);
  record.SetFreeStates(PassModel::SetNthBitToOne(0, 1));
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);

  const ResList paid = model.CollectAllReward();
  ASSERT_EQ(paid.size(), 2u);
  // Level 1's free 50 is marked as claimed, which leaves level 2's 50 and the gold 30 of both
  // levels; their two keys merge too.
  EXPECT_EQ(paid[0], ResData(ResourceId::Coin, 50 + 30 + 30));
  EXPECT_EQ(paid[1], ResData(ResourceId::Key, 2));
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 110);
  EXPECT_EQ(model.CalculateCaimableCount(), 0);
  EXPECT_TRUE(model.CollectAllReward().empty()) << "nothing is paid twice";
  EXPECT_EQ(model.GetFirstClaimableIndex(), kBattlePass.noClaimable);

  // The summary for the window's closing holds the claims made since it was cleared.
  const ResList summary = model.GetStoreRes();
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary[0].count, 110);
  model.ClearStoreRes();
  EXPECT_TRUE(model.GetStoreRes().empty());
}

TEST_F(PassModelTest, ALadderTooShortForALevelClaimsNothing) {
  for (const int rows : {0, 1}) {
    Rows<PassReward> ladder = SmallLadder();
    ladder.resize(rows);
    model.SetLadder(ladder);
    // Twenty wins pass each threshold in the ladder, so an empty claim comes from the missing rows
    // and not from too few wins.
    record.SetPassCount(20);
    EXPECT_EQ(model.GetLevel(20), 1) << rows;
    EXPECT_EQ(model.CalculateCaimableCount(), 0) << rows;
    EXPECT_TRUE(model.IsPassMaxLevel()) << rows;
    EXPECT_TRUE(model.ClaimableReward(7, kFreeReward).empty()) << "no row has that id";
  }
}

}  // namespace
}  // namespace velmora
