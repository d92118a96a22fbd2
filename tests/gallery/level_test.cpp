#include "gallery/checks.h"

// The gallery's checks of the tile level's pages.
namespace velmora::gallery_checks {
namespace {

// The lesson speaks above the button that it points at, and leaves the window's title and that button clear.
TEST_P(OnEveryScreen, TheReviveLessonCoversNeitherTheTitleNorItsButton) {
  Staged("level-UIRevive-lesson", [&](Driver& game) {
    const Rect words = NodeSearch::ScreenArea(*game.Find("UIGuideNPC/BgImage"));
    const Rect title = NodeSearch::ScreenArea(*game.Find("WindowsGroup/Ribbon"));
    const Rect button = NodeSearch::ScreenArea(*game.Find("GroupButton/ButtonPay"));
    EXPECT_FALSE(words.Overlaps(title));
    EXPECT_FALSE(words.Overlaps(button));
    EXPECT_GT(words.y, button.YMax());
  });
}

// The way home and the next level stand side by side, as one row centred in the window.
TEST_P(OnEveryScreen, TheVictoryButtonsStandCentredInTheirWindow) {
  Staged("level-UIGameVictory", [&](Driver& game) {
    const Rect frame = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/Frame"));
    const Rect home = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/ButtonsGroup/ContinueButton"));
    const Rect next = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/ButtonsGroup/NextButton"));
    EXPECT_LT(home.XMax(), next.x);
    EXPECT_NEAR((home.x + next.XMax()) / 2, frame.x + frame.width / 2, 4);
  });
}

// On the 3D full-bar window's continue, in English, the word stands clear of the coin that shows its price, and both
// stay on the button. The time-out window's continue is laid out the same.
TEST_P(OnEveryScreen, TheContinueOfARevivePaysWithACoinClearOfItsWord) {
  Staged("triplematch-UISettlementInsufficientSpace", "en", [&](Driver& game) {
    const Ref<Node> play = game.Find("Button/PlayButton"), label = game.Find("Button/PlayButton/Text"),
                    coin = game.Find("Button/PlayButton/Coin");
    ASSERT_TRUE(play && label && coin);
    const Ref<Image> icon = coin->GetInChildren<Image>();
    ASSERT_TRUE(icon);
    const Rect letters = LettersOf(*label), cash = NodeSearch::ScreenArea(icon->OwnNode()),
               area = NodeSearch::ScreenArea(*play);
    EXPECT_LT(letters.XMax(), cash.x) << "the word reaches " << letters.XMax() - cash.x << " pixels into the coin";
    EXPECT_TRUE(letters.x >= area.x && cash.XMax() <= area.XMax());
  });
}

// A booster's lesson lights its booster, the one that offers itself free, in a spotlight of its own size that the
// screen shows whole with its soft rim: on a tablet the light, and then the rim's last pixels, were cut off by the
// screen's foot.
TEST_P(OnEveryScreen, ABoostersLessonLightsItWholeOnTheScreen) {
  for (const char* page : {"level-lesson-3", "level-lesson-5", "level-lesson-7", "level-lesson-9"}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> guide = game.Find("UIGuidePortrait"), buttons = game.Find("ButtonsGroup/Buttons");
      ASSERT_TRUE(guide && buttons) << page;
      Ref<Node> booster;
      for (const Ref<Node>& button : buttons->Children()) {
        const Ref<Node> free = button->Find("PropButton/GuideTip");
        if (free && NodeSearch::IsVisible(*free)) booster = button;
      }
      ASSERT_TRUE(booster) << page << ": no booster offers itself";
      // The light as it is drawn, from the mask's space to the screen's pixels.
      const Material& light = *guide->Require<Image>()->GetMaterial();
      const Rect screen = NodeSearch::ScreenArea(*guide), local = guide->GetRect()->LocalRect();
      const float scale = screen.width / local.width, radius = light.GetFloat("_Radius") * scale;
      const float reach = radius + kHoleRim * scale;
      const Vec2 at = light.GetVector("_Center");
      const Vec2 middle{screen.x + (at.x - local.x) * scale, screen.y + (at.y - local.y) * scale};
      EXPECT_TRUE(middle.y - reach >= screen.y && middle.y + reach <= screen.YMax() && middle.x - reach >= screen.x &&
                  middle.x + reach <= screen.XMax())
          << page << ": a light of " << radius << " and its rim about " << middle.x << ',' << middle.y
          << " on a screen of " << screen.width << 'x' << screen.height;
      const Rect button = NodeSearch::ScreenArea(*booster);
      EXPECT_GE(radius, std::max(button.width, button.height) / 2) << page;
      EXPECT_LT(glm::distance(middle, button.Center()), radius / 2) << page << ": the light is off its booster";
    });
  }
}

// The 3D level's quit question stands its two buttons well within its frame, with as much room at either side and a
// band under them: they sat on the frame's foot, and the left one against its side.
TEST_P(OnEveryScreen, TheQuitQuestionsButtonsStandWellWithinItsFrame) {
  Staged("triplematch-UISettlementInterrupt", "de", [&](Driver& game) {
    const Ref<Node> panel = game.Find("UISettlementInterrupt/Root"),
                    stay = game.Find("UISettlementInterrupt/Root/StayButton"),
                    quit = game.Find("UISettlementInterrupt/Root/QuitButton");
    ASSERT_TRUE(panel && stay && quit && NodeSearch::IsVisible(*stay) && NodeSearch::IsVisible(*quit));
    const Rect frame = NodeSearch::ScreenArea(*panel), left = NodeSearch::ScreenArea(*stay),
               right = NodeSearch::ScreenArea(*quit);
    // The frame's sides and its foot are some 3% of its width and its height: the buttons keep a band inside them.
    const float leastSide = frame.width * 0.05f, leastFoot = frame.height * 0.08f;
    EXPECT_GE(left.x - frame.x, leastSide);
    EXPECT_GE(frame.XMax() - right.XMax(), leastSide);
    EXPECT_NEAR(left.x - frame.x, frame.XMax() - right.XMax(), 2);
    EXPECT_LE(left.XMax(), right.x);
    // The screen's rows count upwards.
    for (const Rect& button : {left, right}) EXPECT_GE(button.y - frame.y, leastFoot);
  });
}

// Level 1's lesson stands its items in three rows in the box, the first level that the game enters: each of them whole
// in front of the back wall, which on a tablet had stood where the home's layout put it, before the level's layout.
TEST_P(OnEveryScreen, TheFirstLevelsRowsStandInFrontOfTheBackWall) {
  Staged("triplematch-UIGuide", [&](Driver& game) {
    ASSERT_TRUE(game.Sees("Rc3DPlant(Clone)/AirWalls/Top"));
    const float wall = MatchEnvSystemTM::Instance().SceneBoundMax.z;
    int parts = 0;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      for (const Ref<SolidRenderer>& part : item->obj()->GetAllInChildren<SolidRenderer>()) {
        ++parts;
        EXPECT_LE(part->WorldBounds().Max().z, wall) << item->obj()->Name() << " at " << item->obj()->Position().z;
      }
    }
    EXPECT_GE(parts, 9);
  });
}

// The box of the first level entered from the home stands as deep as that of the next one, entered from the mode's
// lobby: on a tablet, whose levels lay their interface out by the screen's height, it had been fitted to the home's.
TEST_P(OnEveryScreen, TheFirstLevelsBoxStandsAsDeepAsTheNext) {
  Staged("triplematch-UITMatchMain", [&](Driver& game) {
    // Each level makes the box anew.
    const auto depth = [] {
      return MatchEnvSystemTM::Instance().SceneBoundMax.z - MatchEnvSystemTM::Instance().SceneBoundMin.z;
    };
    const float first = depth();
    RcModel::Instance().EnterMatchLobby();
    game.WaitUntil(
        "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
    ASSERT_TRUE(RcModel::Instance().EnterMatchGame());
    game.WaitUntil("the level's play", InPlay, 15);
    EXPECT_NEAR(depth(), first, 0.01f);
  });
}

TEST_P(OnEveryScreen, TheMagnetLessonsFingerStandsAboveTheBanner) {
  Staged("triplematch-UIGuide-booster", [&](Driver& game) {
    const Ref<Node> finger = game.Find("UIGuide/Finger");
    const Ref<Node> banner = game.Find("SimulatedBanner/View");
    ASSERT_TRUE(finger && banner);
    ASSERT_TRUE(NodeSearch::IsVisible(*finger) && NodeSearch::IsVisible(*banner));
    const Rect hand = NodeSearch::ScreenArea(*finger), ad = NodeSearch::ScreenArea(*banner);
    EXPECT_GE(hand.y, ad.YMax()) << "the hand reaches " << ad.YMax() - hand.y << " pixels into the banner";
    EXPECT_TRUE(hand.x >= 0 && hand.XMax() <= Screen::Size().x && hand.YMax() <= Screen::Size().y);
  });
}

// A 3D lesson's arrow points down at what it teaches from just above its highlight, and at no moment of its swing
// reaches into it: on a button, a booster, the golden pass's entrance and a reward in its list.
TEST_P(OnEveryScreen, TheLessonsArrowsStopAtTheirHighlights) {
  for (const char* page : {"tm_battle_pass-UIGuide-free", "triplematch-UIGuide-lobby", "triplematch-UIGuide-booster",
                           "tm_battle_pass-UIGuide"}) {
    SCOPED_TRACE(page);
    Staged(page, [&](Driver& game) {
      ASSERT_TRUE(GuideView::Get());
      Node& window = GuideView::Get()->OwnNode();
      Ref<Node> highlight = window.Child("RectangleImage");
      if (!NodeSearch::IsVisible(*highlight)) highlight = window.Child("CircleImage");
      ASSERT_TRUE(NodeSearch::IsVisible(*highlight));
      for (int frame = 0; frame < 40; ++frame, game.Step()) {
        // Found again each frame: a target that moves has its arrow made anew.
        const Ref<Node> arrow = window.Find("TARGET_ARROW_ROOT/Arrow");
        ASSERT_TRUE(arrow);
        const float gap = NodeSearch::ScreenArea(*arrow).y - NodeSearch::ScreenArea(*highlight).YMax();
        ASSERT_GT(gap, -2) << "the arrow reaches " << -gap << " pixels into the highlight at frame " << frame;
      }
    });
  }
}

// The lobby's lesson on the level button points at it as its row asks, the arrow from above and the finger at the
// button's lower right, apart at every moment of their swings: with no banner at the lobby's foot, the hand was turned
// to point down from above, as over a level's banner, and stood over the arrow.
TEST_P(OnEveryScreen, TheLevelButtonsLessonKeepsItsFingerBelowItsArrow) {
  Staged("triplematch-UIGuide-lobby", [&](Driver& game) {
    ASSERT_TRUE(GuideView::Get());
    Node& window = GuideView::Get()->OwnNode();
    const Ref<Node> finger = game.Find("UIGuide/Finger"), button = game.Find("UIMain/Root/LevelButton");
    ASSERT_TRUE(finger && button && NodeSearch::IsVisible(*finger));
    const Vec2 middle = NodeSearch::ScreenArea(*button).Center();
    for (int frame = 0; frame < 40; ++frame, game.Step()) {
      const Ref<Node> arrow = window.Find("TARGET_ARROW_ROOT/Arrow");
      ASSERT_TRUE(arrow);
      const Rect hand = NodeSearch::ScreenArea(*finger), pointer = NodeSearch::ScreenArea(*arrow);
      ASSERT_FALSE(hand.Overlaps(pointer)) << "the hand covers the arrow at frame " << frame;
      // The screen's y runs up.
      ASSERT_TRUE(hand.Center().x > middle.x && hand.Center().y < middle.y)
          << "the hand stands at " << hand.Center().x - middle.x << ", " << hand.Center().y - middle.y
          << " pixels from the button's middle at frame " << frame;
    }
  });
}

// A lesson on a booster chosen before a level points at it without covering the window's words: no arrow of it lies on
// a text, over a second of its swing. Its own words break into lines of which the first is no stub: in Japanese, the
// lightning's first word and its particle stood alone over the rest.
class PreparedBoosterLesson : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string, std::string>> {
};

TEST_P(PreparedBoosterLesson, CoversNoWordsAndOpensOnAFullLine) {
  const auto& [size, locale, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = locale}, [&](Driver& game) {
    const auto words = NodeSearch::Matching("NPCText/BgImage/Text");
    ASSERT_FALSE(words.empty());
    const auto& lines = words.front()->Get<Text>()->Layout().Lines();
    ASSERT_FALSE(lines.empty());
    float longest = 0;
    for (const TextLine& line : lines) longest = std::max(longest, line.right - line.left);
    EXPECT_GE(lines.front().right - lines.front().left, longest / 2) << words.front()->Get<Text>()->GetText();
    for (int sample = 0; sample < 10; ++sample) {
      for (const Ref<Node>& arrow : NodeSearch::AllVisible()) {
        if (!arrow->ParentPointer() || arrow->ParentPointer()->Name() != "TARGET_ARROW_ROOT") continue;
        const Rect area = NodeSearch::ScreenArea(*arrow);
        for (const Ref<Node>& shown : NodeSearch::AllVisible()) {
          if (!shown->Get<Text>() || shown == words.front() || shown->Get<Text>()->GetText().empty()) continue;
          EXPECT_FALSE(area.Overlaps(LettersOf(*shown))) << "the arrow covers " << shown->Path();
        }
      }
      game.Wait(0.1);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PreparedBoosterLesson,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values("en", "de", "ja"),
                     testing::Values("triplematch-UIGuide-prepare", "triplematch-UIGuide-prepare-clock")));

// A lesson's arrow, at every moment of its swing, stays off the bubble of its own words, on any screen shape: at 900 x
// 900 the undo lesson's arrow came up over its bubble's foot.
class LessonsOnEveryShape : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(LessonsOnEveryShape, TheArrowStaysOffItsOwnBubble) {
  const auto& [shape, page] = GetParam();
  CheckPage(page, {.width = shape.first, .height = shape.second}, [](Driver& game) {
    const Ref<Node> arrows = game.Find("UIGuidePortrait/TARGET_ARROW_ROOT"),
                    bubble = game.Find("UIGuidePortrait/UIGuideNPC/BgImage");
    ASSERT_TRUE(arrows && bubble && NodeSearch::IsVisible(*bubble));
    ASSERT_GT(arrows->ChildCount(), 0u);
    for (int frame = 0; frame < 40; ++frame, game.Step()) {
      const Rect words = NodeSearch::ScreenArea(*bubble);
      for (const Ref<Node>& arrow : arrows->Children()) {
        const Rect swing = NodeSearch::ScreenArea(*arrow->ChildAt(0));
        ASSERT_FALSE(swing.Overlaps(words))
            << "the arrow, " << swing.y << " to " << swing.YMax() << ", covers its bubble, " << words.y << " to "
            << words.YMax() << ", at frame " << frame;
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, LessonsOnEveryShape,
                         testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{900, 900},
                                                          std::pair{768, 1366}, std::pair{1024, 1366}),
                                          testing::Values("level-lesson-3", "level-lesson-5", "level-lesson-7",
                                                          "level-lesson-9", "level-UIRevive-lesson",
                                                          "app-UIGuidePortrait", "app-UIGuidePortrait-games",
                                                          "app-UIGuidePortrait-care", "asmr-UICreature-lesson")));

}  // namespace
}  // namespace velmora::gallery_checks
