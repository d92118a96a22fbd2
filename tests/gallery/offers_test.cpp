#include <fmt/format.h>

#include "gallery/checks.h"

// The gallery's checks of the offers' pages: the packs, passes, videos and the shop.
namespace velmora::gallery_checks {
namespace {

std::vector<std::string> BlemishesOf(const std::string& exhibit, DriveOptions options) {
  Driver game(options);
  Gallery::Whole().Named(exhibit).Stage(game);
  return FindBlemishes();
}

// The pass purchases have the tallest windows: on a tablet their ribbons stay whole on the screen in English too,
// whose titles are set larger than the German ones.
class PassPurchase : public testing::TestWithParam<std::string> {};

TEST_P(PassPurchase, KeepsItsRibbonOnATabletsScreenInEnglish) {
  EXPECT_EQ(BlemishesOf(GetParam(), {.width = 1024, .height = 1366, .locale = "en"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Gallery, PassPurchase,
                         testing::Values("battle_pass-UIBattlePassBuy", "battle_pass-UIBattleCatPassBuy"));

// The price on a pass's buy button is worded as the button's own words are, white with the edge of the button's
// colour around it: the screws' price stood ringed in green on its orange button.
TEST(PassPurchasePrice, IsOutlinedInTheColourOfItsButton) {
  for (const auto& [exhibit, window] : {std::pair{"battle_pass-UIBattlePassBuy", "UIBattlePassBuy"},
                                        std::pair{"battle_pass-UIBattleCatPassBuy", "UIBattleCatPassBuy"},
                                        std::pair{"screw_contests-SMUIBattlePassBuy", "SMUIBattlePassBuy"}}) {
    Driver game({.width = 768, .height = 1366, .locale = "en"});
    Gallery::Whole().Named(exhibit).Stage(game);
    const Ref<Node> button = game.Find(fmt::format("{}/Root/ConfirmButton", window));
    ASSERT_TRUE(button) << exhibit;
    // The label that the button's kind words, whether or not the window shows it.
    const Ref<Node> own = button->Child("Text");
    ASSERT_TRUE(own && own->Get<Text>()) << exhibit;
    const Color edge = own->Get<Text>()->OutlineColor();
    int shown = 0;
    for (const Ref<Node>& child : button->Children()) {
      if (!child->ActiveInHierarchy() || !child->Get<Text>()) continue;
      ++shown;
      EXPECT_EQ(child->Get<Text>()->OutlineColor().ToHex(), edge.ToHex()) << exhibit << ": " << child->Name();
    }
    EXPECT_EQ(shown, 1) << exhibit << " shows one price";
  }
}

// The finger of the magnet's lesson points at the booster in the bar at the screen's foot, where the banner stands:
// it is seen whole, above the banner and on the screen.
// The sale tag hangs on the corner of the button that buys all three packs, below the line of words above that button,
// which in German runs nearly as wide as the window.
TEST_P(OnEveryScreen, TheTrioOffersSaleTagLeavesTheWordsAboveItsButtonClear) {
  Staged("tm_gifts-TMThreeGiftPackMain", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("TMThreeGiftPackMain/Root/BuyAll/Text");
    ASSERT_TRUE(words);
    // Each pack has a button of the same name: this one is the window's own.
    const Ref<Node> button = words->Parent()->Parent()->Child("BuyButton");
    const Ref<Node> tag = button->Child("Icon");
    // Where the line's letters stand, rather than its box, which spans the window.
    const Rect letters = LettersOf(*words);
    const Rect sale = NodeSearch::ScreenArea(*tag);
    EXPECT_FALSE(sale.Overlaps(letters)) << "the tag spans " << sale.x << "," << sale.y << " to " << sale.XMax() << ","
                                         << sale.YMax() << ", the words " << letters.x << "," << letters.y << " to "
                                         << letters.XMax() << "," << letters.YMax();
    EXPECT_TRUE(sale.Overlaps(NodeSearch::ScreenArea(*button))) << "the tag hangs on its button";
  });
}

// The video rewards open on the offer that is next, shown whole at the top of their list: the first one stood half
// under the list's upper edge, its button's word cut through.
TEST_P(OnEveryScreen, TheVideoRewardsOpenOnTheirNextOfferWhole) {
  for (const char* page : {"daily-UIDailyRV", "daily-UIDailyRV-cooling"}) {
    Staged(page, [&](Driver& game) {
      const std::string list = "UIDailyRV/Root/MiddleGroup/Scroll View/Viewport";
      const Ref<Node> viewport = game.Find(list),
                      next = game.Find(
                          fmt::format("{}/Content/Offer{}", list, DailyRVModel::Instance().CurRvShopElementIdx()));
      ASSERT_TRUE(viewport && next) << page;
      const Rect shown = NodeSearch::ScreenArea(*viewport), offer = NodeSearch::ScreenArea(*next);
      EXPECT_LE(offer.YMax(), shown.YMax() + 1)
          << page << ": " << offer.YMax() - shown.YMax() << " pixels above the list";
      EXPECT_GE(offer.y, shown.y - 1) << page << ": " << shown.y - offer.y << " pixels below the list";
    });
  }
}

// The trio offers' timer hangs just under the ribbon, with no empty band between them, and the packs stand just under
// the timer; the bee's picture beside it keeps clear of both, and of the ribbon, whose tail it perched on.
TEST_P(OnEveryScreen, TheTrioOffersTimerHangsJustUnderItsRibbon) {
  constexpr float kMostGap = 24;
  for (const std::string window :
       {"ThreeGiftPackMain", "ThreeGiftPackBeeMain", "SMThreeGiftPackMain", "TMThreeGiftPackMain"}) {
    const std::string page = window.starts_with("SM")   ? "screwoffers-" + window
                             : window.starts_with("TM") ? "tm_gifts-" + window
                                                        : "offers-" + window;
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> ribbon = game.Find(window + "/Root/Ribbon"), timer = game.Find(window + "/Root/TimeGroup");
      ASSERT_TRUE(ribbon && timer) << page;
      const Rect above = NodeSearch::ScreenArea(*ribbon), clock = NodeSearch::ScreenArea(*timer);
      EXPECT_GE(above.y, clock.YMax() - 2) << page << ": the timer runs under the ribbon";
      EXPECT_LE(above.y - clock.YMax(), kMostGap) << page << ": a band of " << above.y - clock.YMax() << " pixels";
      for (const char* pack : {"Low", "Centre", "High"}) {
        const Rect card = NodeSearch::ScreenArea(*game.Find(fmt::format("{}/Root/{}", window, pack)));
        EXPECT_LE(card.YMax(), clock.y) << page << ": " << pack;
        EXPECT_LE(clock.y - card.YMax(), kMostGap) << page << ": " << pack;
      }
      if (const Ref<Node> beside = game.Find(window + "/Root/Bee")) {
        const Rect area = NodeSearch::ScreenArea(*beside);
        EXPECT_FALSE(area.Overlaps(clock)) << page;
        EXPECT_FALSE(area.Overlaps(above)) << page << ": the bee on the ribbon";
        EXPECT_GE(area.y, NodeSearch::ScreenArea(*game.Find(window + "/Root/Low")).YMax() - 1) << page;
      }
    });
  }
}

// What a three gift purchase gave leaves its ribbon whole: nothing laid after it covers it. The screw mode's window
// once hung a toolbox over the ribbon's right tail, where its tile and 3D twins show nothing, and the honey pack's bee
// perched there.
TEST_P(OnEveryScreen, TheThreeGiftCollectWindowsLeaveTheirRibbonUncovered) {
  for (const auto& [page, window] : {std::pair{"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect"},
                                     std::pair{"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect"},
                                     std::pair{"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect"},
                                     std::pair{"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect"}}) {
    Staged(page, "en", [&](Driver& game) {
      const Ref<Node> root = game.Find(fmt::format("{}/Root", window)),
                      ribbon = game.Find(fmt::format("{}/Root/Ribbon", window));
      ASSERT_TRUE(root && ribbon) << page;
      const Rect band = NodeSearch::ScreenArea(*ribbon);
      bool after = false;
      for (const Ref<Node>& part : root->Children()) {
        if (part.Get() == ribbon.Get()) {
          after = true;
          continue;
        }
        if (!after || !NodeSearch::IsVisible(*part)) continue;
        EXPECT_FALSE(NodeSearch::ScreenArea(*part).Overlaps(band))
            << page << ": " << part->Name() << " over the ribbon";
      }
      EXPECT_TRUE(after) << page;
    });
  }
}

// A three gift offer's window, and what its purchase gave, over the home of its game.
struct TrioWindow {
  const char* page;
  const char* window;
  // The bar across the top of the home under it.
  const char* bar;
};

constexpr TrioWindow kTrioWindows[] = {
    {"offers-ThreeGiftPackMain", "ThreeGiftPackMain", LobbyPaths::kTileBars},
    {"offers-ThreeGiftPackBeeMain", "ThreeGiftPackBeeMain", LobbyPaths::kTileBars},
    {"screwoffers-SMThreeGiftPackMain", "SMThreeGiftPackMain", LobbyPaths::kTileBars},
    {"tm_gifts-TMThreeGiftPackMain", "TMThreeGiftPackMain", "UIItemTop/Root/Top"},
    {"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect", LobbyPaths::kTileBars},
    {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect", LobbyPaths::kTileBars},
    {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect", LobbyPaths::kTileBars},
    {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect", "UIItemTop/Root/Top"}};

// A three gift offer's ribbon, and the offer's close button, leave the counts on the bar across the top of the home
// readable: on a tablet the ribbons lay over them.
TEST_P(OnEveryScreen, TheThreeGiftOffersRibbonsLeaveTheHomesCountsClear) {
  for (const TrioWindow& trio : kTrioWindows) {
    Staged(trio.page, "de", [&](Driver& game) {
      const Ref<Node> bar = game.Find(trio.bar), ribbon = game.Find(fmt::format("{}/Root/Ribbon", trio.window));
      ASSERT_TRUE(bar && ribbon && NodeSearch::IsVisible(*bar) && NodeSearch::IsVisible(*ribbon)) << trio.page;
      std::vector<Ref<Node>> shown{ribbon};
      if (const Ref<Node> close = game.Find(fmt::format("{}/Root/CloseButton", trio.window))) shown.push_back(close);
      int counts = 0;
      for (const auto& words : bar->GetAllInChildren<Text>()) {
        Node& count = words->OwnNode();
        if (!NodeSearch::IsVisible(count) || words->GetText().empty()) continue;
        ++counts;
        const Rect letters = LettersOf(count);
        for (const Ref<Node>& part : shown) {
          const Rect area = NodeSearch::ScreenArea(*part);
          EXPECT_FALSE(area.Overlaps(letters))
              << trio.page << ": its " << part->Name() << " spans " << area.y << " to " << area.YMax()
              << ", the bar's \"" << words->GetText() << "\" " << letters.y << " to " << letters.YMax();
        }
      }
      EXPECT_GE(counts, 2) << trio.page << ": the bar's counts";
    });
  }
}

// Words of a window shown over a home, whose Play button stands dimmed under it.
struct WordsOverAHome {
  const char* page;
  const char* words;
  // Over the 3D mode's lobby rather than the tile home.
  bool threeD;
  // What stands above the words, when something does.
  const char* above = nullptr;

  std::string Play() const {
    return threeD ? "UIMain/Root/LevelButton" : fmt::format("{}/Play", LobbyPaths::kTileHome);
  }
};

// What a purchase gave keeps its words clear of the home's dimmed Play button, as a phone shows them above it: on a
// tablet the three gift offers' "tap to continue" ran through the button's word, and the 3D golden pass's thanks lay
// across the button's top and its foot.
TEST_P(OnEveryScreen, WhatAPurchaseGaveKeepsItsWordsClearOfTheHomesPlayButton) {
  constexpr WordsOverAHome kWords[] = {{"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect/Root/TextBtn", false,
                                        "ThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect/Root/TextBtn", false,
                                        "ThreeGiftPackBeeCollect/Root/RewardGroup2"},
                                       {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect/Root/TextBtn",
                                        false, "SMThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect/Root/TextBtn", true,
                                        "TMThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Desc", true,
                                        "UIBattlePassBuyReward/Root/Ticket"},
                                       {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Tap", true,
                                        "UIBattlePassBuyReward/Root/Desc"}};
  for (const WordsOverAHome& shown : kWords) {
    Staged(shown.page, "de", [&](Driver& game) {
      const Ref<Node> words = game.Find(shown.words), play = game.Find(shown.Play());
      ASSERT_TRUE(words && play && NodeSearch::IsVisible(*words) && NodeSearch::IsVisible(*play)) << shown.page;
      const Rect letters = LettersOf(*words), button = NodeSearch::ScreenArea(*play);
      EXPECT_FALSE(letters.Overlaps(button))
          << shown.page << ": " << shown.words << " spans " << letters.y << " to " << letters.YMax()
          << ", the Play button " << button.y << " to " << button.YMax();
      if (!shown.above) return;
      // The screen's rows count upwards.
      const Ref<Node> above = game.Find(shown.above);
      ASSERT_TRUE(above) << shown.page << ": " << shown.above;
      EXPECT_GE(NodeSearch::ScreenArea(*above).y, letters.YMax()) << shown.page << ": " << shown.above;
    });
  }
}

// What a purchase gave writes its words on a ground of their own, behind them and around their letters, that hides what
// the shade lets through: the three gift offers' "tap to continue" and the 3D golden pass's thanks lay over the 3D
// lobby's dimmed level pill, which read through them.
TEST_P(OnEveryScreen, WhatAPurchaseGaveWritesItsWordsOnAGroundOfTheirOwn) {
  // So much of what lies beneath the ground it hides, and the pixels of it left around the letters at least.
  constexpr float kLeastCover = 0.85f, kSpare = 4;
  struct WordsOnAGround {
    const char* page;
    const char* words;
    const char* ground;
  };
  constexpr WordsOnAGround kWords[] = {
      {"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect/Root/TextBtn", "ThreeGiftPackCollect/Root/TextGround"},
      {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect/Root/TextBtn",
       "ThreeGiftPackBeeCollect/Root/TextGround"},
      {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect/Root/TextBtn",
       "SMThreeGiftPackCollect/Root/TextGround"},
      {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect/Root/TextBtn",
       "TMThreeGiftPackCollect/Root/TextGround"},
      {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Desc",
       "UIBattlePassBuyReward/Root/TextGround"},
      {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Tap",
       "UIBattlePassBuyReward/Root/TextGround"}};
  for (const char* locale : {"de", "ja"}) {
    for (const WordsOnAGround& shown : kWords) {
      Staged(shown.page, locale, [&](Driver& game) {
        const Ref<Node> words = game.Find(shown.words), ground = game.Find(shown.ground);
        ASSERT_TRUE(words) << shown.page << ": " << shown.words;
        ASSERT_TRUE(ground && ground->Get<Image>()) << shown.page << ": no ground under " << shown.words;
        EXPECT_GE(ground->Get<Image>()->Alpha() * ShownAlphaOf(*ground), kLeastCover) << shown.page;
        EXPECT_TRUE(ground->Parent() == words->Parent() && ground->SiblingIndex() < words->SiblingIndex())
            << shown.page << ": the ground is not drawn behind " << shown.words;
        const Rect letters = LettersOf(*words), area = NodeSearch::ScreenArea(*ground);
        EXPECT_TRUE(Holds(area, letters, kSpare))
            << shown.page << " in " << locale << ": " << shown.words << " spans " << letters.x << " to "
            << letters.XMax() << " and " << letters.y << " to " << letters.YMax() << ", its ground " << area.x << " to "
            << area.XMax() << " and " << area.y << " to " << area.YMax();
      });
    }
  }
}

// A golden pass's box keeps its button a clear band below the rewards that the box gave: the tile pass's button stood
// 9 pixels under the second row of rewards, and the 3D pass's over that row.
TEST_P(OnEveryScreen, APassBoxsButtonStandsClearOfItsRewards) {
  constexpr float kLeastGap = 16;
  for (const bool threeD : {false, true}) {
    const char* page = threeD ? "tm_battle_pass-UIGoldPassReward" : "battle_pass-UIGoldPassReward";
    Staged(page, "de", [&](Driver& game) {
      // The tile pass's page shows its box opened already.
      if (threeD) {
        game.Tap("UIGoldPassReward/ClaimButton");
        game.Wait(1.2);
      }
      const Ref<Node> button = game.Find("UIGoldPassReward/Root/ContinueButton"),
                      rewards = game.Find("UIGoldPassReward/Root/RewardGroup/Root");
      ASSERT_TRUE(button && rewards && NodeSearch::IsVisible(*button)) << page;
      const Rect area = NodeSearch::ScreenArea(*button);
      const Vec2 screen = Screen::Size();
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y) << page;
      int shown = 0;
      // The screen's rows count upwards.
      for (const Ref<Node>& reward : rewards->Children()) {
        if (!NodeSearch::IsVisible(*reward)) continue;
        ++shown;
        EXPECT_GE(NodeSearch::ScreenArea(*reward).y - area.YMax(), kLeastGap) << page << ": " << reward->Name();
      }
      EXPECT_EQ(shown, 5) << page;
    });
  }
}

// A 3D pass box opens over the pass's window, and its buttons stand below that window's foot, at their fullest breath
// too: "Öffnen" lay across the window's rim.
TEST_P(OnEveryScreen, APassBoxsButtonsStandBelowThePassWindow) {
  Staged("tm_battle_pass-UIGoldPassReward", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIBattlePassMain/Root/Frame");
    ASSERT_TRUE(frame);
    const float foot = NodeSearch::ScreenArea(*frame).y;
    for (const std::string_view name : {"ClaimButton", "ContinueButton"}) {
      if (name == "ContinueButton") {
        game.Tap("UIGoldPassReward/ClaimButton");
        game.Wait(1.2);
      }
      const Ref<Node> button = game.Find(fmt::format("UIGoldPassReward/Root/{}", name));
      ASSERT_TRUE(button && NodeSearch::IsVisible(*button)) << name;
      const Rect area = NodeSearch::ScreenArea(*button);
      // The screen's rows count upwards; at its fullest breath a button grows by a twentieth.
      EXPECT_LE(area.YMax() + area.height * 0.025f, foot)
          << name << " reaches up to " << area.YMax() << ", the pass window's foot is at " << foot;
      EXPECT_GE(area.y - area.height * 0.025f, 0) << name << " is cut by the screen's foot";
    }
  });
}

// Each pack of the 3D gift ladder shows its rewards within its card, the fullest one too.
TEST_P(OnEveryScreen, TheGiftLaddersRewardsStandWithinTheirCards) {
  Staged("tm_gifts-UIRechargeGiftPack", "de", [&](Driver& game) {
    int most = 0;
    for (int pack = 1; pack <= 4; ++pack) {
      const Ref<Node> card = game.Find(fmt::format("UIRechargeGiftPack/GiftPack_{}/NotBuy", pack));
      ASSERT_TRUE(card) << pack;
      const Rect frame = NodeSearch::ScreenArea(*card);
      int shown = 0;
      for (const Ref<Node>& item :
           NodeSearch::Matching(fmt::format("GiftPack_{}/NotBuy/ItemGroup/UIRechargeGiftPackItem", pack))) {
        ++shown;
        for (const char* part : {"Icon", "Tagbg"}) {
          const Ref<Node> drawn = item->Child(part);
          if (!drawn || !NodeSearch::IsVisible(*drawn)) continue;
          const Rect area = NodeSearch::ScreenArea(*drawn);
          EXPECT_TRUE(area.x >= frame.x && area.XMax() <= frame.XMax())
              << "pack " << pack << "'s " << part << " spans " << area.x << " to " << area.XMax() << ", its card "
              << frame.x << " to " << frame.XMax();
        }
      }
      most = std::max(most, shown);
    }
    EXPECT_GE(most, 5) << "the fullest pack";
  });
}

// The first-purchase pack's extra items' box holds its words whole, above the items that drop into it, in each
// language: the words' box hung half above the box's top edge, so that their second line stood inside it.
TEST_P(OnEveryScreen, TheFirstPurchasePacksExtrasHoldTheirWordsInTheirBox) {
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("offers-FirstPayPack-extras", locale, [&](Driver& game) {
      const Ref<Node> box = game.Find("FirstPayPack/Root/ZJ/Extra");
      ASSERT_TRUE(box && NodeSearch::IsVisible(*box)) << locale;
      const Rect area = NodeSearch::ScreenArea(*box), words = LettersOf(*box->Find("DescText"));
      const Rect items = NodeSearch::ScreenArea(*box->Find("ExtraItemPar"));
      EXPECT_TRUE(words.x >= area.x && words.XMax() <= area.XMax() && words.y >= area.y && words.YMax() <= area.YMax())
          << locale << ": the words span " << words.y << " to " << words.YMax() << ", their box " << area.y << " to "
          << area.YMax();
      EXPECT_FALSE(words.Overlaps(items)) << locale;
    });
  }
}

// The first-purchase pack's discount sticker sits on its pay button's corner, inside the window's frame and clear of
// the box above the button: it hung over the corner of the box of extra items.
TEST_P(OnEveryScreen, TheFirstPurchasePacksStickerSitsOnItsButtonClearOfTheBox) {
  for (const char* page : {"offers-FirstPayPack", "offers-FirstPayPack-extras"}) {
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> sticker = game.Find("FirstPayPack/Root/PayButton/BuyAll"),
                      button = game.Find("FirstPayPack/Root/PayButton"), frame = game.Find("FirstPayPack/Root/Frame");
      ASSERT_TRUE(sticker && button && frame) << page;
      const Rect badge = NodeSearch::ScreenArea(*sticker), edge = NodeSearch::ScreenArea(*frame);
      EXPECT_TRUE(badge.Overlaps(NodeSearch::ScreenArea(*button))) << page << ": the sticker stands off its button";
      EXPECT_TRUE(badge.x >= edge.x && badge.XMax() <= edge.XMax() && badge.y >= edge.y && badge.YMax() <= edge.YMax())
          << page << ": the sticker crosses the frame";
      int boxes = 0;
      for (const char* box : {"CoinBG", "Extra"}) {
        const Ref<Node> shown = game.Find(fmt::format("FirstPayPack/Root/ZJ/{}", box));
        if (!shown || !NodeSearch::IsVisible(*shown)) continue;
        ++boxes;
        EXPECT_FALSE(badge.Overlaps(NodeSearch::ScreenArea(*shown))) << page << ": the sticker over " << box;
      }
      EXPECT_EQ(boxes, 1) << page;
    });
  }
}

// A first-purchase pack's goods fill the place that the window keeps for them, in one row or in two, in the tile game
// and the screw game: two goods stood small in the top row, over the empty half of the lower one.
TEST_P(OnEveryScreen, TheFirstPurchasePacksGoodsFillTheirPlace) {
  for (const auto& [page, window] :
       {std::pair{"offers-FirstPayPack", "FirstPayPack"}, std::pair{"offers-FirstPayPack-extras", "FirstPayPack"},
        std::pair{"offers-SMFirstPayPack", "SMFirstPayPack"}}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> group = game.Find(fmt::format("{}/Root/ZJ/RewardGroup", window));
      ASSERT_TRUE(group) << page;
      const Rect place = NodeSearch::ScreenArea(*group);
      std::optional<Rect> goods;
      for (const char* row : {"Top", "Down"}) {
        const Ref<Node> line = group->Child(row);
        if (!NodeSearch::IsVisible(*line)) continue;
        for (const Ref<Node>& good : line->Children()) {
          const Rect area = NodeSearch::ScreenArea(*good->Child("Bg"));
          goods = goods ? goods->Union(area) : area;
        }
      }
      ASSERT_TRUE(goods) << page;
      EXPECT_GE(goods->height, place.height * 2 / 3)
          << page << ": the goods stand " << goods->height << " of " << place.height << " pixels high";
      EXPECT_NEAR(goods->y + goods->height / 2, place.y + place.height / 2, place.height / 10) << page;
      EXPECT_TRUE(Holds(place, *goods, -2)) << page << ": the goods reach out of their place";
    });
  }
}

// A shop's list, scrolled, starts below the awning and its ribbon: between the scallops the backdrop shows, not the
// cards under it, and no card's tag lies behind the title.
class ShopScrolled : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ShopScrolled, ShowsNothingOfItsListUnderTheAwningOrItsRibbon) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto awnings = NodeSearch::Matching("UIShopMain/Root/TopGroup/Awning");
    const auto ribbons = NodeSearch::Matching("UIShopMain/Root/TopGroup/Ribbon");
    const auto lists = NodeSearch::Matching("UIShopMain/Root/LevelState2/Viewport");
    ASSERT_FALSE(awnings.empty() || ribbons.empty() || lists.empty());
    const Rect awning = NodeSearch::ScreenArea(*awnings.front()), ribbon = NodeSearch::ScreenArea(*ribbons.front());
    const Rect list = NodeSearch::ScreenArea(*lists.front());
    EXPECT_LE(list.YMax(), awning.y + 1) << "the list reaches " << list.YMax() - awning.y << " pixels up the awning";
    EXPECT_LE(list.YMax(), ribbon.y + 1) << "the list reaches " << list.YMax() - ribbon.y << " pixels up the ribbon";
  });
}

// Scrolled to its end, a shop's list shows whole cards only: the edge of its view falls between two of them.
TEST_P(ShopScrolled, EndsBetweenTwoCards) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto lists = NodeSearch::Matching("UIShopMain/Root/LevelState2");
    ASSERT_FALSE(lists.empty());
    lists.front()->Require<ScrollView>()->SetVerticalNormalizedPosition(0);
    game.Wait(0.5);
    const Ref<Node> content = lists.front()->Child("Viewport/Content");
    const Rect view = NodeSearch::ScreenArea(*lists.front()->Child("Viewport"));
    int shown = 0;
    for (const Ref<Node>& card : content->Children()) {
      const Rect area = NodeSearch::ScreenArea(*card);
      if (!card->ActiveSelf() || !area.Overlaps(view)) continue;
      ++shown;
      EXPECT_TRUE(area.y >= view.y - 1 && area.YMax() <= view.YMax() + 1)
          << card->Name() << " shows " << view.YMax() - area.y << " of its " << area.height << " pixels";
    }
    EXPECT_GE(shown, 3);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ShopScrolled,
                         testing::Combine(testing::Values(std::pair{540, 960}, std::pair{768, 1366},
                                                          std::pair{768, 1664}, std::pair{1024, 1366}),
                                          testing::Values("shop-UIShopMain-all", "screw-UIShopMain-more")));

// The shop's awning runs from edge to edge of a screen wider than itself, where it stopped short over the room.
class ShopAwning : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ShopAwning, ReachesBothEdgesOfTheScreen) {
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  Gallery::Whole().Named("shop-UIShopMain").Stage(game);
  const Ref<Node> awning = game.Find("UIShopMain/Root/TopGroup/Awning");
  ASSERT_TRUE(awning);
  Rect stripes = NodeSearch::ScreenArea(*awning);
  for (const Ref<Image>& part : awning->GetAllInChildren<Image>()) {
    const Rect area = NodeSearch::ScreenArea(part->OwnNode());
    EXPECT_NEAR(area.YMax(), stripes.YMax(), 1) << part->OwnNode().Name() << " hangs lower";
    stripes = stripes.Union(area);
  }
  EXPECT_LE(stripes.XMin(), 0);
  EXPECT_GE(stripes.XMax(), static_cast<float>(width));
}

INSTANTIATE_TEST_SUITE_P(Gallery, ShopAwning,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace velmora::gallery_checks
