#include <gtest/gtest.h>

#include <string>

#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "journeys/week_steps.h"
#include "liveops/battle_pass/pass_traits.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

// The first week goes on where its first days left the player: the screw game's contests and offers and the 3D ladder
// of the later days, on the same data folder, the same server and the same running total.
namespace velmora {
namespace {

constexpr auto kFirstDays = "FirstWeek.FromTheTermsThroughEveryGameAndActivity";
constexpr auto kDuelEntry = "LeftContent/GolfVSInlet";

ScrewScripts::SMActivityTrophyRankManager& ScrewRace() { return ScrewScripts::SMActivityTrophyRankManager::Instance(); }
ScrewScripts::SMActivityGolfVSManager& ScrewDuel() { return ScrewScripts::SMActivityGolfVSManager::Instance(); }
Activity::RcRechargeGiftPack::Model& Ladder3D() { return Activity::RcRechargeGiftPack::Model::Instance(); }
Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager& Trio3D() {
  return Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance();
}

constexpr auto kLadderBuy = "UIRechargeGiftPack/Root/GiftGroup/GiftPack_1/NotBuy/BuyButton";
constexpr auto kTrio = "TMThreeGiftPackMain";
constexpr auto kTrioBuy = "TMThreeGiftPackMain/Root/Centre/BuyButton";
// The 3D ladder opens at this main level.
constexpr int kOffersLevel = 5;

class FirstWeekModes : public WeekSteps {
 protected:
  // The race's invitation, from its entry, joins as it shows, and its Play enters the next level, which a win counts.
  void RaceForScrewTrophies() {
    constexpr auto kPlay = "TrophyPop/e_PlayBtn";
    ScrewScripts::SMActivityTrophyRankManager& race = ScrewRace();
    ASSERT_TRUE(race.IsOpen());
    OpenFromTheScrewHome("LeftContent/UIPopupTrophy", [&] { return Game().CanTap(kPlay); });
    EXPECT_TRUE(race.IsJoined()) << "seeing the invitation joins";
    Shot("screw-race");
    const int level = ScrewLevelsPassed() + 1;
    Game().Tap(kPlay);
    Game().WaitUntil("the race's level", [&] { return PlayingScrewLevel() == level; });
    WinAScrewLevel();
    ASSERT_TRUE(race.MyEntry());
    EXPECT_EQ(race.MyEntry()->Score(), 1) << "the win's trophy";
  }

  // The duel's window, by its entry or as the home's popup.
  void OpenTheDuel() {
    OpenFromTheScrewHome(kDuelEntry, [&] { return Game().Sees("GolfVSMain/e_CloseButton"); });
    Game().Wait(0.5);
  }

  // The duel starts with unlimited lives for a while, finds a rival, and its level won at the first try scores; the
  // level costs no life.
  void DuelForScrewCoins() {
    ScrewScripts::SMActivityGolfVSManager& duel = ScrewDuel();
    ASSERT_TRUE(duel.IsActive());
    OpenTheDuel();
    Shot("screw-duel");
    const LivesSeen lives = SeeLives(LivesOf::Screws);
    Game().Tap("GolfVSMain/e_MVS/e_BuyButton");
    // The rival is found within the search's five seconds.
    Game().WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 10);
    EXPECT_TRUE(duel.GolfVSStorange().IsBattle());
    EXPECT_TRUE(SeeLives(LivesOf::Screws).unlimited) << "the start's free lives";
    Game().Wait(1.5);
    const int level = ScrewLevelsPassed() + 1;
    Game().Tap("GolfVSMain/e_MSlider/e_BuyButton");
    Game().WaitUntil("the duel's level", [&] { return PlayingScrewLevel() == level; });
    // The try notice waits in the level's queue behind the level's own notices.
    PastScrewNotices(Game(), [&] { return Game().Sees("GolfVSTips/BG/e_Count"); });
    const ScrewReplay play = WinScrewLevel(Game(), level);
    ASSERT_TRUE(play.won) << "screw level " << level << ": " << play.failure;
    Game().Tap(Game().WaitFor("UIGolfVSMatching/e_CloseButton"));
    EXPECT_EQ(duel.GolfVSStorange().PlayerBallCount(), 10) << "a first try";
    // The score window hands over to the level's victory.
    LeaveTheScrewVictory(level);
    Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
    EXPECT_TRUE(LivesAfter(lives, 0)) << "the duel's level";
  }

  // Once the battle's hour is over the rival has had its shot: the prize is collected in the duel's window.
  void CollectTheDuelsPrize() {
    ScrewScripts::SMActivityGolfVSManager& duel = ScrewDuel();
    Game().Skip(61 * 60);
    Game().WaitUntil("the duel's end", [&] {
      AnswerScrewHome();
      return duel.GolfVSStorange().IsCanReceiveAward();
    });
    EXPECT_LE(duel.GolfVSStorange().RobotBallCount(), duel.GolfVSStorange().PlayerBallCount())
        << "the player wins a draw too";
    OpenTheDuel();
    const auto prize = duel.GetCurReward();
    ASSERT_TRUE(prize);
    Game().Tap("GolfVSMain/e_MSlider/e_BuyButton");
    Game().Tap("GolfVSCollect/e_CollectBtn/e_Btn", Driver::kPatience);
    Game().WaitForGone("GolfVSCollect");
    _ledger.Book(*prize, duel.ActivityId + "'s prize");
    Game().Wait(3);
    EXPECT_FALSE(duel.GolfVSStorange().IsCanReceiveAward());
    Shot("screw-duel-won");
  }

  // One purchase of the circus gift's paid tier pays both tiers.
  void BuyTheCircusGift() {
    ScrewScripts::SMActivityCircusGiftManager& circus = ScrewScripts::SMActivityCircusGiftManager::Instance();
    ASSERT_TRUE(circus.IsOpen());
    const auto offer = circus.GetCircusGiftModel();
    ASSERT_TRUE(offer && offer->paidreward && offer->freereward);
    const uint64_t cents = CentsBooked();
    OpenFromTheScrewHome("RightContent/UICircusGiftInlet",
                         [&] { return Game().CanTap("CircusGiftMain/Root/High1/e_BuyButton"); });
    Shot("circus");
    Game().Tap("CircusGiftMain/Root/High1/e_BuyButton");
    Game().Tap(kPay, Driver::kPatience);
    Game().WaitUntil("the gift bought", [&] { return circus.StorageCircusGift().IsBuy(); });
    _ledger.Book(
        ScrewScripts::SMActivityCircusGiftManager::SumRewards(offer->paidreward.get(), offer->freereward.get()),
        circus.ActivityId + "'s tiers");
    EXPECT_GT(CentsBooked(), cents);
    Game().Wait(2);
    EXPECT_FALSE(circus.IsShowEntrance()) << "bought, the offer ends";
  }

  // The 3D lobby's offers that the week takes up as they pop: the ladder's first pack and the trio's centre pack are
  // bought. Others are closed.
  bool AnswerThe3DOffers() {
    // The ladder's record is there only while it runs, as its window is.
    if (Game().CanTap(kLadderBuy) && Ladder3D().data().BuyIndex() == 0) {
      BuyTheLaddersFirstPack();
      return true;
    }
    if (Game().CanTap(kTrioBuy) && Trio3D().IsOpen()) {
      BuyTheTriosCentrePack();
      return true;
    }
    return false;
  }

  // The shop pays the pack as the purchase is confirmed, and the window goes with it: one purchase ends the run's
  // offer.
  void BuyTheTriosCentrePack() {
    const auto offer = Trio3D().GetThreeGiftPackModel();
    ASSERT_TRUE(offer && offer->reward2);
    const uint64_t cents = CentsBooked();
    Shot("3d-trio");
    Game().Tap(kTrioBuy);
    Game().Tap(kPay, Driver::kPatience);
    Game().WaitForGone(kTrio);
    EXPECT_TRUE(Trio3D().StorageThreeGiftPack().IsBuy());
    _ledger.Book(ThreeGiftPackOffer::Rewards(*offer->reward2),
                 fmt::format("the 3D trio pack {}'s centre pack", Trio3D().UserData()));
    EXPECT_GT(CentsBooked(), cents);
    EXPECT_FALSE(Trio3D().IsShowEntrance()) << "bought, the offer ends";
  }

  void BuyTheLaddersFirstPack() {
    const auto group = Ladder3D().GetUserGroupRecharge();
    ASSERT_TRUE(group && !group->Gifts.empty());
    const auto pack = Ladder3D().GetRechargeBaseConfigWithID(group->Gifts.front());
    ASSERT_TRUE(pack);
    const uint64_t cents = CentsBooked();
    Shot("3d-ladder");
    Game().Tap(kLadderBuy);
    Game().Tap(kPay, Driver::kPatience);
    Game().WaitUntil("the pack counted", [] { return Ladder3D().data().BuyIndex() == 1; });
    Game().WaitUntil(
        "the purchase's show", [] { return !Activity::RcRechargeGiftPack::UIMain::Get()->IsPlayingAnimation(); }, 10);
    _ledger.BookRewardIds(pack->ItemIds, pack->ItemNums, "the 3D ladder's first pack");
    EXPECT_GT(CentsBooked(), cents);
    Game().Tap("UIRechargeGiftPack/Root/CloseButton");
    Game().WaitForGone("UIRechargeGiftPack");
  }
};

TEST_P(FirstWeekModes, TheScrewAnd3DActivitiesOfLaterDays) {
  ASSERT_TRUE(GoOnFrom(kFirstDays)) << "this goes on from " << kFirstDays << ", which ctest runs first";

  // The sixth day: the screw trophy race and the duel run. Offline neither is listed, and a level is only won.
  if (!Start("contests", [&] {
        Relaunch();
        GoToTheScrewHome();
        if (GetParam().offline) {
          EXPECT_FALSE(Game().Sees(kDuelEntry));
          WinAScrewLevel();
          // The first levels lead straight on into the next: from there, or from the home's Play, one is left.
          EnterTheNextScrewLevel();
          LeaveScrewLevelForHome(Game());
          Game().WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
        } else {
          RaceForScrewTrophies();
          DuelForScrewCoins();
          CollectTheDuelsPrize();
        }
        GoToTheTileHome();
        CheckTheWeek("after the screw contests");
        Quit();
      }))
    return;

  // The 3D mode's ladder of packs opens at its fifth level and pops after a win on the day.
  if (!Start("3d", [&] {
        Relaunch();
        const auto answer = [&] { return AnswerThe3DOffers(); };
        GoToThe3DLobby(answer);
        // The trio pack's second run began two days after the first one ended, and is still on: never shown yet, it
        // pops as the lobby opens, and is bought there.
        if (!GetParam().offline) {
          ASSERT_TRUE(Trio3D().HasEntity()) << "the 3D trio pack's second run";
          EXPECT_EQ(Trio3D().UserData(), "202");
          EXPECT_TRUE(Trio3D().StorageThreeGiftPack().IsBuy()) << "the 3D trio pack's second run";
        }
        while (RcModel::StorageTMatch().MainLevel() < kOffersLevel) WinA3DLevel(answer);
        for (int wins = 0; !GetParam().offline && Ladder3D().data().BuyIndex() == 0; ++wins) {
          ASSERT_LT(wins, 3) << "wins for the 3D ladder";
          WinA3DLevel(answer);
        }
        GoToTheTileHome();
        CheckTheWeek("after the 3D ladder");
        // Into the next run of the circus gift.
        Game().Skip(Hours(22));
        Quit();
      }))
    return;

  if (GetParam().offline) {
    if (!HasFailure()) KeepForALaterStage();
    return;
  }

  if (!Start("offers", [&] {
        Relaunch();
        GoToTheScrewHome();
        BuyTheCircusGift();
        GoToTheTileHome();
        CheckTheWeek("after the circus gift");
        // Past the race's end, into its time of rewards.
        Game().Skip(Hours(24));
        Quit();
      }))
    return;

  if (!Start("race prize", [&] {
        Relaunch();
        GoToTheScrewHome();
        CollectTheTrophyPrize(ScrewRace(), true);
        GoToTheTileHome();
        CheckTheWeek("after the screw race's prize");
        // Past the kitty pass's season, into its time of rewards.
        Game().Skip(Hours(72));
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    ClaimWhatThePassLeft(kBattleCatPass);
    CheckTheWeek("after the kitty pass's time of rewards");
    Quit();
  });
  if (!HasFailure()) KeepForALaterStage();
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekModes, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora
