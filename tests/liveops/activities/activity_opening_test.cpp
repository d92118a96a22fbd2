/*
 * Checks when an activity can be previewed and when it unlocks, from one list of conditions read
 * with two sets of thresholds. UpdateState writes the outcome to the stored record: the preview
 * first, later the unlocking together with the row chosen. Level counts live in the storage, so a
 * test sets them before it asks.
 */
#include "liveops/core/activities/activity_opening.h"

#include <gtest/gtest.h>

#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

// Its id differs from the 7 that the record starts with, so a change of row can be seen.
struct OpeningMapping {
  int ActivityId = 9;
};

class ActivityOpeningTest : public StorageTest {
 protected:
  // The conditions read this count when they are asked, so an opening made earlier answers for the
  // new count too.
  static void Play(int levels) { StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(levels); }
  // Seen from level 5 played, open from level 20.
  PreviewedOpenCondition row = {{{1}, {5}}, {20}};
};

TEST_F(ActivityOpeningTest, TheOneListOfConditionsIsReadWithEachTestsThresholds) {
  const auto opening = ActivityOpening::Of(row);
  struct Case {
    int played;
    bool preview, unlock;
  };
  // Both sides of each threshold: 5 and 20 themselves pass, 4 and 19 don't.
  for (const Case& c : {Case{4, false, false}, Case{5, true, false}, Case{19, true, false}, Case{20, true, true}}) {
    Play(c.played);
    EXPECT_EQ(opening.PreviewPasses(), c.preview) << c.played;
    EXPECT_EQ(opening.UnlockPasses(), c.unlock) << c.played;
  }

  Play(20);
  // Enough levels aren't enough alone: with 20 played, either flag being false keeps the activity
  // closed.
  EXPECT_TRUE(opening.IsOpen(true, true));
  EXPECT_FALSE(opening.IsOpen(false, true));
  EXPECT_FALSE(opening.IsOpen(true, false));
  EXPECT_TRUE(opening.IsPreviewOpen(true, true));
  EXPECT_FALSE(opening.IsPreviewOpen(true, false));

  // The screw mode's thresholds count its own levels.
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(3);
  // The levels played still stand at 20, yet 3 screw levels fall short of the preview's 5.
  EXPECT_FALSE(ActivityOpening::Of(row, ActivityOpening::Levels::Screw).PreviewPasses());
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(25);
  EXPECT_TRUE(ActivityOpening::Of(row, ActivityOpening::Levels::Screw).UnlockPasses());
}

TEST_F(ActivityOpeningTest, TheOpeningLevelIsTheFirstOpeningThresholdPlusOne) {
  // The threshold counts levels already played: after 20 of them, level 21 is the first with the
  // activity open.
  EXPECT_EQ(ActivityOpening::Of(row).OpenLevel(), 21);
  EXPECT_EQ(ActivityOpening::Of(row).OpenLevelText(true), "21");
  EXPECT_EQ(ActivityOpening::Of(row).OpenLevelText(false), "");
  row.OpenTypePreview = {};
  EXPECT_EQ(ActivityOpening::Of(row).OpenLevel(), std::nullopt);
  EXPECT_EQ(ActivityOpening::Of(row).OpenLevelText(true), "");
  // Without a preview both tests read the one list that is given.
  EXPECT_EQ(ActivityOpening::Unlocking(row).OpenLevel(), 6);
}

TEST_F(ActivityOpeningTest, TheStepRemembersThePreviewAndUnlocksWithTheConfigChosenAgain) {
  const auto opening = ActivityOpening::Of(row);
  StorageSandyTreasureActivity record;
  record.SetActiveId(7);
  const OpeningMapping mapping;
  int rechosen = 0;
  bool open = false;
  // Gives UpdateState's answer, which in these steps is true just when the row was chosen. A null
  // mapping means that there is no row to choose.
  const auto step = [&](bool hasMapping) {
    return opening.UpdateState(
        record, hasMapping ? &mapping : nullptr, [&] { return open; },
        [&] {
          EXPECT_EQ(record.ActiveId(), 9) << "the mapping's row, chosen before the model is built";
          ++rechosen;
        });
  };

  Play(4);
  EXPECT_FALSE(step(true));
  EXPECT_FALSE(record.IsActivityCanPreview());

  Play(10);
  // At 10 levels the preview is noted in the record, but the step reports no opening and the old
  // row 7 stays.
  EXPECT_FALSE(step(true));
  EXPECT_TRUE(record.IsActivityCanPreview());
  EXPECT_FALSE(record.IsActivityUnlock());
  EXPECT_EQ(record.ActiveId(), 7);

  Play(20);
  EXPECT_FALSE(step(false)) << "no mapping row, nothing to open";
  EXPECT_FALSE(record.IsActivityUnlock());
  EXPECT_TRUE(step(true));
  EXPECT_TRUE(record.IsActivityUnlock());
  EXPECT_EQ(record.ActiveId(), 9);
  EXPECT_EQ(rechosen, 1);

  // Unlocked but outside its window: chosen again, and the same row counts no change in the profile; open: left
  // alone.
  const uint64_t version = StorageManager::Instance().LocalVersion();
  EXPECT_TRUE(step(true));
  EXPECT_EQ(rechosen, 2);
  EXPECT_EQ(StorageManager::Instance().LocalVersion(), version);
  // The step reads this variable by reference, so the same opening now finds its activity open.
  open = true;
  EXPECT_FALSE(step(true));
  EXPECT_EQ(rechosen, 2);
}

// The window counts as open from the start, yet the step at 5 levels still chooses the row,
// because the record wasn't unlocked before it. The next step finds both true and does nothing.
TEST_F(ActivityOpeningTest, ARecordWithoutAPreviewUnlocksOnTheOneList) {
  const auto opening = ActivityOpening::Unlocking(row);
  StorageMushroomActivity record;
  int rechosen = 0;
  const OpeningMapping mapping;
  const auto step = [&] { return opening.UpdateState(record, &mapping, [] { return true; }, [&] { ++rechosen; }); };
  Play(4);
  EXPECT_FALSE(step());
  Play(5);
  EXPECT_TRUE(step());
  EXPECT_TRUE(record.IsActivityUnlock());
  EXPECT_FALSE(step()) << "unlocked and open";
  EXPECT_EQ(rechosen, 1);
}

}  // namespace
}  // namespace velmora
