/*
 * Runs the mushroom activity in a live game and checks how wins fill its baskets, how claims pay
 * and move on, and which set-ups keep it closed. Wins go straight to the manager and raise one
 * pass count, which is measured against each basket's threshold, while claims advance a separate
 * basket index. The two move independently, so several baskets can be full before the first is
 * claimed. Listing a new activity id begins a new run with its own reward group.
 */
#include <vector>

#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_data_model.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

// The baskets on their shipped set-up (3, 8 and 15), open in the running game.
class MushroomTest : public EngineTest {
 protected:
  MushroomTest() {
    game.EnterLobby();
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
    LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
  }

  void List(const std::string& id = "baskets_1") {
    proto::SGetResActivities list;
    const int64_t now = APIManager::Instance().GetServerTime();
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(id);
    entry.set_activity_type(baskets.Guid());
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + 2 * kHour);
    ActivityManager::Instance().ParseActivityServerData(list);
    game.Step(2);
  }
  void Win(int times = 1) {
    for (int i = 0; i < times; ++i) baskets.LevelComplete();
  }
  void Claim() {
    // Read once, so that the index and the row's id name the same basket; a claim moves the index
    // on.
    const int index = baskets.CurBasketIndex();
    baskets.ReceiveAward(index, baskets.GetMushroomRewardList()[index]->Id);
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
};

TEST_F(MushroomTest, WinsFillTheBasketsInOrderAndTheBarStopsAtTheOneInHand) {
  List();
  ASSERT_TRUE(baskets.IsActive());
  // Nine wins pass the thresholds 3 and 8 but not 15, so two baskets are full and the third is
  // locked.
  Win(9);
  EXPECT_EQ(baskets.PassCount(), 9);
  std::vector<RewardState> states;
  for (int k = 0; k < 3; ++k) states.push_back(baskets.GetRewardStateByIndex(k));
  using enum RewardState;
  EXPECT_TRUE(states == (std::vector<RewardState>{Claimable, Claimable, Lock}))
      << static_cast<int>(states[0]) << static_cast<int>(states[1]) << static_cast<int>(states[2]);
  // The bar is a share of the last threshold, 15, and is capped at the basket in hand. With 9 wins
  // it shows 3 until the first claim, then 8, and after the second claim the full 9, since 15 is
  // no longer a limit.
  EXPECT_FLOAT_EQ(baskets.GetNextProgressValue(), 3.f / 15);

  const int coins = Coins();
  const int paid = ActivityMushroomManager::RewardsOf(*baskets.GetMushroomRewardList()[0]).front().count;
  Claim();
  EXPECT_EQ(Coins(), coins + paid);
  EXPECT_FLOAT_EQ(baskets.GetNextProgressValue(), 8.f / 15);
  Claim();
  EXPECT_FLOAT_EQ(baskets.GetNextProgressValue(), 9.f / 15);

  LevelDataModel::Instance().levelEnum = LevelEnum::Challenge;
  Win();
  EXPECT_EQ(baskets.PassCount(), 9) << "a daily challenge adds nothing";
  LevelDataModel::Instance().levelEnum = LevelEnum::Normal;
}

TEST_F(MushroomTest, TheLastBasketEndsTheRun) {
  List();
  Win(15);
  for (int k = 0; k < 3; ++k) Claim();
  // The index stays at 2 after the last claim instead of moving to 3, so it still points into the
  // list of three rows.
  EXPECT_EQ(baskets.CurBasketIndex(), 2);
  EXPECT_FALSE(baskets.IsActive());
  // A win after the run has ended must not be added to the count.
  Win();
  EXPECT_EQ(baskets.PassCount(), 15);
  EXPECT_FALSE(baskets.CanShowUI());
}

// A later run in the same session pays its own group, from its first basket.
TEST_F(MushroomTest, ASecondRunCollectsItsGroupAfresh) {
  List("baskets_1");
  const int firstGroup = baskets.StorageMushroom().RewardGroupId();
  Win(3);
  // This claim moves the first run's index to 1, so the 0 expected later shows that the new run
  // started over.
  Claim();

  List("baskets_2");
  baskets.UpdateActivityState();
  const int secondGroup = baskets.StorageMushroom().RewardGroupId();
  EXPECT_NE(secondGroup, firstGroup) << "the shipped set-up offers two groups";
  // Fetched after the second listing, because the rows must belong to the new group; the payment
  // below is compared with the first of them.
  const auto& rows = baskets.GetMushroomRewardList();
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_EQ(row->RewardGroupId, secondGroup);
  EXPECT_EQ(baskets.CurBasketIndex(), 0);
  Win(3);
  const int coins = Coins();
  Claim();
  EXPECT_EQ(Coins(), coins + ActivityMushroomManager::RewardsOf(*rows[0]).front().count);
  EXPECT_EQ(baskets.CurBasketIndex(), 1) << "not past the last basket";
}

// Set-ups from the server that cannot be played keep the baskets closed.
TEST_F(MushroomTest, NoBasketsOrTooFewRewardsKeepTheActivityClosed) {
  const auto sheets = [](const std::string& chests, const std::string& rows) {
    return R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 1}],
      "activityconfig": [{"Id": 1, "OpenType": [1], "OpenTypeParam": [5], "RewardGroupId": [1], "ChestData": )" +
           chests + R"(}], "rewardsmushroom": )" + rows + "}";
  };
  const std::string two = R"([{"Id": 1, "RewardGroupId": 1, "RewardIds": [101], "Nums": [5]},
                              {"Id": 2, "RewardGroupId": 1, "RewardIds": [101, 1], "Nums": [9]}])";
  // The first case has no baskets at all; the second has three baskets but only two reward rows,
  // so the last one would have nothing to pay.
  for (const auto& [chests, rows] :
       std::vector<std::pair<std::string, std::string>>{{"[]", two}, {"[3, 8, 15]", two}}) {
    MushroomConfigManager::Instance().InitConfig(MetaData{43, 43, 100}, sheets(chests, rows));
    ASSERT_TRUE(MushroomConfigManager::Instance().IsRemote());
    // Cleared so that the check below sees whether this set-up was accepted, not the result of an
    // earlier one.
    baskets.IsInited = false;
    // Each case is listed under an id of its own, so the second is not taken for a continuation of
    // the first.
    List(chests == "[]" ? "closed_1" : "closed_2");
    baskets.InitServerDataFinish();
    EXPECT_FALSE(baskets.IsActive()) << chests;
    EXPECT_FALSE(baskets.IsInited) << chests;
  }
}

}  // namespace
}  // namespace velmora
