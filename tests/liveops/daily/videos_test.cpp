/*
 * Drives the video shop through one shared model, under a clock the tests move by hand. Each test
 * takes the current chain, finishes items by row and index, then reads back the current index, the
 * cooldown or the picture. The fixture reports level 100 first, and the opening test asserts that
 * the shop is then open.
 */
#include "liveops/daily/daily_test.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/daily/videos/daily_rv_views.h"
#include "storage/records/storage_home.h"

namespace velmora {
namespace {

class VideoShopTest : public DailyTest {
 protected:
  VideoShopTest() { Shop().LevelPassed4RVShop(100); }
  static DailyRVModel& Shop() { return DailyRVModel::Instance(); }
  static int Current() { return Shop().CurRvShopElementIdx(); }
};

TEST_F(VideoShopTest, OpensByLevelsAndMovesOnItemByItem) {
  ASSERT_TRUE(Shop().IsRVShopOpen());
  const auto& chain = Shop().GetCurRVShopList();
  ASSERT_GE(chain.size(), 2u);
  // Nothing paid yet: a later item is refused.
  EXPECT_FALSE(Shop().RVShopFinishItem(*chain[1], 1));
  EXPECT_TRUE(Shop().RVShopFinishItem(*chain[0], 0));
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(Shop().HasGotInCurRVShopList(0));
}

TEST_F(VideoShopTest, ACoolingItemWaitsAndShowsItsCountdown) {
  const auto& chain = Shop().GetCurRVShopList();
  Shop().RecordVideoStart();
  // Finishing items 0 and 1 makes index 2 the next one. With no time passed since the recorded
  // video the text shows the full 60 seconds, and a skip of 61 ends one second past them.
  for (int i = 0; i < 2; ++i) Shop().RVShopFinishItem(*chain[i], i);
  // The third waits a minute after the video before it.
  EXPECT_TRUE(Shop().IsCooling(2));
  EXPECT_EQ(Shop().GetCurRVShopListPerItemCDTimeString(2), "01:00");
  Skip(61);
  EXPECT_FALSE(Shop().IsCooling(2));
  EXPECT_EQ(Shop().GetCurRVShopListPerItemCDTimeString(2), "");
}

// The device's clock set back after a video leaves that video in the future: the item cools for its minute from then
// on, and no longer.
TEST_F(VideoShopTest, ACoolingItemWaitsNoLongerThanItsTimeWhenTheClockIsSetBack) {
  const auto& chain = Shop().GetCurRVShopList();
  Shop().RecordVideoStart();
  for (int i = 0; i < 2; ++i) Shop().RVShopFinishItem(*chain[i], i);
  for (const double back : {3600.0, 86400.0}) {
    SCOPED_TRACE(back);
    Clock::Manual()->SetUtcNow(DateTime::UtcNow().AddSeconds(-back));
    EXPECT_TRUE(Shop().IsCooling(2));
    Skip(61);
    EXPECT_FALSE(Shop().IsCooling(2));
    Shop().RecordVideoStart();
  }
}

TEST_F(VideoShopTest, ANewLocalDayBringsANewChain) {
  const auto& chain = Shop().GetCurRVShopList();
  Shop().RVShopFinishItem(*chain[0], 0);
  // On the same day this call leaves the index at 1; the later call, after midnight, puts it back
  // to 0.
  Shop().UpdateRVShopState();
  EXPECT_EQ(Current(), 1);
  Clock::Manual()->SetUtcNow(DateTime(2026, 12, 31, 23, 59, 0));
  Shop().RefreshRVShopList();
  Shop().RVShopFinishItem(*Shop().GetCurRVShopList()[0], 0);
  // From 23:59:00 UTC this lands on 00:01:00 of 1 January, so the item just finished belongs to
  // the day before.
  Skip(120);
  Shop().UpdateRVShopState();
  EXPECT_EQ(Current(), 0);
  EXPECT_FALSE(Shop().HasGotInCurRVShopList(0));
}

TEST_F(VideoShopTest, TheItemsPictureFollowsTheChainAndEndsWithIt) {
  const auto& chain = Shop().GetCurRVShopList();
  for (int i = 0; i < std::ssize(chain); ++i) {
    const SpritePtr picture = Shop().GetCurRVShopListItemImg();
    ASSERT_TRUE(picture) << "item " << i;
    EXPECT_EQ(picture->name, chain[i]->Icon[0]);
    Shop().RVShopFinishItem(*chain[i], i);
  }
  EXPECT_FALSE(Shop().GetCurRVShopListItemImg());
}

}  // namespace
}  // namespace velmora
