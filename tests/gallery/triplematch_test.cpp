#include <fmt/format.h>

#include "gallery/checks.h"

#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "storage/records/activities/triple_match_records.h"

// The gallery's checks of the 3D game's pages.
namespace velmora::gallery_checks {
namespace {

// The 3D lobby's plate reads its word and its number as one, "Level 5", in every language: the word stood centred in a
// box of its own, and a short one such as レベル left a wide gap before the number.
class TMLevelPlate : public testing::TestWithParam<const char*> {};

TEST_P(TMLevelPlate, SetsItsNumberBesideItsWord) {
  constexpr float kMostGapPixels = 24;
  CheckPage("triplematch-UIMain", {.locale = GetParam()}, [&](Driver& game) {
    const Ref<Node> word = game.Find("LevelShow/Label"), number = game.Find("LevelShow/LevelText");
    ASSERT_TRUE(word && number);
    const float gap = LettersOf(*number).x - LettersOf(*word).XMax();
    EXPECT_LE(gap, kMostGapPixels);
    EXPECT_GE(gap, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMLevelPlate, testing::Values("en", "ja", "ru"));

// The seconds under the 3D win's stars are written in the player's language, as the line under them is.
class TMWinStars : public testing::TestWithParam<std::pair<const char*, std::string_view>> {};

TEST_P(TMWinStars, WriteTheirSecondsInThePlayersLanguage) {
  const auto& [locale, unit] = GetParam();
  CheckPage("triplematch-UISettlementSuccess", {.locale = locale}, [&](Driver&) {
    const std::vector<Ref<Node>> labels = NodeSearch::Matching("StarsGroup/PlayText");
    ASSERT_FALSE(labels.empty());
    for (const Ref<Node>& label : labels) {
      const std::string text = label->GetInChildren<Text>(true)->GetText();
      EXPECT_TRUE(text.ends_with(unit) && std::isdigit(static_cast<unsigned char>(text.front()))) << text;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMWinStars,
                         testing::Values(std::pair{"en", std::string_view("s")},
                                         std::pair{"ja", std::string_view("秒")},
                                         std::pair{"ko", std::string_view("초")}));

// A 3D level's boosters, badges and all, stand below its bar and above the banner on any screen shape: on a screen
// lying on its side the bar stood lower beside them, and their badges came over its front edge. The buttons, locked or
// not, stand clear of the box's front rail too, which they covered at 1280 x 720 and 900 x 900.
class TMBoosters : public testing::TestWithParam<std::tuple<std::string, std::pair<int, int>>> {};

// The lowest pixel row of the screen that a piece of the level's box covers, from the bottom.
float FootOf(const char* path) {
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const Ref<Node> mesh = env.sceneInstant->Find(path);
  if (!mesh || !mesh->Get<SolidRenderer>() || !env.tMatchCamera) {
    ADD_FAILURE() << path;
    return 0;
  }
  const Bounds bounds = mesh->Get<SolidRenderer>()->LocalBounds();
  float foot = kInfinity;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const Vec3 point = mesh->TransformPoint(bounds.center + bounds.Extents() * side);
    foot = std::min(foot, env.tMatchCamera->WorldToScreenPoint(point).y);
  }
  return foot;
}

TEST_P(TMBoosters, StandBelowTheBar) {
  const auto& [page, shape] = GetParam();
  CheckPage(page, {.width = shape.first, .height = shape.second}, [](Driver& game) {
    const float bar = FootOf("AirWalls/Bottom/Collect/Mesh"), board = FootOf("Floor/Board");
    const Ref<Node> row = game.Find("UITMatchMain/Root/PropGroup/Prop");
    const Ref<Node> root = game.Find("UITMatchMain/Root");
    const Ref<Node> content = game.Find("UITMatchMain/Root/PropGroup/Prop/Viewport/Content");
    ASSERT_TRUE(row && root && content);
    float top = -kInfinity, buttons = -kInfinity;
    for (const Ref<Node>& node : row->Subtree(false)) {
      if (node->Get<Graphic>() && node->GetRect()) top = std::max(top, ScreenRectOf(*node).YMax());
    }
    for (const Ref<Node>& button : content->Children()) {
      if (button->ActiveInHierarchy() && button->GetRect()) buttons = std::max(buttons, ScreenRectOf(*button).YMax());
    }
    EXPECT_LE(top, bar);
    if (Screen::Size().x >= Screen::Size().y) {
      EXPECT_LE(buttons, board + 0.5f);
      EXPECT_LE(top, board + 0.5f) << "the badges reach " << top - board << " pixels over the rail";
    }
    EXPECT_GE(ScreenRectOf(*row).y, ScreenRectOf(*root).y - 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMBoosters,
                         testing::Combine(testing::Values("triplematch-UITMatchMain-boosters",
                                                          "triplematch-UITMatchMain"),
                                          testing::Values(std::pair{1280, 720}, std::pair{900, 900},
                                                          std::pair{768, 1366}, std::pair{1024, 1366})));

// After two wins in a row the golden hatter's badge stands on the play button's end, clear of the level chest's name
// and count beside it and of the button's word, in every language and on every screen: it lay over the end of the
// count on a phone and over the chest's name on a tablet.
class TMHatterBadge : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(TMHatterBadge, StandsClearOfTheLevelChestAndThePlayWord) {
  const auto& [size, locale] = GetParam();
  CheckPage("triplematch-UIMain-hatter", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              const Ref<Node> badge = game.Find("UIMain/Root/LevelButton/PullIcon");
              ASSERT_TRUE(badge && NodeSearch::IsVisible(*badge));
              const Rect area = NodeSearch::ScreenArea(*badge);
              for (const char* piece : {"UIMain/Root/ButtonGradeBox/BG", "UIMain/Root/ButtonGradeBox/Tag"}) {
                const Ref<Node> node = game.Find(piece);
                ASSERT_TRUE(node) << piece;
                EXPECT_FALSE(area.Overlaps(NodeSearch::ScreenArea(*node))) << piece;
              }
              const Ref<Node> word = game.Find("UIMain/Root/LevelButton/Text");
              ASSERT_TRUE(word);
              EXPECT_LE(area.XMax(), LettersOf(*word).x) << word->Get<Text>()->GetText();
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMHatterBadge,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::ValuesIn(kEveryLanguage)));

// The 3D lives window, a life short, shows the time to the next free life while it is known, and no clock when it is
// not: without a login no refill runs, and the clock stood at zero. The wait reads as the mode's other countdowns,
// seconds and all, and unlimited lives as a length of time.
TEST(The3DLivesWindow, ShowsTheWaitForTheNextLifeOnlyWhileItIsKnown) {
  // Offline first: a game with the server leaves its login to the next game of the process.
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "with the server");
    Driver game({.offline = offline});
    const Ref<Node> clock = ChildOfStaged(game, "triplematch-UIOutLives", "UIOutLives/Root/MiddleGruop", "TimeGruop");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->ActiveInHierarchy(), !offline);
    // The mode's lives are its tickets, and their window calls them so.
    EXPECT_EQ(game.TextOf("UIOutLives/Root/TitleGroup/TitleText"), Localized("UI_boost_name_50002"));
    if (offline) continue;
    EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(RcModel::kTMTicket), 0);
    const std::string wait = clock->Child<Text>("TimeText")->GetText();
    EXPECT_TRUE(std::regex_match(wait, std::regex(R"(00:[0-2]\d:\d\d)"))) << wait;

    ItemModel::Instance().AddDuration(RcModel::kTMTicket, 5430, true);
    game.Wait(2);
    EXPECT_EQ(clock->Child<Text>("TimeText")->GetText(), "1h30m");
  }
}

// The 3D revive windows show the tickets and cash at the top of the screen; the window's ribbon stays below both
// plates, with and without the offer beneath the window.
class ReviveRibbon : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ReviveRibbon, StaysBelowTheTicketsAndCash) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const Ref<Node> ribbon = game.Find("Root/Root2/layout2/BGL_ReplaceDiff/Title_ReplaceDiff");
    ASSERT_TRUE(ribbon);
    const Rect top = NodeSearch::ScreenArea(*ribbon);
    for (const char* plate : {"Left1", "Left2"}) {
      const Ref<Node> bar = game.Find("UIItemTop/Root/Top/LayoutLeft/" + std::string(plate) + "/ItemBar/BgImage");
      ASSERT_TRUE(bar) << plate;
      const Rect area = NodeSearch::ScreenArea(*bar);
      EXPECT_FALSE(top.Overlaps(area)) << plate << ": the ribbon reaches " << top.YMax() - area.y << " pixels into it";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ReviveRibbon,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("triplematch-UISettlementTimeout",
                                                          "triplematch-UISettlementInsufficientSpace-pack-video")));

// The island's pieces stand between the weekly gate and the level's plate, and between the entrances of the two
// columns, which cover none of them, and none is cut by the screen's edge. The gate leaves room beside it for the
// entrances of both columns.
TEST_P(OnEveryScreen, The3DLobbysIslandStandsClearOfTheWeeklyGateAndTheLevelPlate) {
  Staged("triplematch-UIMain-entrances", [&](Driver& game) {
    const Ref<Node> lobbyCamera = game.Find("RcLobby/LobbyCamera"), pieces = game.Find("RcLobby/Pieces");
    ASSERT_TRUE(lobbyCamera && pieces);
    const Camera& camera = *lobbyCamera->Get<Camera>();
    const Rect gate = NodeSearch::ScreenArea(*game.Find("UIMain/Root/WeekChallengeGroup"));
    const Rect plate = NodeSearch::ScreenArea(*game.Find("UIMain/Root/LevelShow"));
    const Vec2 screen = Screen::Size();
    std::vector<std::pair<std::string, Rect>> shown;
    for (Node* piece : pieces->ChildSpan()) {
      const auto renderer = piece->Get<SolidRenderer>();
      if (!renderer || !piece->ActiveInHierarchy()) continue;
      const Rect area = renderer->ScreenArea(camera);
      shown.emplace_back(piece->Name(), area);
      EXPECT_GT(area.y, plate.YMax()) << piece->Name() << " stands under the level's plate";
      EXPECT_LT(area.YMax(), gate.y) << piece->Name() << " stands under the weekly gate";
      EXPECT_TRUE(area.x >= 0 && area.XMax() <= screen.x && area.y >= 0 && area.YMax() <= screen.y)
          << piece->Name() << " is cut by the screen's edge";
    }
    EXPECT_GE(shown.size(), 9u);

    // An entrance beside the gate keeps a finger's breadth from it; one below it is clear of it.
    constexpr float kRoomPixels = 32;
    for (const char* column :
         {"UIMain/Root/Left/LeftArea/Viewport/Content", "UIMain/Root/Right/RightArea/Viewport/Content"}) {
      for (const Ref<Node>& entrance : game.Find(column)->Children()) {
        if (!NodeSearch::IsVisible(*entrance)) continue;
        const Rect area = NodeSearch::ScreenArea(*entrance);
        EXPECT_FALSE(area.Overlaps(gate)) << entrance->Name() << " stands under the weekly gate";
        for (const auto& [piece, pieceArea] : shown)
          EXPECT_FALSE(area.Overlaps(pieceArea)) << piece << " stands behind " << entrance->Name();
        if (area.y < gate.YMax() && area.YMax() > gate.y)
          EXPECT_GE(std::max(gate.x - area.XMax(), area.x - gate.XMax()), kRoomPixels)
              << entrance->Name() << " crowds the weekly gate";
      }
    }
  });
}

// The level start's play button stands on the cream of its frame: its foot reached over the frame's rim.
TEST_P(OnEveryScreen, TheLevelStartsPlayButtonStandsWithinItsFrame) {
  // The frame's picture keeps its cream this many of the window's units above its foot, its rim and shadow below.
  constexpr float kCreamAboveTheFoot = 41;
  Staged("triplematch-UILevelPreparation", [&](Driver& game) {
    const Ref<Node> panel = game.Find("UILevelPreparation/Root/Root1/BGL_ReplaceDiff");
    const Ref<Node> button = game.Find("UILevelPreparation/Root/Root1/PlayButton");
    ASSERT_TRUE(panel && button);
    const Rect frame = NodeSearch::ScreenArea(*panel), play = NodeSearch::ScreenArea(*button);
    const float cream = frame.y + kCreamAboveTheFoot * frame.width / panel->GetRect()->Size().x;
    EXPECT_GE(play.y, cream) << "the button reaches " << cream - play.y << " pixels over the rim";
    EXPECT_LE(play.YMax(), frame.YMax());
  });
}

// A hard level's start wears its difficulty's tag on the play button's top edge clear of the boosts above it, and the
// button stays on the cream: the tag covered the foot of both boosts.
TEST_P(OnEveryScreen, AHardLevelStartsTagKeepsClearOfItsBoosts) {
  constexpr float kGapPixels = 8;
  Staged("triplematch-UILevelPreparation-hard", [&](Driver& game) {
    const Ref<Node> tag = game.Find("UILevelPreparation/Root/Root1/PlayButton/TagIcon");
    ASSERT_TRUE(tag && NodeSearch::IsVisible(*tag));
    const Rect below = NodeSearch::ScreenArea(*tag);
    for (const char* boost : {"PropItem1", "PropItem2"}) {
      const Ref<Node> cell = game.Find(fmt::format("UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/{}", boost));
      ASSERT_TRUE(cell && NodeSearch::IsVisible(*cell)) << boost;
      // The screen's y runs up.
      const float gap = NodeSearch::ScreenArea(*cell).y - below.YMax();
      EXPECT_GE(gap, kGapPixels) << boost << " stands " << gap << " pixels above the tag";
    }
  });
}

// In the level start, the week's bar hangs from the golden hatter's card with a plate that hides what is behind it:
// between the two, the dimmed lobby's play button showed its word at 9:16.
TEST_P(OnEveryScreen, TheLevelStartsWeeklyBarHangsFromTheHattersCardAndHidesTheLobby) {
  Staged("triplematch-UILevelPreparation-weekly", "de", [&](Driver& game) {
    const Ref<Node> card = game.Find("UILevelPreparation/Root/Root2/Back");
    const Ref<Node> plate = game.Find("UILevelPreparation/Root/UIEntrance1/Plate");
    ASSERT_TRUE(card && plate);
    ASSERT_TRUE(NodeSearch::IsVisible(*card) && NodeSearch::IsVisible(*plate));
    const Rect above = NodeSearch::ScreenArea(*card), below = NodeSearch::ScreenArea(*plate);
    EXPECT_GE(below.YMax(), above.y) << "a gap of " << above.y - below.YMax() << " pixels";
    EXPECT_GE(plate->Get<Image>()->Alpha() * ShownAlphaOf(*plate), 0.95f);
  });
}

// The 3D win streak pays the mode's cash: its pot and the player's share show the cash, not the tile game's coin.
TEST_P(OnEveryScreen, The3DWinStreaksPrizeShowsTheCashThatItPays) {
  Staged("tm_win_streak-UIWinStreakSuccess", [&](Driver& game) {
    for (const auto& [group, name] : {std::pair{"UIWinStreakSuccess/Root/MiddleGroup/TGroup/PrizeGroup", "Coin"},
                                      std::pair{"UIWinStreakSuccess/Root/MiddleGroup/CoinGroup", "Coins"}}) {
      const Ref<Node> node = game.Find(group);
      ASSERT_TRUE(node) << group;
      const Ref<Node> icon = node->FindDescendant(name);
      ASSERT_TRUE(icon && icon->Get<Image>() && icon->Get<Image>()->GetSprite()) << group;
      EXPECT_EQ(icon->Get<Image>()->GetSprite()->name, "tm_cash") << group;
    }
  });
}

// The 3D pass's box shows what it holds once it is opened, its first item in the middle under the box.
TEST_P(OnEveryScreen, The3DPassesBoxShowsItsItemsOnceOpened) {
  Staged("tm_battle_pass-UIGoldPassReward", [&](Driver& game) {
    game.Tap("UIGoldPassReward/Root/ClaimButton", 5);
    game.WaitFor("UIGoldPassReward/Root/ContinueButton", 5);
    game.Wait(0.5);
    // The page's box holds five.
    for (const int slot : {1, 2, 3, 5, 6})
      EXPECT_TRUE(game.Sees("UIGoldPassReward/Root/RewardGroup/Root/UICommonItem" + std::to_string(slot))) << slot;
    const Ref<Node> first = game.Find("UIGoldPassReward/Root/RewardGroup/Root/UICommonItem1");
    ASSERT_TRUE(first);
    EXPECT_NEAR(NodeSearch::ScreenArea(*first).Center().x,
                NodeSearch::ScreenArea(*game.Find("UIGoldPassReward/Root/BoxGroup")).Center().x, 2);
  });
}

// The golden pass offer names the extra ticket beside its picture as the item is named, in every language: the mode's
// lives are its tickets, and the offer called them lives.
class The3DGoldenPassOffer : public testing::TestWithParam<std::string> {};

TEST_P(The3DGoldenPassOffer, NamesItsExtraTicketAsTheItemIsNamed) {
  CheckPage("tm_battle_pass-UIBattlePassBuy", {.locale = GetParam()}, [](Driver& game) {
    EXPECT_EQ(game.TextOf("UIBattlePassBuy/Root/Main/ShowGroup/ShowItem2/NumberText"),
              Localized("UI_boost_name_50901"));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, The3DGoldenPassOffer, testing::ValuesIn(kEveryLanguage));

// The golden pass bought from a revive wears the revive's tag on its button's corner, on the frame's cream face and
// clear of the words, the price and the rewards, in each language: it stood across the frame's edge, and beside the
// timer it met the German words below it.
TEST_P(OnEveryScreen, The3DGoldenPassesReviveTagLeavesItsWordsClear) {
  // The frame's border, from its edge to its cream face, in the window's units: at least this on every side.
  constexpr float kFrameBorder = 22;
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("tm_battle_pass-UIBattlePassBuy", locale, [&](Driver& game) {
      const Ref<Node> tag = game.Find("UIBattlePassBuy/Root/TagReward"),
                      frame = game.Find("UIBattlePassBuy/Root/Frame");
      ASSERT_TRUE(tag && frame && NodeSearch::IsVisible(*tag)) << locale;
      const Rect badge = NodeSearch::ScreenArea(*tag), edge = NodeSearch::ScreenArea(*frame);
      const float border = kFrameBorder * edge.width / frame->GetRect()->LocalRect().width;
      EXPECT_TRUE(badge.x >= edge.x + border && badge.XMax() <= edge.XMax() - border && badge.y >= edge.y + border &&
                  badge.YMax() <= edge.YMax() - border)
          << locale << ": the tag spans " << badge.x << ',' << badge.y << " to " << badge.XMax() << ',' << badge.YMax()
          << ", the frame " << edge.x << ',' << edge.y << " to " << edge.XMax() << ',' << edge.YMax();
      std::vector<std::pair<std::string, Rect>> clear = {
          {"the words", LettersOf(*game.Find("UIBattlePassBuy/Root/Desc"))},
          {"the timer", NodeSearch::ScreenArea(*game.Find("UIBattlePassBuy/Root/TimeGroup"))},
          {"the price", LettersOf(*game.Find("UIBattlePassBuy/Root/ConfirmButton/Text"))}};
      for (const char* group : {"UIBattlePassBuy/Root/Main/ShowGroup", "UIBattlePassBuy/Root/Main/RewardGroup"}) {
        for (const Ref<Node>& item : game.Find(group)->Children()) {
          if (NodeSearch::IsVisible(*item)) clear.emplace_back(item->Name(), NodeSearch::ScreenArea(*item));
        }
      }
      EXPECT_GT(clear.size(), 5u) << locale;
      for (const auto& [what, area] : clear) EXPECT_FALSE(badge.Overlaps(area)) << locale << ": over " << what;
    });
  }
}

// The 3D mode's reward windows write an amount inside its pill with room at both ends: "30 min" filled it edge to edge.
TEST_P(OnEveryScreen, The3DRewardsWriteTheirAmountsInsideTheirPills) {
  constexpr float kAir = 4;
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("triplematch-TMatchCommonReward", locale, [&](Driver& game) {
      const Ref<Node> cells = game.Find("TMatchCommonReward/Root/RewardGroup/Root");
      ASSERT_TRUE(cells) << locale;
      int amounts = 0;
      for (const Ref<Node>& cell : cells->Children()) {
        const Ref<Node> amount = cell->Child("NumberText"), pill = cell->Child("NumBg");
        if (!amount || !pill || !NodeSearch::IsVisible(*amount) || !NodeSearch::IsVisible(*pill)) continue;
        ++amounts;
        const Rect words = LettersOf(*amount), around = NodeSearch::ScreenArea(*pill);
        const std::string shown = amount->Get<Text>()->GetText();
        EXPECT_GE(words.x - around.x, kAir) << locale << ": \"" << shown << "\"";
        EXPECT_GE(around.XMax() - words.XMax(), kAir) << locale << ": \"" << shown << "\"";
      }
      EXPECT_GE(amounts, 3) << locale;
    });
  }
}

// Whatever step the week has reached, the 3D lobby's weekly gate shows its bar and the step's reward, with its amount
// and badges, on its card within the rim: a cash step's amount ("50") stood over the card's foot, on a pill turned
// white.
TEST_P(OnEveryScreen, The3DWeeklyGateShowsEachStepsRewardWithinItsCard) {
  // The card's rim and shadow at its foot, of its 150 units.
  constexpr float kFootShare = 12.f / 150;
  Staged("triplematch-WeeklyGate", [&](Driver& game) {
    TMatchWeeklyChallengeModel& model = WeeklyChallengeController::Instance().model();
    const auto steps = model.GetCurWeekRewards();
    const Ref<Node> gate = game.Find("UIMain/Root/WeekChallengeGroup");
    ASSERT_TRUE(gate && !steps.empty());
    const Rect card = NodeSearch::ScreenArea(*gate->Child("Plate"));
    StorageWeeklyChallenge_TM& record = model.storage();
    int gathered = 0, amounts = 0;
    for (size_t step = 0; step < steps.size(); ++step) {
      record.SetCurLevel(static_cast<int>(step) + 1);
      record.SetCurClaimCnt(static_cast<int>(step));
      record.SetCurCollectItemNum(gathered + steps[step]->CollectNum / 2);
      gathered += steps[step]->CollectNum;
      EventDispatcher::Instance().DispatchEventImmediately(WeeklyChallengeController::kStateResetEvent);
      game.Wait(0.2);
      for (const Ref<Graphic>& graphic : gate->Child("Play")->GetAllInChildren<Graphic>(false)) {
        Node& part = graphic->OwnNode();
        if (!graphic->IsActiveAndEnabled() || !NodeSearch::IsVisible(part)) continue;
        if (part.Name() == "NumberText" && part.Parent()->Name() == "Coin") ++amounts;
        // The amount's and the buff's pills keep their own tint while the gate is lit, as in the week's window.
        if ((part.Name() == "Coin" || part.Name() == "Double") && part.Parent()->Name() == "RewardGroup") {
          const Color tint = graphic->GetColor();
          EXPECT_LT(tint.r + tint.g + tint.b, 2.5f)
              << "step " << step + 1 << ": the pill " << part.Name() << " is white";
        }
        const Rect area = NodeSearch::ScreenArea(part);
        // The screen's rows count upwards.
        EXPECT_TRUE(Holds(card, area) && area.y >= card.y + card.height * kFootShare)
            << "step " << step + 1 << ": " << part.Parent()->Name() << "/" << part.Name() << " at " << area.y << "-"
            << area.YMax() << ", the card " << card.y << "-" << card.YMax();
      }
    }
    EXPECT_GT(amounts, 0) << "no step showed an amount";
  });
}

// A full step's reward of the 3D weekly challenge stands between the lobby's weekly gate and its level plate, both
// dimmed below it: on a tablet its count ("x2") stood beside the plate's level number, and its title over the gate.
TEST_P(OnEveryScreen, The3DWeeklyStepsRewardStandsBetweenTheGateAndTheLevelPlate) {
  Staged("triplematch-UICommonWeeklyChallegeReward", "de", [&](Driver& game) {
    const Ref<Node> gate = game.Find("UIMain/Root/WeekChallengeGroup"), plate = game.Find("UIMain/Root/LevelShow"),
                    title = game.Find("UICommonWeeklyChallegeReward/Root/Title"),
                    reward = game.Find("UICommonWeeklyChallegeReward/Root/RewardGroup/Root/RewardItem");
    ASSERT_TRUE(gate && plate && title && reward);
    // The screen's rows count upwards.
    const Rect gateArea = NodeSearch::ScreenArea(*gate), plateArea = NodeSearch::ScreenArea(*plate);
    EXPECT_LE(LettersOf(*title).YMax(), gateArea.y) << "the title's letters over the gate";
    int parts = 0;
    for (const char* part : {"Icon", "TagImage", "Double"}) {
      const Ref<Node> shown = reward->Child(part);
      ASSERT_TRUE(shown) << part;
      if (!shown->ActiveInHierarchy()) continue;
      ++parts;
      const Rect area = NodeSearch::ScreenArea(*shown);
      EXPECT_GE(area.y, plateArea.YMax())
          << part << " comes down to " << area.y << ", the plate reaches " << plateArea.YMax();
      EXPECT_FALSE(area.Overlaps(NodeSearch::ScreenArea(*title))) << part << " under the title";
    }
    EXPECT_EQ(parts, 3) << "the page's reward shows its picture, time and count";
  });
}

// A step's reward that carries a time tag ("15 min") shows it inside its row of the 3D weekly challenge's list, clear
// of the row's rim, which it crossed.
TEST_P(OnEveryScreen, The3DWeeklyStepsTimeTagStaysInsideItsRow) {
  constexpr float kRimPixels = 6;
  Staged("triplematch-UIWeekChallenge", "de", [&](Driver& game) {
    const Ref<Node> rows = game.Find("UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
    ASSERT_TRUE(rows);
    int tags = 0;
    for (const Ref<Node>& row : rows->Children()) {
      const Ref<Node> tag = row->Find("RewardGroup/TagImage");
      if (!row->ActiveInHierarchy() || !tag || !NodeSearch::IsVisible(*tag)) continue;
      ++tags;
      const Rect card = NodeSearch::ScreenArea(*row), area = NodeSearch::ScreenArea(*tag);
      // The screen's y runs up.
      EXPECT_GE(card.YMax() - area.YMax(), kRimPixels)
          << row->Name() << ": the tag reaches " << area.YMax() - card.YMax() << " pixels above the row's top";
      EXPECT_GE(area.y, card.y) << row->Name();
    }
    EXPECT_GT(tags, 0) << "no step with a time tag";
  });
}

// A badge's words keep to its coloured face, within the white rim, at eight tenths of their size or more, in every
// language: the 3D weekly challenge's time tag, "15 мин" and "15 min", ran over the rim from end to end where "15m" sat
// inside.
struct BadgeWords {
  const char* page;
  const char* badges;  // The badges, as a path that the scene's visible nodes match.
  const char* words;   // Under each badge.
};

void PrintTo(const BadgeWords& badge, std::ostream* out) { *out << badge.page << " " << badge.badges; }

class WordsOnABadge : public testing::TestWithParam<std::tuple<BadgeWords, std::string>> {};

TEST_P(WordsOnABadge, StayOnItsFaceAtEightTenthsOfTheirSize) {
  constexpr float kLeastShare = 0.8f;
  const auto& [badge, locale] = GetParam();
  CheckPage(badge.page, {.locale = locale}, [&](Driver&) {
    int seen = 0;
    for (const Ref<Node>& shown : NodeSearch::Matching(badge.badges)) {
      const Ref<Node> words = shown->Find(badge.words);
      if (!words || !NodeSearch::IsVisible(*words)) continue;
      ++seen;
      Text& text = *words->Get<Text>();
      EXPECT_EQ(LettersOffTheBadge(*shown, *words), std::vector<std::string>{})
          << shown->Path() << ": \"" << text.GetText() << "\" off the face of a badge "
          << shown->GetRect()->LocalRect().Size().x << " by " << shown->GetRect()->LocalRect().Size().y;
      EXPECT_GE(text.Layout().FontSize(), text.FontSize() * kLeastShare)
          << shown->Path() << ": \"" << text.GetText() << "\"";
    }
    EXPECT_GT(seen, 0) << "no badge with words";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, WordsOnABadge,
                         testing::Combine(testing::Values(BadgeWords{"triplematch-UIWeekChallenge",
                                                                     "RewardGroup/TagImage", "NumberText"},
                                                          BadgeWords{"triplematch-UICommonWeeklyChallegeReward",
                                                                     "RewardItem/TagImage", "NumberText"}),
                                          testing::ValuesIn(kEveryLanguage)));

// A step's reward that the buff doubles writes its amount ("x1") and the purple "x2" apart, in the list and at the
// bar's end: the two ran into each other under the medal.
TEST_P(OnEveryScreen, The3DWeeklyRewardsAmountAndDoubleReadApart) {
  constexpr float kAir = 3;
  Staged("triplematch-UIWeekChallenge", "de", [&](Driver& game) {
    std::vector<Ref<Node>> rewards{game.Find("UIWeekChallenge/Root/MiddleGruop/TaskSlider/RewardGroup")};
    ASSERT_TRUE(rewards.front());
    const Ref<Node> rows = game.Find("UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
    ASSERT_TRUE(rows);
    for (const Ref<Node>& row : rows->Children())
      if (const Ref<Node> reward = row->Find("RewardGroup")) rewards.push_back(reward);
    int doubled = 0, counted = 0;
    for (const Ref<Node>& reward : rewards) {
      const Ref<Node> amount = reward->Child("NumberText"), plate = reward->Child("NumBg"),
                      twice = reward->Child("Double");
      ASSERT_TRUE(amount && plate && twice) << reward->Path();
      if (!NodeSearch::IsVisible(*twice)) continue;
      ++doubled;
      if (!NodeSearch::IsVisible(*amount)) continue;
      ++counted;
      // The amount is written on its dark plate; the badge keeps a band of air from both, across or down.
      const Rect badge = NodeSearch::ScreenArea(*twice);
      std::vector<Rect> under{LettersOf(*amount)};
      if (NodeSearch::IsVisible(*plate)) under.push_back(NodeSearch::ScreenArea(*plate));
      for (const Rect& part : under) {
        const float air =
            std::max({badge.x - part.XMax(), part.x - badge.XMax(), badge.y - part.YMax(), part.y - badge.YMax()});
        EXPECT_GE(air, kAir) << reward->Path() << ": \"" << amount->Get<Text>()->GetText() << "\" and the \"x2\"";
      }
    }
    EXPECT_GT(doubled, 1) << "the page shows the doubled reward in the list and at the bar's end";
    EXPECT_GT(counted, 0) << "no doubled reward with its amount";
  });
}

// A lesson about a thing in the pile speaks where the goals and that thing stay in view: level 1's first lessons just
// above the collector bar (at the top, the words covered the goal's count and the apple's crown), and those about the
// golden hatter's first item and the week's item, which land anywhere on the pile, below the box (at the top, the words
// hid the item when it landed near the back).
class PileLessons
    : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::pair<std::string, std::string>>> {};

TEST_P(PileLessons, LeaveTheGoalsAndTheThingTheyPointAtInView) {
  const auto& [size, lesson] = GetParam();
  const auto& [exhibit, guide] = lesson;
  CheckPage(exhibit, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
    ASSERT_EQ(guides.GetCurGuideId(), guide);
    const Ref<Node> words = game.Find("UIGuide/NPCText/BgImage"), goals = game.Find("UITMatchMain/Root/TaskGroup");
    const Ref<Node> levelCamera = game.Find("Rc3DPlant(Clone)/TMatchCamera");
    const auto row = guides.Current();
    const Ref<Node> thing =
        row && row->HasTargets() ? guides.GetTarget(row->TargetType(0), row->TargetParam(0)) : nullptr;
    ASSERT_TRUE(words && goals && levelCamera && thing);
    const Camera& camera = *levelCamera->Get<Camera>();
    const Rect panel = NodeSearch::ScreenArea(*words);
    EXPECT_FALSE(panel.Overlaps(NodeSearch::ScreenArea(*goals)));
    int parts = 0;
    for (const Ref<SolidRenderer>& part : thing->GetAllInChildren<SolidRenderer>()) {
      ++parts;
      const Rect area = part->ScreenArea(camera);
      EXPECT_FALSE(panel.Overlaps(area)) << "the words span " << panel.y << " to " << panel.YMax() << ", "
                                         << thing->Name() << " " << area.y << " to " << area.YMax();
    }
    EXPECT_GT(parts, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PileLessons,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values(std::pair<std::string, std::string>{"triplematch-UIGuide", "GUIDE_101"},
                                     std::pair<std::string, std::string>{"triplematch-UIGuide-hatter", "GUIDE_121"},
                                     std::pair<std::string, std::string>{"triplematch-UIGuide-weekly", "GUIDE_123"})));

// A game quit in the 3D lobby and started again in the same process opens the lobby again: the mode's state machine
// outlived the quit, thought itself in the lobby still and so never opened it.
TEST(TheThreeDLobby, OpensAgainForTheNextGameOfTheProcess) {
  {
    Driver game;
    Gallery::Whole().Named("triplematch-WeeklyGate").Stage(game);
    ASSERT_TRUE(game.Sees("UIMain/Root/LevelButton"));
  }
  Driver game;
  game.EnterLobby();
  // The home comes back in the mode that it was left in; where it does not, the mode's tab is tapped.
  if (game.CanTap(LobbyPaths::kTripleMatchTab)) game.Tap(LobbyPaths::kTripleMatchTab);
  EXPECT_NO_THROW(game.WaitFor("UIMain/Root/LevelButton", 10));
}

// The 3D mode's notice with two buttons stands whole on the screen, the sides of its frame and its ribbon's tails
// included: the page asked for a notice wider than any screen.
TEST_P(OnEveryScreen, The3DNoticeWithTwoButtonsStandsWithinTheScreen) {
  Staged("triplematch-UITMatchNoticeAsks", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UITMatchNotice/Root"),
                    no = game.Find("UITMatchNotice/Root/ButtonGroup/NoButton");
    ASSERT_TRUE(frame && no && NodeSearch::IsVisible(*no));
    const Rect area = NodeSearch::ScreenArea(*frame);
    EXPECT_GE(area.x, 0);
    EXPECT_LE(area.XMax(), Screen::Size().x) << "the frame runs " << area.XMax() - Screen::Size().x << " pixels past";
  });
}

// The 3D mode's sample pages of its items' looks and of their icons show every item whole across the screen: on a
// screen taller than 9:16 their rows ran past both sides.
TEST_P(OnEveryScreen, The3DSamplePagesShowEveryItemAcrossTheScreen) {
  for (const auto& [page, cameraPath, itemsPath] : {std::tuple{"triplematch-Looks", "/Stage/Camera", "/Stage"},
                                                    std::tuple{"triplematch-Icons", "/Icons", "/Icons"}}) {
    Staged(page, [&](Driver&) {
      const Ref<Node> eye = Scene::Find(cameraPath), items = Scene::Find(itemsPath);
      ASSERT_TRUE(eye && items && eye->Get<Camera>()) << page;
      const Camera& camera = *eye->Get<Camera>();
      int shown = 0;
      for (const Ref<Node>& item : items->Children()) {
        const Ref<Renderer> look = item->Get<Renderer>();
        if (!look || item->Name().ends_with("FLOOR")) continue;
        ++shown;
        const Bounds box = look->WorldBounds();
        float left = 1, right = 0;
        for (int corner = 0; corner < 8; ++corner) {
          const Vec3 at =
              box.center + box.Extents() * Vec3{corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1};
          const float x = camera.WorldToViewportPoint(at).x;
          left = std::min(left, x);
          right = std::max(right, x);
        }
        EXPECT_GE(left, 0) << page << ": " << item->Name();
        EXPECT_LE(right, 1) << page << ": " << item->Name();
      }
      EXPECT_GE(shown, 15) << page;
    });
  }
}

// Each of the golden hatter's tiers shows the boosts that it drops, from the mode's table, and only those, and a tick
// once the streak has reached it: here one win in a row.
TEST(HattersTiers, ShowTheirBoostsAndTheStreakReached) {
  Driver game({});
  Gallery::Whole().Named("triplematch-UILevelPuffHelp").Stage(game);
  const struct {
    const char* tier;
    const char *lightning, *clock;
    bool reached;
  } tiers[] = {{"Item1", "1", "", true}, {"Item2", "1", "1", false}, {"Item3", "2", "1", false}};
  for (const auto& [tier, lightning, clock, reached] : tiers) {
    const std::string at = std::string("UILevelPuffHelp/") + tier;
    const Ref<Node> first = game.Find(at + "/Prop1/NumberText");
    ASSERT_TRUE(first) << tier;
    EXPECT_EQ(first->Get<Text>()->GetText(), lightning) << tier;
    // A tier without a clock shows none, and its lightning in the middle of its card.
    ASSERT_EQ(game.Sees(at + "/Prop2"), *clock != '\0') << tier;
    if (!*clock) {
      const Rect card = NodeSearch::ScreenArea(*game.Find(at)),
                 lone = NodeSearch::ScreenArea(*game.Find(at + "/Prop1"));
      EXPECT_NEAR(lone.x + lone.width / 2, card.x + card.width / 2, 2) << tier;
    }
    if (const Ref<Node> second = game.Find(at + "/Prop2/NumberText"))
      EXPECT_EQ(second->Get<Text>()->GetText(), clock) << tier;
    EXPECT_EQ(game.Sees(at + "/ON"), reached) << tier;
  }
  // The tier that the streak stands at wears a ring round its hat, clear of the boosts' counts.
  const Ref<Node> ring = game.Find("UILevelPuffHelp/Item1/ON/BuffIcon_outline");
  const Ref<Node> hat = game.Find("UILevelPuffHelp/Item1/Hat"),
                  count = game.Find("UILevelPuffHelp/Item1/Prop1/NumberText");
  ASSERT_TRUE(ring && hat && count && NodeSearch::IsVisible(*ring));
  const Rect around = NodeSearch::ScreenArea(*ring);
  EXPECT_FALSE(around.Overlaps(LettersOf(*count)));
  EXPECT_TRUE(around.Overlaps(NodeSearch::ScreenArea(*hat)));
}

// The golden hatter's tiers write each boost's count on the tier's card, above its rim, in the level's start and in the
// help: the counts stood across the cards' foot, half of each digit below it.
TEST_P(OnEveryScreen, TheHattersTiersWriteTheirCountsOnTheirCards) {
  // The card's rim and shadow at its foot, of its 190 units.
  constexpr float kFootShare = 12.f / 190;
  for (const auto& [page, tiers] :
       {std::pair{"triplematch-UILevelPreparation-hatter", "Root2/InsideGroup"},
        std::pair{"triplematch-UILevelPuffHelp", "UILevelPuffHelp/InsideGroup/InsideGroup"}}) {
    Staged(page, [&](Driver& game) {
      int counts = 0;
      for (int tier = 1; tier <= 3; ++tier) {
        const Ref<Node> card = game.Find(fmt::format("{}/Item{}", tiers, tier));
        ASSERT_TRUE(card) << page << " tier " << tier;
        const Rect area = NodeSearch::ScreenArea(*card);
        for (const char* boost : {"Prop1", "Prop2"}) {
          const Ref<Node> count = card->Child(fmt::format("{}/NumberText", boost));
          if (!count || !NodeSearch::IsVisible(*count)) continue;
          ++counts;
          const Rect letters = LettersOf(*count);
          // The screen's rows count upwards.
          EXPECT_TRUE(Holds(area, letters) && letters.y >= area.y + area.height * kFootShare)
              << page << " tier " << tier << " " << boost << ": the count at " << letters.y << "-" << letters.YMax()
              << ", the card " << area.y << "-" << area.YMax();
        }
      }
      EXPECT_EQ(counts, 5) << page;
    });
  }
}

// The golden hatter's help words stand clear of the card of its tiers, which hid the third line of the German.
TEST_P(OnEveryScreen, TheHattersHelpWordsStandAboveItsTiers) {
  Staged("triplematch-UILevelPuffHelp", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UILevelPuffHelp/Desc"), card = game.Find("UILevelPuffHelp/InsideGroup/Back");
    ASSERT_TRUE(words && card);
    const Rect letters = LettersOf(*words), tiers = NodeSearch::ScreenArea(*card);
    EXPECT_FALSE(letters.Overlaps(tiers)) << "the words reach " << tiers.YMax() - letters.y << " pixels into the card";
  });
}

// The box's back rim, and the pile that rests against it, lie below the level's bar of goals, which hides none of them:
// things that lean on the back wall stand higher on the screen than the rim, the more so the taller the pile.
void ExpectThePileUnderTheGoals(Driver& game) {
  const Ref<Node> levelCamera = game.Find("Rc3DPlant(Clone)/TMatchCamera");
  const Ref<Node> rim = game.Find("Rc3DPlant(Clone)/AirWalls/Top/Rim");
  const Ref<Node> goalsBar = game.Find("UITMatchMain/Root/TaskGroup");
  ASSERT_TRUE(levelCamera && rim && goalsBar);
  const Camera& camera = *levelCamera->Get<Camera>();
  const Rect back = rim->Get<SolidRenderer>()->ScreenArea(camera);
  const Rect goals = NodeSearch::ScreenArea(*goalsBar);
  EXPECT_FALSE(back.Overlaps(goals)) << "the rim spans " << back.y << " to " << back.YMax() << ", the goals " << goals.y
                                     << " to " << goals.YMax();
  int things = 0;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (!item->obj()) continue;
    for (const Ref<SolidRenderer>& part : item->obj()->GetAllInChildren<SolidRenderer>()) {
      ++things;
      const Rect area = part->ScreenArea(camera);
      EXPECT_LE(area.YMax(), goals.y) << item->obj()->Name() << " reaches " << area.YMax() - goals.y
                                      << " pixels under the goals";
    }
  }
  EXPECT_GT(things, 20);
}

class PileUnderTheGoals : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(PileUnderTheGoals, LeavesTheBoxsBackRimAndEveryThingInItClear) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second},
            [&](Driver& game) { ExpectThePileUnderTheGoals(game); });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PileUnderTheGoals,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values("triplematch-UITMatchMain", "triplematch-UITMatchMain-boosters")));

// The levels whose piles stand tallest against the back wall, one of them generated, also on a 10:16 tablet. The pile
// comes to rest differently at each deal: each level is dealt three times from the mode's lobby, as if each time for
// the first, since a level played and lost often enough deals its easier layout.
class FullestPileUnderTheGoals : public testing::TestWithParam<std::tuple<std::pair<int, int>, int>> {};

TEST_P(FullestPileUnderTheGoals, LeavesTheBoxsBackRimAndEveryThingInItClear) {
  const auto& [size, level] = GetParam();
  CheckFrom(Exhibit::Setting::Lobby, {.width = size.first, .height = size.second}, [&](Driver& game) {
    TMatchLobby::Enter(game, level);
    for (int deal = 1; deal <= 3; ++deal) {
      SCOPED_TRACE(testing::Message() << "deal " << deal);
      RcModel::StorageTMatch().SetMainLevelFailCnt(0);
      ASSERT_TRUE(RcModel::Instance().EnterMatchGame());
      game.WaitUntil("the level's play", InPlay, 15);
      ASSERT_EQ(RcSystem::LevelCtl->LevelData().level, level);
      game.Wait(1);
      ExpectThePileUnderTheGoals(game);
      RcModel::Instance().EnterMatchLobby();
      game.WaitUntil(
          "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, FullestPileUnderTheGoals,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}, std::pair{800, 1280}),
                                          testing::Values(27, 30, 80)));

// A cell of the 3D item store keeps its sale badges clear of its picture, as the free gift's under the daily chest, and
// breaks a discount's text only where the text does: "30%" and "OFF" stand on a line each, and "50%オフ" fits.
class StoreBadges : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(StoreBadges, StandClearOfTheirPicturesOnOneLine) {
  const auto& [size, locale] = GetParam();
  CheckPage(
      "triplematch-UIStore-gold", {.width = size.first, .height = size.second, .locale = locale}, [&](Driver& game) {
        EXPECT_EQ(FindBlemishes(), std::vector<std::string>{});
        int gifts = 0, discounts = 0;
        for (const Ref<Node>& gift : NodeSearch::Matching("Root/Sale/Gift")) {
          ++gifts;
          const Ref<Node> picture = gift->Parent()->Parent()->Child("BG/Icon");
          ASSERT_TRUE(picture);
          const Rect overlap = NodeSearch::ScreenArea(*gift).Intersection(NodeSearch::ScreenArea(*picture));
          EXPECT_FALSE(overlap.width > 0 && overlap.height > 0)
              << gift->Path() << " covers " << overlap.height << " pixels of its picture";
        }
        for (const Ref<Node>& discount : NodeSearch::Matching("Root/Sale/Discount/Text")) {
          ++discounts;
          const Ref<Text> text = discount->Get<Text>();
          const auto breaks = static_cast<size_t>(std::ranges::count(text->GetText(), '\n'));
          EXPECT_EQ(text->Layout().Lines().size(), breaks + 1) << discount->Path() << " \"" << text->GetText() << "\"";
        }
        EXPECT_GT(gifts, 0);
        EXPECT_GT(discounts, 0);
      });
}

// A sale's struck old price and the price it comes down to stand apart on the cell's button: "$2.99" ran into
// "$1.49".
TEST_P(StoreBadges, LeaveTheOldPriceClearOfTheNewOne) {
  constexpr float kAir = 3;
  const auto& [size, locale] = GetParam();
  CheckPage("triplematch-UIStore-gold", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              int sales = 0;
              for (const Ref<Node>& old : NodeSearch::Matching("Button/Buy/PriceGroup/Original")) {
                if (!NodeSearch::IsVisible(*old)) continue;
                ++sales;
                const Ref<Node> now = old->Parent()->Child("Now"), button = old->Parent()->Parent();
                ASSERT_TRUE(now && button);
                const Rect was = LettersOf(*old), is = LettersOf(*now), face = NodeSearch::ScreenArea(*button);
                EXPECT_GE(is.x - was.XMax(), kAir)
                    << old->Path() << ": \"" << old->Get<Text>()->GetText() << "\" ends at " << was.XMax() << ", \""
                    << now->Get<Text>()->GetText() << "\" begins at " << is.x;
                EXPECT_GE(was.x, face.x) << old->Path();
                EXPECT_LE(is.XMax(), face.XMax()) << now->Path();
              }
              EXPECT_GT(sales, 0) << "no cell on sale";
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StoreBadges,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("de", "ja")));

// Opened for coins, the 3D store's strip comes to rest on whole offers: none that shows is cut by the strip's edge.
class StoreStrip : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StoreStrip, OpensOnWholeOffers) {
  constexpr float kTolerance = 1;
  const auto [width, height] = GetParam();
  CheckPage("triplematch-UIStore-gold", {.width = width, .height = height}, [&](Driver& game) {
    const Ref<Node> content = game.Find("UIStore/SafeArea/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    const Rect strip = NodeSearch::ScreenArea(*content->Parent());
    int whole = 0;
    for (const Ref<Node>& panel : content->Children()) {
      if (!panel->ActiveInHierarchy()) continue;
      for (const Ref<Node>& offer : panel->Children()) {
        if (!offer->ActiveInHierarchy()) continue;
        const Rect area = NodeSearch::ScreenArea(*offer);
        const Rect shown = area.Intersection(strip);
        if (shown.width <= 0 || shown.height <= 0) continue;
        EXPECT_GE(shown.width, area.width - kTolerance) << offer->Path() << " is cut by " << area.width - shown.width;
        ++whole;
      }
    }
    EXPECT_GT(whole, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StoreStrip,
                         testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}));

// Once a video has loaded, a 3D revive window offers it under its continue: both buttons stand inside the window's
// frame, clear of the pack's offer below it. The video's button hung over the frame's foot.
class ReviveWithAVideo : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ReviveWithAVideo, KeepsBothButtonsInsideItsFrame) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto frames = NodeSearch::Matching("Root2/layout2/BGL_ReplaceDiff/BGL_ReplaceDiff");
    const auto watch = NodeSearch::Matching("ButtonWatch"), play = NodeSearch::Matching("PlayButton");
    ASSERT_FALSE(frames.empty() || watch.empty() || play.empty());
    const Rect frame = NodeSearch::ScreenArea(*frames.front());
    for (const Ref<Node>& button : {watch.front(), play.front()}) {
      const Rect area = NodeSearch::ScreenArea(*button);
      EXPECT_TRUE(area.y >= frame.y && area.YMax() <= frame.YMax() && area.x >= frame.x && area.XMax() <= frame.XMax())
          << button->Name() << " reaches " << frame.y - area.y << " pixels past the frame's foot";
    }
    for (const Ref<Node>& offer : NodeSearch::Matching("Root2/ReviveGift"))
      EXPECT_FALSE(NodeSearch::ScreenArea(*offer).Overlaps(NodeSearch::ScreenArea(*watch.front())));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ReviveWithAVideo,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("triplematch-UISettlementTimeout-video",
                                                          "triplematch-UISettlementInsufficientSpace-pack-video")));

// The dearest revive pack's cash, its thousands grouped as the player's language groups them, stands between its
// mark and the items beside it, the kit's gap from each: "2,000" lay over the mark's edge, and "2 000" stood 4 pixels
// from it and 3 from the clock beside it.
class RevivePackCash : public testing::TestWithParam<std::string> {};

TEST_P(RevivePackCash, StandsBetweenItsPictureAndTheItemsBeside) {
  CheckPage("triplematch-UISettlementInsufficientSpace-pack", {.locale = GetParam()}, [&](Driver& game) {
    const auto cells = NodeSearch::Matching("ReviveGift/UIReviveGift");
    ASSERT_FALSE(cells.empty());
    const Ref<UIReviveGiftPack> cell = cells.front()->Get<UIReviveGiftPack>();
    ASSERT_TRUE(cell);
    // The third tier's packs hold the most cash.
    RcModel::StorageTMatch().ReviveGiftPackTM().SetLevel(3);
    cell->Init(2);
    game.Wait(0.1);
    ASSERT_TRUE(cell->Pack());
    ASSERT_GE(cell->Pack()->ItemNums.front(), 1000);
    const Ref<Node> amount = cell->OwnNode().Find("Root/Icon/NumberText");
    const Rect letters = LettersOf(*amount);
    const Rect mark = NodeSearch::ScreenArea(*cell->OwnNode().Find("Root/Icon")->ChildAt(0));
    const Rect items = NodeSearch::ScreenArea(*cell->OwnNode().Find("Root/ItemsGroup"));
    constexpr float kGapPixels = 8;
    EXPECT_GE(letters.x - mark.XMax(), kGapPixels) << amount->Get<Text>()->GetText() << " against its mark";
    EXPECT_GE(items.x - letters.XMax(), kGapPixels) << amount->Get<Text>()->GetText() << " against the items beside it";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, RevivePackCash, testing::ValuesIn(kEveryLanguage));

// The 3D store's packs lead with the mode's cash: the amount under each pack's picture wears the cash's mark, as the
// store's other amounts do, in every language, clear of it and of the items beside it. "2,800" stood bare under an
// hourglass.
class TMPackCash : public testing::TestWithParam<std::string> {};

TEST_P(TMPackCash, WearsTheCashMarkBesideItsAmount) {
  CheckPage("triplematch-UIShopPopup-whole", {.locale = GetParam()}, [&](Driver&) {
    const std::vector<Ref<Node>> amounts = NodeSearch::Matching("Root/Icon/NumberText");
    ASSERT_GE(amounts.size(), 2u);
    for (const Ref<Node>& amount : amounts) {
      const std::string text = amount->Get<Text>()->GetText();
      const Ref<Node> mark = amount->Parent()->Find("Cash");
      ASSERT_TRUE(mark && mark->ActiveInHierarchy()) << text << " has no cash mark";
      EXPECT_EQ(mark->Get<Image>()->GetSprite()->name, "tm_cash");
      const Rect letters = LettersOf(*amount), beside = NodeSearch::ScreenArea(*mark);
      EXPECT_GE(letters.x, beside.XMax()) << text << " lies over its mark";
      const Ref<Node> items = amount->Parent()->Parent()->Child("ItemsGroup");
      ASSERT_TRUE(items);
      EXPECT_LE(letters.XMax(), NodeSearch::ScreenArea(*items).x) << text << " runs under the items beside it";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMPackCash, testing::ValuesIn(kEveryLanguage));

// The Gift Ladder's packs tell a timed ticket's length on a pill under its picture: the words keep the kit's gap inside
// the pill's ends at their size, in every language. "30 мин" ran from end to end of its pill.
class TMLadderTimePill : public testing::TestWithParam<std::string> {};

TEST_P(TMLadderTimePill, KeepsItsWordsInsideItsEnds) {
  CheckPage("tm_gifts-UIRechargeGiftPack", {.locale = GetParam()}, [&](Driver&) {
    int pills = 0;
    for (const Ref<Node>& words : NodeSearch::Matching("Tagbg/NumberText")) {
      if (!NodeSearch::IsVisible(*words)) continue;
      ++pills;
      Text& text = *words->Get<Text>();
      const Rect letters = LettersOf(*words), pill = NodeSearch::ScreenArea(*words->Parent());
      // Nearer than this, the letters' outline meets the pill's rounded end.
      constexpr float kGapPixels = 5;
      EXPECT_GE(std::min(letters.x - pill.x, pill.XMax() - letters.XMax()), kGapPixels) << text.GetText();
      EXPECT_GE(text.Layout().FontSize(), 0.95f * text.FontSize()) << text.GetText();
    }
    EXPECT_GE(pills, 3);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMLadderTimePill, testing::ValuesIn(kEveryLanguage));

// A ticket unlimited for a while wears one ∞: the mark that its counter, its pack or its cell lays over its picture
// lies on the picture's own, so that of what the mark paints, little changes the picture.
class UnlimitedTicketMark : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(UnlimitedTicketMark, LiesOnThePicturesOwn) {
  const auto& [exhibit, path] = GetParam();
  CheckPage(exhibit, {}, [&](Driver& game) {
    const std::vector<Ref<Node>> marks = NodeSearch::Matching(path);
    ASSERT_FALSE(marks.empty());
    // The picture is the mark's parent, or the icon beside it.
    std::vector<Ref<Image>> pictures;
    for (const Ref<Node>& mark : marks) {
      const Ref<Node> holder = mark->Parent()->Get<Image>() ? mark->Parent() : mark->Parent()->Child("Icon");
      ASSERT_TRUE(holder && holder->Get<Image>()) << mark->Path();
      pictures.push_back(holder->Get<Image>());
    }
    const auto show = [&](bool marked, bool pictured) {
      for (const Ref<Node>& mark : marks) mark->SetActive(marked);
      for (const Ref<Image>& picture : pictures) picture->SetEnabled(pictured);
      return Rendering::Screenshot();
    };
    const Bitmap both = show(true, true), picture = show(false, true), mark = show(true, false),
                 none = show(false, false);
    int measured = 0;
    for (const Ref<Node>& shown : marks) {
      const Rect area = NodeSearch::ScreenArea(*shown);
      // A mark that paints nothing here is clipped away by its list.
      const int painted = DifferingPixels(mark, none, area), changed = DifferingPixels(both, picture, area);
      if (painted == 0) continue;
      ++measured;
      // Two drawings of one mark differ at their edges: more than half of the mark is another mark.
      EXPECT_LT(changed * 2, painted) << shown->Path() << " changes " << changed << " of the " << painted
                                      << " pixels that it paints";
    }
    EXPECT_GT(measured, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, UnlimitedTicketMark,
                         testing::Values(std::pair{"triplematch-UIMain-unlimited", "BgImage/Icon/Infinity"},
                                         std::pair{"tm_gifts-UIRechargeGiftPack", "Icon/Icon1"},
                                         std::pair{"triplematch-RcItemRow", "InfiniteTag"},
                                         std::pair{"triplematch-UIShopMain", "InfiniteTag"},

                                         std::pair{"triplematch-UIShopPopup-whole", "InfiniteTag"},
                                         std::pair{"tm_battle_pass-UIBattlePassMain", "InfiniteTag"}));

// The 3D lobby's ticket counter keeps its count, or the time left of unlimited tickets, on its own plate, clear of the
// cash counter's icon beside it.
class TicketCounter : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(TicketCounter, KeepsClearOfTheCashIcon) {
  const auto& [size, locale] = GetParam();
  CheckPage("triplematch-UIMain-unlimited", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              const Ref<Node> tickets = game.Find("UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage");
              const Ref<Node> cash = game.Find("UIItemTop/Root/Top/LayoutLeft/Left2/ItemBar/BgImage/Icon");
              ASSERT_TRUE(tickets && cash);
              const Rect count = LettersOf(*tickets->Child("textCount")), plate = NodeSearch::ScreenArea(*tickets);
              EXPECT_LT(count.XMax(), NodeSearch::ScreenArea(*cash).x);
              EXPECT_LE(count.XMax(), plate.XMax());
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TicketCounter,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("de", "ja")));

// The plate of the 3D lobby's ticket counter, widened for the time left of unlimited tickets, comes back to the width
// of a count once they run out, and the cash counter beside it comes back with it, as far from it as it stood.
TEST(TheThreeDTicketCounter, GivesBackTheRoomOfItsTimeOnceUnlimitedTicketsRunOut) {
  CheckPage("triplematch-UIMain-unlimited", {.locale = "ru"}, [](Driver& game) {
    const Ref<Node> tickets = game.Find("UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage");
    const Ref<Node> cash = game.Find("UIItemTop/Root/Top/LayoutLeft/Left2/ItemBar/BgImage");
    ASSERT_TRUE(tickets && cash);
    const auto gap = [&] { return NodeSearch::ScreenArea(*cash).x - NodeSearch::ScreenArea(*tickets).XMax(); };
    const float timeWidth = NodeSearch::ScreenArea(*tickets).width, gapBesideTime = gap();
    game.Skip(2 * kSecondsPerHour);
    game.Wait(1.5);
    EXPECT_EQ(tickets->Child("textCount")->Get<Text>()->GetText(), "5/5");
    EXPECT_LT(NodeSearch::ScreenArea(*tickets).width, timeWidth);
    EXPECT_NEAR(gap(), gapBesideTime, 1);
  });
}

// The rays that a level reached in the 3D pass lights turn behind the level's badge: the badge and its level read as
// they do without them.
TEST(TMPassLevelRays, TurnBehindTheLevelBadge) {
  Driver game({.locale = "ja"});
  Gallery::Whole().Named("tm_battle_pass-UIBattlePassMain").Stage(game);
  const Ref<Node> level = game.Find("UIBattlePassMain/Root/ChooseGroup/Free");
  ASSERT_TRUE(level);
  const Ref<Node> badge = level->Child("LevelBadge"), rays = level->Child("VFX_Star");
  ASSERT_TRUE(badge && rays);
  rays->SetActive(false);
  game.Step();
  const Bitmap without = Rendering::Screenshot();
  rays->SetActive(true);
  game.Step();
  const Bitmap with = Rendering::Screenshot();
  // The square within the badge's round.
  const Rect round = NodeSearch::ScreenArea(*badge);
  const Rect inside = Rect::FromCenter(round.Center(), round.Size() * 0.7f);
  ASSERT_GT(DifferingPixels(with, without, Rect::FromCenter(round.Center(), round.Size() * 2.f)), 0)
      << "the rays show round the badge";
  EXPECT_EQ(DifferingPixels(with, without, inside), 0);
}

// The 3D level's low-space tag, in the mask above the level's bar, lies wholly under the mask's foot while hidden and
// wholly above it while shown: half a unit of it showed as a thin line above the bar on some screens.
TEST_P(OnEveryScreen, The3DLevelsLowSpaceTagShowsNoSliverWhileHidden) {
  Staged("triplematch-UITMatchMain", [&](Driver& game) {
    const Ref<Node> mask = game.Find("UITMatchMain/Root/TagGroup"), tag = game.Find("UITMatchMain/Root/TagGroup/BG");
    ASSERT_TRUE(mask && tag);
    constexpr float kRounding = 0.01f;
    const Rect hidden = NodeSearch::ScreenArea(*tag), frame = NodeSearch::ScreenArea(*mask);
    // The screen's y runs up.
    EXPECT_LE(hidden.YMax(), frame.y + kRounding) << hidden.YMax() - frame.y << " pixels show";
    EventDispatcher::Instance().DispatchEvent(TMatchEvents::kLowSpaceTip);
    game.Wait(0.4);
    const Rect shown = NodeSearch::ScreenArea(*tag);
    EXPECT_GE(shown.y, frame.y - kRounding) << frame.y - shown.y << " pixels are cut";
    EXPECT_LE(shown.YMax(), frame.YMax() + kRounding);
  });
}

// The 3D store's whole list, opened by the small store's "more" button, has no button under it: the list runs down to
// a little above the frame's foot. It ended over an empty band, a fifth of the frame high, with an offer cut off
// across its middle.
TEST_P(OnEveryScreen, The3DStoresWholeListReachesTheFootOfItsFrame) {
  Staged("triplematch-UIShopPopup-whole", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIShopPopup/Root/Frame"),
                    list = game.Find("UIShopPopup/Root/InsideGroup/ShopScrollView/Viewport");
    ASSERT_TRUE(frame && list);
    EXPECT_FALSE(game.Sees("UIShopPopup/Root/MoreButton"));
    const Rect panel = NodeSearch::ScreenArea(*frame), shown = NodeSearch::ScreenArea(*list);
    // The screen's y runs up.
    const float band = shown.y - panel.y;
    EXPECT_GT(band, 0) << "the list runs past the frame's foot";
    EXPECT_LT(band, panel.height / 10) << "an empty band " << band << " pixels high lies under the list";
    EXPECT_LE(shown.YMax(), panel.YMax());
  });
}

}  // namespace
}  // namespace velmora::gallery_checks
