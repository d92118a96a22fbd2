#include "gallery/checks.h"
#include "ui/localization/duration_texts.h"

// The gallery's checks of the screw game's pages.
namespace velmora::gallery_checks {
namespace {

// Each layer of a screw board darkens the layers below it across the whole view: on a screen lying on its side a
// shadow made for a phone's width ended beside the board, a darker rectangle behind it.
TEST(ScrewLevelShadows, SpanTheWholeScreen) {
  CheckPage("screw-Level1", {.width = 1280, .height = 720}, [](Driver&) {
    const std::vector<Ref<Node>> veils = NodeSearch::Matching("Veil");
    ASSERT_FALSE(veils.empty());
    using namespace ScrewScripts;
    const ScrewMatchGameManagerBase* manager = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
    const ScrewMatchDataBase* level = manager ? manager->GetInGameData() : nullptr;
    const Camera* camera = level ? level->GameCamera() : nullptr;
    ASSERT_TRUE(camera);
    for (const Ref<Node>& veil : veils) {
      ASSERT_TRUE(veil->Get<SpriteRenderer>());
      const auto [left, right] = ScreenSpan(*veil, *camera);
      EXPECT_LE(left, 0) << veil->Path();
      EXPECT_GE(right, Screen::Size().x) << veil->Path();
    }
  });
}

// The screw mode's three gift windows write a count after an "x", the screw coins' too, with its thousands grouped as
// the player's language groups them, and unlimited lives as the time that they last, with no "x", as the rest of the
// game does: the offer's amounts stood bare, then both windows wrote "x3h", and "x1600" beside the bars' "1.600".
TEST(ScrewThreeGiftWindows, WriteCountsAfterAnXAndUnlimitedLivesAsTheirTime) {
  // "x7", "x1,600", "x1.600", "x1 600" with a no-break or a narrow no-break space.
  const std::regex count("x[0-9]{1,3}((,|\\.|\u00a0|\u202f)[0-9]{3})*");
  for (const char* locale : {"en", "de", "ja"}) {
    for (const bool collect : {false, true}) {
      Driver game({.locale = locale});
      const std::string window = collect ? "SMThreeGiftPackCollect" : "SMThreeGiftPackMain";
      Gallery::Whole().Named("screwoffers-" + window).Stage(game);
      const auto model = ScrewScripts::SMActivityThreeGiftPackManager::Instance().GetThreeGiftPackModel();
      ASSERT_TRUE(model && model->superReward) << locale;
      // Each row of items, and the rewards that it shows in their order.
      std::vector<std::pair<std::string, ResList>> rows;
      if (collect) {
        const auto [first, second] = ThreeGiftPackOffer::CollectRows(ThreeGiftPackOffer::Rewards(*model->superReward));
        rows = {{"RewardGroup1", first}, {"RewardGroup2", second}};
      } else {
        const auto packs = model->Packs();
        for (int tier = 0; tier < 3; ++tier) {
          rows.emplace_back(std::vector<std::string>{"Low", "Centre", "High"}[tier] + "/RewardItem",
                            ThreeGiftPackOffer::Rewards(*packs[tier]));
        }
      }
      int times = 0;
      for (const auto& [row, rewards] : rows) {
        const Ref<Node> items = game.Find(fmt::format("{}/Root/{}", window, row));
        ASSERT_TRUE(items) << row;
        ASSERT_EQ(items->ChildCount(), rewards.size()) << locale << " " << window << ": " << row;
        for (size_t i = 0; i < rewards.size(); ++i) {
          const ResData& reward = rewards[i];
          const std::string amount = items->Children()[i]->Child<Text>("Text")->GetText();
          const std::string where = fmt::format("{} {}: \"{}\"", locale, window, amount);
          if (reward.id == ResourceId::SMInfinity_Energy || reward.id == ResourceId::Infinity_Energy) {
            ++times;
            EXPECT_EQ(amount, TimeUtils::GetTimeString(reward.count, /*shortStr=*/true)) << where;
          } else {
            EXPECT_TRUE(std::regex_match(amount, count)) << where;
            std::string digits;
            std::ranges::copy_if(amount, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
            EXPECT_EQ(digits, std::to_string(reward.count)) << where;
          }
        }
      }
      EXPECT_GE(times, 1) << locale << " " << window << ": no unlimited lives";
    }
  }
}

// The screw mode's window of missing keys stands at its full size on every screen: a tablet shows popup tips at 0.8,
// which left this small one much smaller than the windows around it.
TEST_P(OnEveryScreen, TheScrewNoKeysWindowStandsAtTheModesSize) {
  Staged("screw-UIPopupNoMoney", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIPopupNoMoney/Root/WindowsGroup/Frame");
    ASSERT_TRUE(frame && NodeSearch::IsVisible(*frame));
    Node& root = *UIRoot::Instance().mRoot;
    const float canvasScale = NodeSearch::ScreenArea(root).width / root.GetRect()->LocalRect().width;
    const float shown = NodeSearch::ScreenArea(*frame).width / (frame->GetRect()->LocalRect().width * canvasScale);
    EXPECT_GE(shown, 0.95f) << "shown at " << shown << " of its size";
  });
}

// The screw level's lost window, at its tallest with the revive gift, keeps its ribbon on the screen and clear of the
// level's settings button and number: on a tablet the ribbon touched the top and covered the button.
TEST_P(OnEveryScreen, TheScrewLevelLostRibbonStandsClearOfTheLevelsSettings) {
  constexpr float kRoomPixels = 8;
  Staged("screw-UIGameFail-gift", "de", [&](Driver& game) {
    const Ref<Node> ribbon = game.Find("UIGameFail/Root/Ribbon"), gift = game.Find("UIGameFail/Root/GiftPar");
    ASSERT_TRUE(ribbon && gift && NodeSearch::IsVisible(*ribbon) && gift->ActiveInHierarchy());
    const Rect area = NodeSearch::ScreenArea(*ribbon);
    EXPECT_LE(area.YMax(), Screen::Size().y - kRoomPixels) << "the ribbon reaches " << area.YMax();
    for (const char* path : {"UIGame/Root/TopGroup/UIBtn_Setting", "UIGame/Root/TopGroup/LevelText"}) {
      const Ref<Node> beside = game.Find(path);
      ASSERT_TRUE(beside && NodeSearch::IsVisible(*beside)) << path;
      const Rect other = NodeSearch::ScreenArea(*beside);
      EXPECT_FALSE(area.Overlaps(other)) << path << " spans " << other.y << " to " << other.YMax() << ", the ribbon "
                                         << area.y << " to " << area.YMax();
    }
  });
}

// The screw weekly hunt's rules stand between its bolt and its timer: in German they take four lines, whose first the
// bolt covered.
TEST_P(OnEveryScreen, TheScrewWeeklyRulesStandBetweenTheBoltAndTheTimer) {
  Staged("screw_contests-UIWeekChallengeHelp", "de", [&](Driver& game) {
    const Ref<Node> bolt = game.Find("UIWeekChallengeHelp/Root/Banner"),
                    words = game.Find("UIWeekChallengeHelp/Root/Desc"),
                    timer = game.Find("UIWeekChallengeHelp/Root/MiddleGruop/TimeGruop");
    ASSERT_TRUE(bolt && words && timer);
    const Rect letters = LettersOf(*words), above = NodeSearch::ScreenArea(*bolt),
               below = NodeSearch::ScreenArea(*timer);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), above.y) << "the bolt reaches " << letters.YMax() - above.y << " pixels into the words";
    EXPECT_GE(letters.y, below.YMax()) << "the words reach " << below.YMax() - letters.y << " pixels into the timer";
  });
}

// The timed screw level's notice keeps its words clear of its clock above and its time below, and its play button on
// its face: in German the words take two lines, whose second stood on the time.
TEST_P(OnEveryScreen, TheScrewTimedNoticesWordsStandBetweenItsClockAndItsTime) {
  Staged("screw-UITimedlevels", "de", [&](Driver& game) {
    const Ref<Node> clock = game.Find("UITimedlevels/Root/LevelKeep_TimeOut/BG"),
                    words = game.Find("UITimedlevels/Root/UITxt_Tile1"),
                    time = game.Find("UITimedlevels/Root/UITxt_Tile2"),
                    play = game.Find("UITimedlevels/Root/ButtonsGroup/UIBtn_Play"),
                    face = game.Find("UITimedlevels/Root/Frame");
    ASSERT_TRUE(clock && words && time && play && face);
    const Rect letters = LettersOf(*words), digits = LettersOf(*time);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), NodeSearch::ScreenArea(*clock).y);
    EXPECT_GE(letters.y, digits.YMax()) << "the words reach " << digits.YMax() - letters.y << " pixels into the time";
    EXPECT_GE(digits.y, NodeSearch::ScreenArea(*play).YMax());
    EXPECT_GE(NodeSearch::ScreenArea(*play).y, NodeSearch::ScreenArea(*face).y);
  });
}

TEST_P(OnEveryScreen, TheScrewSignInsClaimedDaysKeepTheirTitles) {
  Staged("screwoffers-UIPopupDailySign", [&](Driver& game) { ExpectClaimedDaysTitled(game, "TextTitle/Text"); });
}

// The hard level's banner closes by itself once its opening has played: its page shows it over the level, its
// ribbon and words whole on the screen.
TEST_P(OnEveryScreen, TheHardLevelsBannerShowsOverTheScrewLevel) {
  Staged("screw-UILevelPreparation", [&](Driver& game) {
    const Ref<Node> words = game.Find("UILevelPreparation/Root/Text");
    ASSERT_TRUE(words && NodeSearch::IsVisible(*words)) << "the banner has closed before its picture";
    ASSERT_TRUE(game.Sees("UIGame"));
    const Rect area = NodeSearch::ScreenArea(*words);
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= Screen::Size().x && area.YMax() <= Screen::Size().y);
  });
}

// The screw mode's no-ads offer says "maybe later" in white below its frame, on the screen: the words lay across the
// frame's rim.
TEST_P(OnEveryScreen, TheScrewNoAdsLaterStandsBelowTheFrame) {
  Staged("screw-UISkipAds", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UISkipAds/BtnNoAds/Text"), frame = game.Find("UISkipAds/WindowsGroup/Frame");
    ASSERT_TRUE(words && frame);
    const Rect letters = LettersOf(*words), panel = NodeSearch::ScreenArea(*frame);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), panel.y) << "the words reach " << letters.YMax() - panel.y << " pixels into the frame";
    EXPECT_GE(letters.y, 0);
  });
}

// The screw level's "leave?" window prices its replay as a heart and "-1" side by side within the button: the minus
// lay over the heart.
TEST_P(OnEveryScreen, TheScrewReplaysPriceStandsBesideItsHeart) {
  Staged("screw-UISettlementInterrupt", [&](Driver& game) {
    const Ref<Node> button = game.Find("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay");
    ASSERT_TRUE(button);
    const Ref<Node> heart = button->Child("Heart"), cost = button->Child("Cost");
    ASSERT_TRUE(heart && cost);
    const Rect letters = LettersOf(*cost), icon = NodeSearch::ScreenArea(*heart);
    EXPECT_GE(letters.x, icon.XMax()) << "the price reaches " << icon.XMax() - letters.x << " pixels over the heart";
    EXPECT_TRUE(Holds(NodeSearch::ScreenArea(*button), letters)) << "the price leaves the button";
  });
}

// A screw level that brings an obstacle or a clock opens with a notice; its page goes on past it to the board in
// German too, where the notice's buttons speak German.
class ScrewNoticePage : public testing::TestWithParam<std::string> {};

TEST_P(ScrewNoticePage, ShowsTheBoardPastTheNoticeInGerman) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    EXPECT_FALSE(game.Sees("UIUnlocked/UIBtn_Continue")) << "the obstacle's notice is still open";
    EXPECT_FALSE(game.Sees("UITimedlevels/UIBtn_Play")) << "the clock's notice is still open";
    EXPECT_TRUE(game.Sees("UIGame"));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ScrewNoticePage, testing::Values("screw-Bomb", "screw-Lock", "screw-Timed"));

}  // namespace
}  // namespace velmora::gallery_checks
