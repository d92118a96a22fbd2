/*
 * Checks the care-level model's rules on a small level table of its own: which level is next, when
 * records are made or dropped, what a claim pays, when a reminder shows and how a video file is
 * written. The fixture loads that table into the config manager, and the tests then set up player
 * progress through its helpers and ask the model. Model, table and storage are reached through
 * shared accessors, so what a helper writes is what the model reads. The table and the model's
 * video paths are released after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "framework/settings/file_path_tools.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/content_test.h"

namespace velmora {
namespace {

using namespace ASMR;

// Levels 1 to 4 open after 0, 3, 6 and never tile levels; level 7 is the list's first, two-tiered, after 10.
constexpr std::string_view kLevels = R"(
level 1 res=1 object=Level1 unlock=1 tiers=1 rewards=101:5,201:1
level 2 res=101 object=Level2 unlock=3 tiers=1 rewards=101:5,201:1
level 3 res=3 object=Level3 unlock=6 tiers=1 rewards=101:5,201:1
level 4 res=4 object=Level4 unlock=0 tiers=1 rewards=101:5,201:1
level 7 res=101 object=Level7 unlock=10 tiers=2 rewards=101:10,201:2 amounts2=5,1 amounts3=1,0
)";

class AsmrModel : public ContentTest {
 protected:
  AsmrModel() {
    LaunchSubSystem<StorageSubSystem>();
    LaunchSubSystem<UserData>();
    LevelScript::Sheets sheets;
    LevelScript::Read(kLevels, sheets);
    ASMRConfigManager::Instance().Use(std::move(sheets));
    // The model lasts the process: the videos that an earlier test wrote lie in that test's data folder.
    M().UnloadVideoURL();
  }
  // Runs before the base class's destructor, so the model and the table are let go while
  // ContentTest's own part still stands.
  ~AsmrModel() override {
    // Nor may the files this test wrote be handed to the tests that follow, whose data folders are their own.
    M().UnloadVideoURL();
    ASMRConfigManager::Instance().Unload();
  }

  static Model& M() { return Model::Instance(); }
  // Hands out the live record by reference: clearing or adding level records through it changes
  // what the model sees next.
  static StorageASMR& Profile() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }
  static void Played(int count) { StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(count); }
  // Also marks the level entered, whatever `finished` says. A level that already has a record
  // keeps that one, so calling this twice for an id changes its state and adds no duplicate.
  static LevelInfoPtr Finished(int id, bool finished = true) {
    const LevelInfoPtr record = M().AddLevelStorage(id);
    record->SetIsFinished(finished);
    record->SetEntered(true);
    return record;
  }
  // Keeps the stored order, so the comparisons below check the order of the records as well as
  // which exist.
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (const LevelInfoPtr& record : Profile().LevelInfos()) ids.push_back(record->Id());
    return ids;
  }
};

TEST_F(AsmrModel, TheLevelToPlayIsTheFirstUnfinishedRecordAndALookupMakesTheFirstRecord) {
  EXPECT_EQ(M().GetCurrentUnlockLevelId(), 1);
  ASSERT_TRUE(M().GetLevelStorageByLevelId(3));
  // Had the query above made a record for level 1, it would be listed here too.
  EXPECT_EQ(Ids(), std::vector<int>{3});
  Profile().LevelInfos().Clear();
  Finished(1);
  Finished(2, false);
  Finished(3);
  EXPECT_EQ(M().GetCurrentUnlockLevelId(), 2);
  Finished(2);
  // With no unfinished record left, the answer stays on the last one, 3.
  EXPECT_EQ(M().GetCurrentUnlockLevelId(), 3);
}

TEST_F(AsmrModel, TheLobbyWalkOpensALevelAfterAFinishedOneOnceItsTileLevelsArePlayed) {
  Played(4);
  M().PreCreateLevelStorage();
  EXPECT_EQ(Ids(), std::vector<int>{1});
  M().PreCreateLevelStorage();
  // Four tile levels played cover the 3 that level 2 asks for, but level 1 is still unfinished, so
  // a second walk adds nothing.
  EXPECT_EQ(Ids(), std::vector<int>{1});
  Finished(1);
  M().PreCreateLevelStorage();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  Finished(2);
  // This makes record 3 directly; the walk had not offered it, with 4 played of the 6 it needs.
  Finished(3);
  Played(100);
  M().PreCreateLevelStorage();
  // Level 4 is not offered yet, whatever the player has played.
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AsmrModel, TheCleanUpDropsRecordsAheadOfThePlayerOnceAndKeepsThoseOfLevelsNoLongerInTheTable) {
  Played(3);
  Finished(1);
  Finished(2);
  Finished(3);
  Finished(99);
  M().PreCreateLevelStorage();
  // With 3 played, level 2 (needs 3) stays and level 3 (needs 6) goes, though finished. 99 has no
  // row to be measured against and stays.
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 99}));
  EXPECT_EQ(Profile().IsClearVersion(), 1);
  Finished(3);
  Played(0);
  M().PreCreateLevelStorage();
  // The mark set by the first clean-up holds it back now: record 3 survives with 0 played, and
  // sits last because it was added again.
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 99, 3}));
}

TEST_F(AsmrModel, EachTierPaysTheSumOfTheAmountListsAndAClaimedLevelPaysNothing) {
  const RowPtr<Level> row = M().GetLevelConfig(7);
  const LevelInfoPtr record = Finished(7);
  record->SetMaxComplete(100);
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  for (int claim = 1; claim <= 3; ++claim) {
    const std::vector<LevelReward> rewards = M().RewardsOfClaim(*row, record);
    ASSERT_EQ(rewards.size(), 2u);
    // Coins are 10 + 5 + 1 = 16 and the second item 2 + 1 + 0 = 3, the same for both tiers. The
    // third claim still lists two rewards, with zero amounts.
    EXPECT_EQ(rewards[0].itemCount, claim <= 2 ? 16 : 0) << claim;
    EXPECT_EQ(rewards[1].itemCount, claim <= 2 ? 3 : 0) << claim;
    M().ClaimRewards(*row, record, rewards, 100);
    // The pass count rises on the unpaid third claim too, while the claimed reward ids stop at the
    // two tiers.
    EXPECT_EQ(record->PassTime(), claim);
  }
  EXPECT_EQ(record->GetRewardId().Count(), 2);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 32);
  EXPECT_EQ(StorageManager::GetStorage<StorageM3Game>()->WinResData().ValueOr(101, 0), 32);
}

TEST_F(AsmrModel, AReminderShowsForAnUnenteredLevelAfterAnEnteredOneAndNotTwiceADay) {
  Played(20);
  Finished(1);
  const LevelInfoPtr second = M().AddLevelStorage(2);
  EXPECT_TRUE(M().IsPreEntered(2));
  EXPECT_TRUE(M().IsHasReminder(2));
  second->SetExposureTime(static_cast<uint64_t>(APIManager::Instance().GetServerTime()));
  EXPECT_FALSE(M().IsHasReminder(2));
  EXPECT_FALSE(M().IsHasReminder(4));
  second->SetEntered(true);
  // Takes away the shown-today reason, so the entered flag alone must silence the reminder.
  second->SetExposureTime(0);
  EXPECT_FALSE(M().IsHasReminder(2));
}

TEST_F(AsmrModel, AVideoIsWrittenOnceUnderItsOwnNameAndAnUnsafeNameIsRefused) {
  const Level& row = *M().GetLevel1Config();
  // The key lower-cases the name and, with the last argument true, ends in _sd.
  EXPECT_EQ(Model::VideoKey(row, "Bubbles", true), "asmr/levels/level1/video/bubbles_sd");
  const std::string path = M().GetVideoURL(row, "bubbles", false);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::file_size(path) > 0);
  // Written once: a file that is there stays as it is.
  M().UnloadVideoURL();
  // The marker goes in after the unload, so the next call has to go by the file on disk; writing
  // the video again would replace "kept".
  Files::Write(path, "kept");
  EXPECT_EQ(M().GetVideoURL(row, "bubbles", false), path);
  EXPECT_EQ(Files::Read(path), "kept");
  // Refusal comes back as an empty path, for a name with a slash as for an empty one.
  for (const char* name : {"../../escape", "a/b", ""}) EXPECT_EQ(M().GetVideoURL(row, name, false), "") << name;
}

}  // namespace
}  // namespace velmora
