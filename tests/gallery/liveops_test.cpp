#include "gallery/checks.h"
#include "gallery/words_beside.h"
#include "ui/localization/duration_texts.h"

// The gallery's checks of the live events' pages: the ladders, baskets, sand treasure, dungeons, level rush, calendar
// and seas.
namespace velmora::gallery_checks {
namespace {

// A streak ladder's boxes stand beside its Play button, which floats over the map's foot, with room between, at its
// fullest breath: whatever the map's scroll brings to the foot, no box lies behind the button. A ladder a game: the
// ladders register their windows once in a process.
class StreakLadderBoxes : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(StreakLadderBoxes, StandClearOfThePlayButton) {
  constexpr float kRoomPixels = 16;
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const std::vector<Ref<Node>> buttons = NodeSearch::Matching("e_bottom/e_button");
    ASSERT_EQ(buttons.size(), 1u);
    const Rect button = NodeSearch::ScreenArea(*buttons.front());
    // At its fullest breath the button grows by a twentieth.
    const float breath = button.width * 0.025f;
    int boxes = 0;
    for (const Ref<Node>& box : NodeSearch::Matching("e_Line/e_Box")) {
      ++boxes;
      const Rect area = NodeSearch::ScreenArea(*box);
      EXPECT_TRUE(area.x >= button.XMax() + breath + kRoomPixels || area.XMax() <= button.x - breath - kRoomPixels)
          << "a box spans " << area.x << " to " << area.XMax() << ", the button " << button.x << " to "
          << button.XMax();
    }
    EXPECT_GE(boxes, 2);
  });
}

// The title's ribbon ends before the boxes' column, so that no box passes under its tails as the map scrolls.
TEST_P(StreakLadderBoxes, PassBesideTheTitlesRibbon) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver&) {
    const std::vector<Ref<Node>> ribbons = NodeSearch::Matching("TitleBar/Ribbon");
    ASSERT_EQ(ribbons.size(), 1u);
    const Rect ribbon = NodeSearch::ScreenArea(*ribbons.front());
    int boxes = 0;
    for (const Ref<Node>& box : NodeSearch::Matching("e_Line/e_Box")) {
      ++boxes;
      const Rect area = NodeSearch::ScreenArea(*box);
      EXPECT_TRUE(area.x >= ribbon.XMax() || area.XMax() <= ribbon.x)
          << "a box spans " << area.x << " to " << area.XMax() << ", the ribbon " << ribbon.x << " to "
          << ribbon.XMax();
    }
    EXPECT_GE(boxes, 2);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StreakLadderBoxes,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("streak-StreakBallonMain", "streak-StreakSeabedMain")));

// A streak ladder's marker, bobbing at the layer reached, stands below the title's ribbon on any screen shape: on a
// screen shorter than a phone's for its width the map showed fewer layers above it, and the balloon hung under the
// ribbon.
class StreakLadderMarker : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(StreakLadderMarker, StandsBelowTheTitlesRibbon) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const std::vector<Ref<Node>> ribbons = NodeSearch::Matching("TitleBar/Ribbon");
    std::vector<Ref<Node>> markers = NodeSearch::Matching("e_qiQiuParIn/e_qiqiu");
    if (markers.empty()) markers = NodeSearch::Matching("e_qiantingParIn/e_qianting");
    ASSERT_EQ(ribbons.size(), 1u);
    ASSERT_EQ(markers.size(), 1u);
    const Rect ribbon = NodeSearch::ScreenArea(*ribbons.front());
    for (int frame = 0; frame < 40; ++frame, game.Step()) {
      const Rect marker = NodeSearch::ScreenArea(*markers.front());
      ASSERT_LE(marker.YMax(), ribbon.y) << "the marker reaches " << marker.YMax() - ribbon.y
                                         << " pixels into the ribbon at frame " << frame;
      ASSERT_GE(marker.y, 0) << "the marker is below the screen";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StreakLadderMarker,
                         testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{900, 900},
                                                          std::pair{768, 1366}, std::pair{1024, 1366}),
                                          testing::Values("streak-StreakBallonMain", "streak-StreakSeabedMain")));

// A streak ladder's title keeps clear of the rounded ends of its ribbon's face, in each language: on the narrow ribbon
// the titles ran to within a few pixels of them.
class StreakLadderTitle : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string, std::string>> {};

TEST_P(StreakLadderTitle, KeepsClearOfItsRibbonsEnds) {
  // The ribbon's face starts this far in from each end of its picture, whatever its width; its tails lie outside.
  constexpr float kFaceInset = 58;
  constexpr float kRoom = 20;
  const auto& [size, page, locale] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second, .locale = locale}, [&](Driver&) {
    const std::vector<Ref<Node>> ribbons = NodeSearch::Matching("TitleBar/Ribbon");
    ASSERT_EQ(ribbons.size(), 1u);
    const Ref<Node> title = ribbons.front()->Child("Text");
    ASSERT_TRUE(title);
    const Rect ribbon = NodeSearch::ScreenArea(*ribbons.front()), letters = LettersOf(*title);
    const float scale = ribbon.width / ribbons.front()->GetRect()->LocalRect().width;
    EXPECT_GE((letters.x - ribbon.x) / scale, kFaceInset + kRoom) << "left end";
    EXPECT_GE((ribbon.XMax() - letters.XMax()) / scale, kFaceInset + kRoom) << "right end";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StreakLadderTitle,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("streak-StreakBallonMain", "streak-StreakSeabedMain"),
                                          testing::Values("en", "de", "ja")));

// A pass's list, scrolled to its top, shows the heads of its two columns: each word on its card and the line above
// them within the row and the list, in the languages of the longest words. The captions hung past the right end of
// their cards, the gold one cut by the list's edge ("ゴールド"), and the line rose above its row.
class PassListHead : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(PassListHead, ShowsEachWordOnItsCard) {
  const auto& [page, locale] = GetParam();
  CheckPage(page, {.locale = locale}, [&](Driver& game) {
    const auto lists = NodeSearch::Matching("Root/Scroll View");
    ASSERT_EQ(lists.size(), 1u);
    lists.front()->Require<ScrollView>()->SetVerticalNormalizedPosition(1);
    game.Wait(0.5);
    const Rect view = NodeSearch::ScreenArea(*lists.front());
    const auto heads = NodeSearch::Matching("Root2");
    ASSERT_EQ(heads.size(), 1u);
    const Rect row = NodeSearch::ScreenArea(*heads.front());
    int words = 0;
    for (const Ref<Node>& part : heads.front()->Children()) {
      const Rect card = NodeSearch::ScreenArea(*part);
      for (const Ref<Node>& child : part->Children()) {
        if (!child->Get<Text>()) continue;
        ++words;
        const Rect letters = LettersOf(*child);
        EXPECT_TRUE(Holds(card, letters))
            << part->Name() << ": \"" << child->Get<Text>()->GetText() << "\" spans " << letters.x << " to "
            << letters.XMax() << ", its card " << card.x << " to " << card.XMax();
        EXPECT_TRUE(Holds(view, letters)) << part->Name() << ": cut by the list";
      }
      if (const Ref<Text> line = part->Get<Text>()) {
        EXPECT_TRUE(Holds(row, LettersOf(*part))) << "\"" << line->GetText() << "\" stands out of its row";
        EXPECT_TRUE(Holds(view, LettersOf(*part))) << "\"" << line->GetText() << "\" is cut by the list";
      }
    }
    EXPECT_EQ(words, 2);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PassListHead,
    testing::Combine(testing::Values("battle_pass-UIBattlePassMain", "battle_pass-UIBattleCatPassMain",
                                     "screw_contests-UIBattlePassMain", "tm_battle_pass-UIBattlePassMain"),
                     testing::Values("ja", "de")));

// A full basket's reward, shown over the mushroom window, offers the one claim: the window's own, taken, stood dimmed
// just below the reward's.
TEST(MushroomBasketReward, OffersTheOneClaim) {
  Driver game({.locale = "en"});
  Gallery::Whole().Named("mushroom-UIMushroomPop-claim").Stage(game);
  EXPECT_TRUE(game.Sees("UIMushroomRewards/Root/e_ClainBtn"));
  EXPECT_FALSE(game.Sees("UIMushroomPop/Root/ClainBtn"));
}

// The live events' reward cells write unlimited lives as the time that they last, as the gift windows do: an "x"
// before it, "x30m", read as thirty of something.
TEST(LiveEventRewards, WriteUnlimitedLivesAsTheirTimeWithNoX) {
  // The lengths that the events' tables give unlimited lives, in seconds.
  constexpr int kLengths[] = {900, 1800, 3600, 7200};
  for (const char* locale : {"en", "de"}) {
    for (const char* page :
         {"battle_pass-UIBattlePassMain-gold", "battle_pass-UIBattlePassPermit", "battle_pass-UIGoldPassReward",
          "screw_contests-UIBattlePassMain", "streak-StreakBallonCollect", "streak-StreakSeabedCollect",
          "sandytreasure-SandyTreasureMain-chest5", "daily-UIPopupDailySign", "dungeon-FlowerCollectBig",
          "contests-TrophyCollect", "screw_contests-TrophyCollect"}) {
      Driver game({.locale = locale});
      Gallery::Whole().Named(page).Stage(game);
      int times = 0;
      for (const Ref<Node>& node : NodeSearch::AllVisible()) {
        const Ref<Text> text = node->Get<Text>();
        if (!text) continue;
        const std::string shown = text->GetText();
        for (const int seconds : kLengths) {
          const std::string time = TimeUtils::GetTimeString(seconds, /*shortStr=*/true);
          times += shown == time;
          EXPECT_NE(shown, "x" + time) << locale << " " << page << ": " << node->Path();
        }
      }
      EXPECT_GE(times, 1) << locale << " " << page << ": no unlimited lives";
    }
  }
}

// The level rush track comes to rest on whole steps, as first opened and with progress: no step's number or box
// stands cut by either edge of its window (only a bar may run under one, a sign that the track goes on), four steps'
// numbers show, and the step reached is among them. With progress the track scrolled to a step cut by a third.
TEST_P(OnEveryScreen, TheLevelRushTrackRestsOnWholeSteps) {
  for (const auto& [page, reached] :
       {std::pair{"levelrush-UIPopupLevelRushMain-start", 0}, std::pair{"levelrush-UIPopupLevelRushMain", 7},
        std::pair{"levelrush-UIPopupLevelRushMain-box", 10}}) {
    Staged(page, [&](Driver& game) {
      const std::string strip = "UIPopupLevelRushMain/Root/Preview/Scroll/Viewport";
      const Ref<Node> window = game.Find(strip), content = game.Find(strip + "/Content");
      ASSERT_TRUE(window && content) << page;
      const Rect track = NodeSearch::ScreenArea(*window);
      int step = 0, numbers = 0;
      bool reachedShown = false;
      for (const Ref<Node>& cell : content->Children()) {
        if (!cell->ActiveSelf() || cell->Name() == "Start") continue;
        ++step;
        // A piece counts as cut when more than a sliver of it stands on each side of an edge.
        for (const char* part : {"Lock", "UnLock", "Reward/LockBox", "Reward/UnLockBox"}) {
          const Ref<Node> piece = cell->Child(part);
          if (!piece || !piece->ActiveInHierarchy()) continue;
          const Rect area = NodeSearch::ScreenArea(*piece);
          for (const float edge : {track.x, track.XMax()}) {
            EXPECT_FALSE(area.x < edge - 2 && area.XMax() > edge + 2)
                << page << ": " << part << " of step " << step << " is cut by the track's edge, "
                << std::min(area.XMax() - edge, edge - area.x) << " pixels on one side";
          }
          if (std::string_view(part).ends_with("Lock") && area.x >= track.x - 2 && area.XMax() <= track.XMax() + 2) {
            ++numbers;
            reachedShown |= step == reached;
          }
        }
      }
      EXPECT_EQ(numbers, 4) << page;
      if (reached > 0) EXPECT_TRUE(reachedShown) << page << ": step " << reached << " is out of view";
    });
  }
}

// A basket's bubble of rewards draws over the window that holds it, and stays on the screen, the last basket's too.
TEST_P(OnEveryScreen, EachBasketsBubbleShowsOverItsWindowAndOnTheScreen) {
  Staged("mushroom-UIMushroomPop-tip", "de", [&](Driver& game) {
    const Canvas& window = game.Find("UIMushroomPop")->Get<Canvas>()->SortingCanvas();
    for (int basket = 1; basket <= 3; ++basket) {
      game.Tap(fmt::format("UIMushroomPop/Root/Basket_0{}", basket));
      game.Wait(0.6);
      const Ref<Node> bubble = game.Find("p_ButtonForm/e_Bubble");
      ASSERT_TRUE(bubble);
      const Canvas& drawnWith = bubble->GetInParent<Canvas>()->SortingCanvas();
      EXPECT_TRUE(drawnWith.SortingLayerName() == window.SortingLayerName() &&
                  drawnWith.SortingOrder() >= window.SortingOrder())
          << "basket " << basket << " draws at " << drawnWith.SortingOrder() << ", its window at "
          << window.SortingOrder();
      const Rect area = NodeSearch::ScreenArea(*bubble);
      EXPECT_TRUE(area.x >= 0 && area.XMax() <= Screen::Size().x) << "basket " << basket;
    }
  });
}

// The dungeon map writes its title on one line between the help and close buttons, the Paris stroll's long German name
// too.
TEST_P(OnEveryScreen, TheDungeonMapWritesItsTitleOnOneLine) {
  Staged("dungeon-ParisMap", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UIParisDungeonMap/Root/Title/Text");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->Get<Text>()->Layout().Lines().size(), 1u);
    EXPECT_FALSE(words->Get<Text>()->Overflows());
  });
}

// The mushroom window's Play button stands on the cream of its panel, above the green rim along the window's foot, at
// its fullest breath too.
TEST_P(OnEveryScreen, TheMushroomWindowsPlayButtonStandsOnItsPanel) {
  // The cream ends this far above the frame's foot, in the window's own units.
  constexpr float kRim = 41;
  Staged("mushroom-UIMushroomPop", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIMushroomPop/Root/Frame"), play = game.Find("UIMushroomPop/Root/PlayBtn");
    ASSERT_TRUE(frame && play);
    const Rect panel = NodeSearch::ScreenArea(*frame), button = NodeSearch::ScreenArea(*play);
    const float scale = panel.width / frame->GetRect()->LocalRect().width;
    // At its fullest breath the button grows by a twentieth.
    EXPECT_GE(button.y - button.height * 0.025f, panel.y + kRim * scale)
        << "the button reaches down to " << button.y << ", the window's foot is at " << panel.y;
  });
}

// A basket's claim stands alone over the dimmed home, as every other prize does: the mushroom window steps out of its
// way and comes back, whole, once the claim is taken. Its ribbon, its timer and its lines read through the claim's
// title and rays before. Over the home the title keeps below the home's top bars, and the claim's button either
// leaves the home's Play button clear or covers its word whole.
TEST_P(OnEveryScreen, ABasketsClaimStandsAloneOverTheHome) {
  Staged("mushroom-UIMushroomPop-claim", "ja", [&](Driver& game) {
    const Ref<Node> title = game.Find("UIMushroomRewards/Root/Title"),
                    claim = game.Find("UIMushroomRewards/Root/e_ClainBtn"), bars = game.Find(LobbyPaths::kTileBars),
                    play = game.Find(fmt::format("{}/Play/LevelInfo/Text", LobbyPaths::kTileHome));
    const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(ActivityMushroom::Pop);
    ASSERT_TRUE(title && claim && bars && play && window);
    // The screen's rows count upwards.
    EXPECT_LE(LettersOf(*title).YMax(), NodeSearch::ScreenArea(*bars).y) << "the title over the home's top bars";
    const Rect button = NodeSearch::ScreenArea(*claim), word = LettersOf(*play);
    EXPECT_TRUE(!button.Overlaps(word) || Holds(button, word))
        << "the claim's button spans " << button.x << " to " << button.XMax() << " and " << button.y << " to "
        << button.YMax() << ", the Play button's word " << word.x << " to " << word.XMax() << " and " << word.y
        << " to " << word.YMax();
    int words = 0;
    for (const Ref<Text>& text : window->OwnNode().GetAllInChildren<Text>()) {
      if (text->GetText().empty()) continue;
      ++words;
      EXPECT_FALSE(NodeSearch::IsVisible(text->OwnNode()))
          << text->OwnNode().Path() << ": \"" << text->GetText() << "\" shows under the claim";
    }
    EXPECT_GT(words, 0);
    game.Tap("UIMushroomRewards/Root/e_ClainBtn");
    game.WaitForGone("UIMushroomRewards");
    game.Wait(0.5);
    const Ref<Node> line = window->OwnNode().Find("Root/InfoText");
    ASSERT_TRUE(line && NodeSearch::IsVisible(*line));
    EXPECT_FLOAT_EQ(ShownAlphaOf(*line), 1) << "the mushroom window after the claim";
  });
}

// Each of the sand treasure's three lessons speaks in a bubble that the screen shows whole, the one over the shovel
// count at the top and the one over the first chest at the left as well.
TEST_P(OnEveryScreen, TheSandTreasuresLessonsSpeakWithinTheScreen) {
  Staged("sandytreasure-SandyTreasureMain-guide", "de", [&](Driver& game) {
    const Vec2 screen = Screen::Size();
    for (int step = 1; step <= 3; ++step) {
      for (const std::string& part : {fmt::format("e_Guide{}", step), std::string("e_GuildHead")}) {
        const Ref<Node> shown = game.Find("SandyTreasureMain/Root/e_GuidePar/" + part);
        ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << "lesson " << step << "'s " << part;
        const Rect area = NodeSearch::ScreenArea(*shown);
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y)
            << "lesson " << step << "'s " << part << " at " << area.x << ',' << area.y << ' ' << area.width << 'x'
            << area.height;
      }
      game.Tap("SandyTreasureMain/Root/e_GuidePar/e_GuideBtn");
      game.Wait(0.6);
    }
  });
}

// A tapped chest's reward bubble points its tail down at the chest's lid, over the chest: the bubble stood well above
// its chest, its tail pointing at nothing. The tile and the screw mode's treasures, each chest where the bubble leans.
TEST_P(OnEveryScreen, ASandChestsBubblePointsAtItsChest) {
  constexpr float kMostGapPixels = 12;
  const struct {
    const char* page;
    int chest;
  } taps[] = {{"sandytreasure-SandyTreasureMain-chest1", 1},
              {"sandytreasure-SandyTreasureMain-chest3", 3},
              {"sandytreasure-SandyTreasureMain-chest5", 5},
              {"screwoffers-SandyTreasureMain-chest1", 1},
              {"screwoffers-SandyTreasureMain-chest5", 5}};
  for (const auto& [page, chest] : taps) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> tail = game.Find("SandyTreasureMain/e_ButtonForm/Tail"),
                      lid = game.Find(fmt::format("SandyTreasureMain/p_SandyTreasureChestItem{}/e_Normal", chest));
      ASSERT_TRUE(tail && lid) << page;
      const Rect tip = NodeSearch::ScreenArea(*tail), box = NodeSearch::ScreenArea(*lid);
      // The screen's rows count upwards.
      EXPECT_NEAR(tip.y, box.YMax(), kMostGapPixels)
          << page << ": the tail ends at " << tip.y << ", the chest's top is at " << box.YMax();
      const float middle = tip.x + tip.width / 2;
      EXPECT_TRUE(middle >= box.x && middle <= box.XMax())
          << page << ": the tail at " << middle << ", the chest from " << box.x << " to " << box.XMax();
    });
  }
}

// However many rewards a step of the endless sea pays, they stand between its picture and its button.
TEST_P(OnEveryScreen, TheEndlessSeasStepsShowTheirRewardsBetweenPictureAndButton) {
  Staged("offers-UIEndless2SeaMain", "de", [&](Driver&) {
    size_t most = 0;
    for (const Ref<Node>& group : NodeSearch::Matching("UIEndless2SeaMain/Content/RewardGroup")) {
      Node& step = *group->Parent();
      const Rect picture = NodeSearch::ScreenArea(*step.Child("IconBg"));
      const Rect button = NodeSearch::ScreenArea(*step.Child("BuyBtn"));
      const std::vector<Ref<Node>> rewards = group->Children();
      most = std::max(most, rewards.size());
      for (size_t k = 0; k < rewards.size(); ++k) {
        for (const char* part : {"Icon", "Text"}) {
          const Rect area = NodeSearch::ScreenArea(*rewards[k]->Child(part));
          // Half a pixel for rounding: the widest row just fills the room.
          EXPECT_TRUE(area.x > picture.XMax() - 0.5f && area.XMax() < button.x + 0.5f)
              << "reward " << k + 1 << " of " << rewards.size() << ", its " << part << " from " << area.x << " to "
              << area.XMax() << ", between " << picture.XMax() << " and " << button.x;
        }
      }
    }
    EXPECT_GE(most, 5u) << "a step of five rewards is on the page";
  });
}

// The counts of the endless lines' steps keep near their size in every language: a time, "15 мин" or "30 мин", shrank
// under eight tenths of it in a tile as wide as a number's.
class EndlessStepCounts : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(EndlessStepCounts, KeepNearTheirSize) {
  const auto& [page, locale] = GetParam();
  const std::string window = page.substr(page.find('-') + 1);
  CheckPage(page, {.locale = locale}, [&](Driver&) {
    int counts = 0;
    for (const Ref<Node>& group : NodeSearch::Matching(window + "/Content/RewardGroup")) {
      for (const Ref<Node>& reward : group->Children()) {
        Text& count = *reward->Child("Text")->Get<Text>();
        ++counts;
        EXPECT_GE(count.Layout().FontSize(), 0.8f * count.FontSize())
            << '"' << count.GetText() << "\" at " << count.Layout().FontSize() << " of " << count.FontSize();
      }
    }
    EXPECT_GT(counts, 8) << "the steps' rewards are on the page";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, EndlessStepCounts,
                         testing::Combine(testing::Values("offers-UIEndless2SeaMain", "offers-UIEndlessMusicMain"),
                                          testing::ValuesIn(kEveryLanguage)));

// The dungeon guide's first tip, three lines in German, writes its words on the face of its card, clear of the darker
// lip along the card's foot.
TEST_P(OnEveryScreen, TheDungeonGuidesWordsStayOnTheFaceOfTheirCard) {
  // The card's face ends this far above its foot, in the card's own units.
  constexpr float kLip = 15;
  Staged("dungeon-FlowerPopGuide", "de", [&](Driver& game) {
    const Ref<Node> card = game.Find("UIFlowerDungeonPopGuide/Root/e_Up/Tip");
    ASSERT_TRUE(card && card->ActiveInHierarchy());
    const Rect face = NodeSearch::ScreenArea(*card);
    const float scale = face.width / card->GetRect()->LocalRect().width;
    const Rect letters = LettersOf(*card->Child("Text"));
    EXPECT_GE(letters.y, face.y + kLip * scale)
        << "the words reach down to " << letters.y << ", the card's foot is at " << face.y;
    EXPECT_LE(letters.YMax(), face.YMax());
  });
}

// The calendar stands whole on every screen, the ribbon of its month's name too: on a tablet it is shown smaller. Its
// close button stands at the frame's top right corner, on a tall screen too.
TEST_P(OnEveryScreen, TheCalendarStandsWholeWithItsRibbon) {
  Staged("challengenew-DailyChallengeNewMain", "de", [&](Driver& game) {
    const Vec2 screen = Screen::Size();
    for (const char* part : {"DailyChallengeNewMain/Root/Frame", "DailyChallengeNewMain/Root/Top/BG/Ribbon",
                             "DailyChallengeNewMain/Root/e_CloseButton", "DailyChallengeNewMain/Root/e_PlayButton"}) {
      const Ref<Node> node = game.Find(part);
      ASSERT_TRUE(node) << part;
      const Rect area = NodeSearch::ScreenArea(*node);
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y)
          << part << " spans " << area.x << "," << area.y << " to " << area.XMax() << "," << area.YMax() << " of "
          << screen.x << "," << screen.y;
    }
    const Rect frame = NodeSearch::ScreenArea(*game.Find("DailyChallengeNewMain/Root/Frame"));
    const Rect close = NodeSearch::ScreenArea(*game.Find("DailyChallengeNewMain/Root/e_CloseButton"));
    EXPECT_NEAR(close.x + close.width / 2, frame.XMax(), close.width / 2);
    EXPECT_NEAR(close.y + close.height / 2, frame.YMax(), close.height / 2);
  });
}

// A sign-in day's title stands clear of what hangs on its card's corner, the tile week's help button and the screw
// week's gift on the day to claim, in the languages of the longest words: the button stood over the number of
// "День 3" and "Giorno 3", and the gift touched it.
class SignInDayTitle : public RowsOfWords {};

TEST_P(SignInDayTitle, StandsClearOfItsCornersPiece) {
  MeasureRows([](std::string_view day, Text& words, Rect letters, Rect area) {
    EXPECT_FALSE(letters.Overlaps(area)) << day << ": \"" << words.GetText() << "\" spans " << letters.x << ","
                                         << letters.y << " to " << letters.XMax() << "," << letters.YMax()
                                         << ", its corner's piece " << area.x << "," << area.y << " to " << area.XMax()
                                         << "," << area.YMax();
  });
}

// The six days of a week before its last.
INSTANTIATE_TEST_SUITE_P(Gallery, SignInDayTitle,
                         testing::Combine(testing::Values(WordsBeside{"daily-UIPopupDailySign", "MiddleGroup/Day{}",
                                                                      "Special/Title", "HelpButton", 6},
                                                          WordsBeside{"screwoffers-UIPopupDailySign",
                                                                      "MiddleGroup/Day{}", "TextTitle/Text",
                                                                      "SelectEffect/Gift", 6}),
                                          testing::Values("en", "de", "fr", "pt", "es", "it", "ru")));

TEST_P(OnEveryScreen, TheTileSignInsClaimedDaysKeepTheirTitles) {
  Staged("daily-UIPopupDailySign-week", [&](Driver& game) { ExpectClaimedDaysTitled(game, "Special/Title"); });
}

// The calendar's close button stands at its frame's top right corner on a phone of 9:16 and on a tablet, where the
// shrunk window's top lies well above the top bar that the button hangs from: there it stood inside the window, over
// the month's picture. A taller phone hangs it from that bar, below the screen's notch.
class CalendarCloseButton : public testing::TestWithParam<const char*> {};

TEST_P(CalendarCloseButton, StandsAtItsFramesCorner) {
  for (const auto& [width, height] : {std::pair{768, 1366}, std::pair{1024, 1366}}) {
    CheckPage(GetParam(), {.width = width, .height = height, .locale = "de"}, [&](Driver& game) {
      const Ref<Node> panel = game.Find("UIDailyChallengeMain/Root/Frame"),
                      button = game.Find("UIDailyChallengeMain/Root/TopGroup/ButtonClose");
      ASSERT_TRUE(panel && button && NodeSearch::IsVisible(*button)) << width << "x" << height;
      const Rect frame = NodeSearch::ScreenArea(*panel), close = NodeSearch::ScreenArea(*button);
      EXPECT_NEAR(close.x + close.width / 2, frame.XMax(), close.width / 2) << width << "x" << height;
      EXPECT_NEAR(close.y + close.height / 2, frame.YMax(), close.height / 2) << width << "x" << height;
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Gallery, CalendarCloseButton,
                         testing::Values("daily-UIDailyChallengeMain", "daily-UIDailyChallengeMain-won",
                                         "daily-UIDailyChallengeMain-missed"));

// A garden's or a stroll's stage notice keeps its play button inside the frame: it stood on the frame's lower rim.
TEST_P(OnEveryScreen, TheDungeonsStageNoticeKeepsItsButtonInsideTheFrame) {
  for (const char* name : {"UITileFlowerDungeonTip", "UITileParisDungeonTip"}) {
    const std::string window = name;
    Staged(window.starts_with("UITileFlower") ? "dungeon-FlowerTip" : "dungeon-ParisTip", [&](Driver& game) {
      const Ref<Node> frame = game.Find(window + "/Root/Frame"), button = game.Find(window + "/Root/e_GiveBtn");
      ASSERT_TRUE(frame && button && NodeSearch::IsVisible(*button)) << name;
      // The screen's y runs up.
      EXPECT_GE(NodeSearch::ScreenArea(*button).y, FrameInsideBottom(*frame) - 1) << name;
    });
  }
}

// The bubble of a sand treasure's chest is as tall as its rows of rewards: one row left the lower half of a two-row
// bubble empty.
class SandChestBubble : public testing::TestWithParam<std::string> {};

TEST_P(SandChestBubble, LeavesNoEmptyRow) {
  CheckPage(GetParam(), {}, [&](Driver& game) {
    const Ref<Node> bubble = game.Find("SandyTreasureMain/e_ButtonForm");
    ASSERT_TRUE(bubble);
    std::optional<Rect> rewards;
    for (const char* row : {"e_Par1", "e_Par2"}) {
      const Ref<Node> cells = bubble->Child(row);
      if (!cells || !NodeSearch::IsVisible(*cells)) continue;
      for (const Ref<Node>& cell : cells->Children()) {
        if (!NodeSearch::IsVisible(*cell)) continue;
        const Rect area = NodeSearch::ScreenArea(*cell);
        rewards = rewards ? rewards->Union(area) : area;
      }
    }
    ASSERT_TRUE(rewards) << "no reward in the bubble";
    const Rect frame = NodeSearch::ScreenArea(*bubble);
    const float above = frame.YMax() - rewards->YMax(), below = rewards->y - frame.y;
    EXPECT_NEAR(above, below, 12) << GetParam();
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, SandChestBubble,
                         testing::Values("sandytreasure-SandyTreasureMain-chest1",
                                         "sandytreasure-SandyTreasureMain-chest3",
                                         "sandytreasure-SandyTreasureMain-chest5",
                                         "screwoffers-SandyTreasureMain-chest1"));

// A week challenge's done step shows its mark plainly on the step's card: the 3D ladder's white tick on the cream card
// was hardly told from it. Each mark that its list shows whole is measured against its card without it.
TEST_P(OnEveryScreen, AWeekChallengesDoneStepsShowTheirMark) {
  for (const char* page : {"triplematch-UIWeekChallenge", "screw_contests-UIWeekChallenge"}) {
    Staged(page, [&](Driver& game) {
      const std::vector<Ref<Node>> marks = NodeSearch::Matching("ReceiveIcon");
      ASSERT_FALSE(marks.empty()) << page << ": no step done";
      int measured = 0;
      for (const Ref<Node>& mark : marks) {
        Ref<Node> list = mark->Parent();
        while (list && list->Name() != "Viewport") list = list->Parent();
        ASSERT_TRUE(list) << page;
        const Rect area = NodeSearch::ScreenArea(*mark);
        if (area.Intersection(NodeSearch::ScreenArea(*list)) != area) continue;
        ++measured;
        mark->SetActive(false);
        game.Step();
        const Bitmap card = Rendering::Screenshot();
        mark->SetActive(true);
        game.Step();
        const int changed = DifferingPixels(Rendering::Screenshot(), card, area);
        EXPECT_GE(changed * 4, static_cast<int>(area.width * area.height))
            << page << ": " << changed << " of the mark's " << static_cast<int>(area.width * area.height)
            << " pixels stand out from the card";
      }
      EXPECT_GT(measured, 0) << page;
    });
  }
}

// A dungeon's board stands below its target panel: on a tablet, where the interface grows with the screen's width and
// the board keeps its size against its height, the tallest boards stood their top row under the panel. A board that
// fits keeps its size.
TEST_P(OnEveryScreen, ADungeonsBoardStandsBelowItsTargetPanel) {
  for (const auto& [page, tall] :
       {std::pair{"dungeon-FlowerLevel-tall", true}, std::pair{"dungeon-ParisLevel-tall", true},
        std::pair{"dungeon-ParisLevel", false}}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> place = game.Find("UIGameMain/Root/TopGroup/e_FlowerDungeon_Point");
      ASSERT_TRUE(place && place->ChildCount() > 0) << page;
      // The screen's rows count upwards.
      const Rect panel = NodeSearch::ScreenArea(*place->ChildAt(0));
      M3GameManager& board = M3GameManager::Instance();
      ASSERT_FALSE(board.LeftItemList().empty()) << page;
      // A tile's picture holds its shadow too: its top 10 of 124 rows are clear.
      constexpr float kClearAbove = 10.f / 124;
      float top = -kInfinity;
      for (const M3ItemPtr& tile : board.LeftItemList()) {
        const Bounds body = tile->itemView->OwnNode().Find<SpriteRenderer>("Body")->WorldBounds();
        const Vec3 card = body.Max() - Vec3(0, 2 * body.Extents().y * kClearAbove, 0);
        top = std::max(top, board.sceneCameras->WorldToScreenPoint(card).y);
      }
      EXPECT_LE(top, panel.y) << page << ": the top row reaches " << top - panel.y << " pixels into the panel";
      if (!tall) EXPECT_EQ(board.GetLayoutRootScale(), 1) << page;
    });
  }
}

}  // namespace
}  // namespace velmora::gallery_checks
