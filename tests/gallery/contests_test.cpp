#include "gallery/checks.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"

// The gallery's checks of the contests' pages: the trophy, airship, duel, rank, bull's-eye and win streak.
namespace velmora::gallery_checks {
namespace {

// The airship race's lanes that hold a racer, top first.
std::vector<Ref<Node>> RacersLanes(Driver& game) {
  std::vector<Ref<Node>> lanes;
  const Ref<Node> content = game.Find("AirshipRaceMain/Root/Rank/e_Scroll View/Viewport/e_Content");
  if (!content) return lanes;
  for (const Ref<Node>& lane : content->Children()) {
    if (lane->ActiveInHierarchy() && lane->Find("e_one")) lanes.push_back(lane);
  }
  return lanes;
}

// After a lost streak, the line under the clock is written like the words above it on the cream panel: as a white
// caption with an outline there, its heavy letters ran together. Both modes' windows.
class WinStreakWait : public testing::TestWithParam<std::string> {};

TEST_P(WinStreakWait, WritesItsLastLineLikeThePanelsOtherWords) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    const Ref<Node> later = game.Find("FailedGroup/Later"), above = game.Find("FailedGroup/DescText");
    ASSERT_TRUE(later && above);
    ASSERT_TRUE(later->ActiveInHierarchy());
    Text& words = *later->Get<Text>();
    EXPECT_EQ(words.GetColor().ToHex(), above->Get<Text>()->GetColor().ToHex());
    EXPECT_EQ(words.OutlineColor().a, 0);
    EXPECT_FALSE(words.Overflows());
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, WinStreakWait,
                         testing::Values("rounds-UITileWinStreak-failed", "tm_win_streak-UIWinStreak-wait"));

// The crowd that gathers for a win streak stands inside its well, the two heads in front with it, in both modes: the
// widest row's end heads hung over the panel's rim on either side.
TEST_P(OnEveryScreen, AWinStreaksCrowdGathersInsideItsWell) {
  for (const char* page : {"rounds-UITileWinStreakMatch", "tm_win_streak-UIWinStreakMatch"}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> well = game.Find("Root/Crowd"), heads = game.Find("Root/ButtomGroup");
      ASSERT_TRUE(well && heads) << page;
      const Rect inside = NodeSearch::ScreenArea(*well);
      int shown = 0;
      for (const Ref<Node>& head : heads->Children()) {
        if (!NodeSearch::IsVisible(*head)) continue;
        ++shown;
        const Rect area = NodeSearch::ScreenArea(*head);
        EXPECT_TRUE(Holds(inside, area)) << page << ": a head at " << area.x << ", " << area.y << " to " << area.XMax()
                                         << ", " << area.YMax() << " leaves the well " << inside.x << ", " << inside.y
                                         << " to " << inside.XMax() << ", " << inside.YMax();
      }
      EXPECT_EQ(shown, 37) << page << ": the crowd of 35, the player and the opponent";
    });
  }
}

// A win streak's map on a gallery's page, and how to open it again. Where the page has not played a jump, `win`
// makes the level just played a win from the platform reached.
struct StreakMap {
  const char* page;
  const char* window;
  void (*reopen)();
  void (*win)() = nullptr;
};

void PrintTo(const StreakMap& map, std::ostream* out) { *out << map.page; }

void ReopenTheTileMap() {
  UIManager::Instance().CloseWindow(ActivityWinStreakManager::UIMain);
  ActivityWinStreakManager::Instance().OpenUIMain(false);
}

void ReopenThe3DMap() {
  UIManagerForRcOnly::Instance().CloseWindow<RcWinStreak::UIMain>();
  RcWinStreak::UIMain::Open(0);
}

// After a won level the player's head jumps to the next platform and stands there when the map opens again, in both
// modes and from the start as from a platform: the tile map's heads landed low on the platform and off its side, and
// the 3D map's first jump left them off the platform's centre, until the next opening stood them on it.
class WinStreakJump : public testing::TestWithParam<StreakMap> {};

TEST_P(WinStreakJump, LandsWhereTheMapThenShowsTheHeads) {
  constexpr float kMostPixels = 2;
  const StreakMap& map = GetParam();
  CheckPage(map.page, {}, [&](Driver& game) {
    const auto me = [&] {
      const Ref<Node> head = game.Find(std::string(map.window) + "/Root/PlatformGroup/NameGroup/NameItemOne");
      return head ? NodeSearch::ScreenArea(*head) : Rect{};
    };
    if (map.win) {
      map.win();
      map.reopen();
    }
    game.Wait(3);
    const Rect landed = me();
    ASSERT_GT(landed.width, 0);
    map.reopen();
    game.Wait(2);
    const Rect standing = me();
    EXPECT_NEAR(landed.x, standing.x, kMostPixels);
    EXPECT_NEAR(landed.y, standing.y, kMostPixels);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, WinStreakJump,
    testing::Values(StreakMap{"rounds-UITileWinStreakMain-jump", "UITileWinStreakMain", ReopenTheTileMap},
                    StreakMap{"rounds-UITileWinStreakMain-start", "UITileWinStreakMain", ReopenTheTileMap,
                              [] {
                                StorageWinStreakActivity& record =
                                    ActivityWinStreakManager::Instance().StorageWinStreak();
                                record.SetEnterLevel(1);
                                record.SetEnterLevelResult(true);
                              }},
                    StreakMap{"tm_win_streak-UIWinStreakMain-won", "UIWinStreakMain", ReopenThe3DMap},
                    StreakMap{"tm_win_streak-UIWinStreakMain-start", "UIWinStreakMain", ReopenThe3DMap,
                              [] {
                                StorageTMWinStreak& record = *RcWinStreak::Model::Instance().Data();
                                record.SetEnterLevel(1);
                                record.SetEnterLevelResult(true);
                              }}),
    [](const testing::TestParamInfo<StreakMap>& info) {
      std::string name = info.param.page;
      std::erase(name, '-');
      std::erase(name, '_');
      return name;
    });

// A trophy race's prize shows its title above the cup, and the cup's box above the rewards that it holds.
TEST_P(OnEveryScreen, TheTrophyPrizesTitleStandsAboveItsCup) {
  for (const char* page : {"contests-TrophyCollect", "screw_contests-TrophyCollect"}) {
    Staged(page, "ja", [&](Driver& game) {
      game.Wait(1);
      const Ref<Node> title = game.Find("TrophyCollect/Root/Title"), cup = game.Find("TrophyCollect/Box/e_gai"),
                      box = game.Find("TrophyCollect/Box/e_di"), rewards = game.Find("TrophyCollect/e_RewardGroup1");
      ASSERT_TRUE(title && cup && box && rewards) << page;
      // The screen's rows count upwards.
      EXPECT_GE(LettersOf(*title).y, NodeSearch::ScreenArea(*cup).YMax()) << page;
      ASSERT_FALSE(rewards->Children().empty()) << page;
      EXPECT_GE(NodeSearch::ScreenArea(*box).y, NodeSearch::ScreenArea(*rewards->Children().front()).YMax()) << page;
    });
  }
}

// A contest's final standings fill their window: the list reaches down to just above Claim. The bull's-eye's ended
// some 200 pixels above it, over an empty band of the panel.
TEST_P(OnEveryScreen, TheFinalStandingsReachDownToClaim) {
  constexpr float kMostGap = 48;
  for (const auto& [page, window] : {std::pair{"contests-TrophyRewards", "TrophyRewards"},
                                     std::pair{"screw_contests-TrophyRewards", "TrophyRewards"},
                                     std::pair{"contests-ArcheryRewards", "ArcheryRewards"}}) {
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> list = game.Find(fmt::format("{}/Root/Rank/Frame", window)),
                      claim = game.Find(fmt::format("{}/Root/e_Button", window));
      ASSERT_TRUE(list && claim) << page;
      // The screen's rows count upwards.
      const float gap = NodeSearch::ScreenArea(*list).y - NodeSearch::ScreenArea(*claim).YMax();
      EXPECT_GE(gap, 0) << page << ": the list runs " << -gap << " pixels into Claim";
      EXPECT_LE(gap, kMostGap) << page << ": a band of " << gap << " pixels above Claim";
    });
  }
}

// A contest's prize, shown over the home of its game, whose Play button stands dimmed below it.
struct ContestPrize {
  const char* page;
  const char* window;
  bool screw;
  // Its rows of rewards, by their number.
  const char* rows = "GameObject/RewardGroup{0}/e_RewardGroup{0}";

  std::string Play() const {
    return screw ? fmt::format("{}/BottomGroup/PlayButton", LobbyPaths::kScrewHome)
                 : fmt::format("{}/Play", LobbyPaths::kTileHome);
  }
  // The bars across the top of the home.
  std::vector<std::string> Bars() const {
    if (!screw) return {LobbyPaths::kTileBars};
    return {LobbyPaths::kScrewBars, fmt::format("{}/TopGroup/SevenChallenge", LobbyPaths::kScrewHome)};
  }
};

constexpr ContestPrize kPrizesOverTheHome[] = {
    {"contests-TrophyCollect", "TrophyCollect", false},
    {"contests-ArcheryCollect", "ArcheryCollect", false},
    {"rounds-AirshipRaceCollect", "AirshipRaceCollect", false},
    {"rounds-GolfVSCollect", "GolfVSCollect", false},
    {"screw_contests-TrophyCollect", "TrophyCollect", true},
    {"screw_contests-GolfVSCollect", "GolfVSCollect", true},
    // A streak ladder's box is shown the same way, its rows in the window itself.
    {"streak-StreakBallonCollect", "StreakBallonCollect", false, "e_RewardGroup{0}"},
    {"streak-StreakSeabedCollect", "StreakSeabedCollect", false, "e_RewardGroup{0}"}};

// Over the home, the words under the button of a contest's prize stand clear of the home's dimmed Play button: on a
// taller phone they lay across its top. So do a streak ladder's box's, which lay across its foot at 9:16.
TEST_P(OnEveryScreen, AContestPrizesWordsStandClearOfTheHomesPlayButton) {
  for (const ContestPrize& prize : kPrizesOverTheHome) {
    Staged(prize.page, "de", [&](Driver& game) {
      const Ref<Node> words = game.Find(fmt::format("{}/Root/e_TextBtn", prize.window)), play = game.Find(prize.Play());
      ASSERT_TRUE(words && play && NodeSearch::IsVisible(*play)) << prize.page;
      const Rect letters = LettersOf(*words), button = NodeSearch::ScreenArea(*play);
      EXPECT_FALSE(letters.Overlaps(button))
          << prize.page << ": the words span " << letters.y << " to " << letters.YMax() << ", the button " << button.y
          << " to " << button.YMax();
    });
  }
}

// A contest's prize stands between the home's top bars and its dimmed Play button, over which its own button stands:
// on a tablet its title lay over the bars, and a reward of its second row over the Play button's word. So does a streak
// ladder's box.
TEST_P(OnEveryScreen, AContestPrizeStandsBetweenTheHomesBarsAndItsPlayButton) {
  for (const ContestPrize& prize : kPrizesOverTheHome) {
    Staged(prize.page, "de", [&](Driver& game) {
      const Ref<Node> title = game.Find(fmt::format("{}/Root/Title", prize.window)), play = game.Find(prize.Play());
      ASSERT_TRUE(title && play && NodeSearch::IsVisible(*play)) << prize.page;
      // The screen's rows count upwards.
      const Rect heading = LettersOf(*title);
      for (const std::string& path : prize.Bars()) {
        const Ref<Node> bar = game.Find(path);
        ASSERT_TRUE(bar && NodeSearch::IsVisible(*bar)) << prize.page << ": " << path;
        const Rect area = NodeSearch::ScreenArea(*bar);
        EXPECT_LE(heading.YMax(), area.y) << prize.page << ": the title's letters reach " << heading.YMax() << ", "
                                          << path << " comes down to " << area.y;
      }
      // A row's box holds its rewards, and a window of four rewards or more fills the second.
      const Rect button = NodeSearch::ScreenArea(*play);
      for (int number = 1; number <= 2; ++number) {
        const std::string group = fmt::format(fmt::runtime(prize.rows), number);
        const Ref<Node> row = game.Find(fmt::format("{}/{}", prize.window, group));
        ASSERT_TRUE(row) << prize.page << ": " << group;
        const Rect area = NodeSearch::ScreenArea(*row);
        EXPECT_GE(area.y, button.YMax()) << prize.page << ": " << group << " comes down to " << area.y
                                         << ", the Play button reaches " << button.YMax();
      }
    });
  }
}

// The ranking list shows whole rows at its foot, above the player's own row pinned beneath it: the player's seventh
// place stood there cut through its letters.
TEST_P(OnEveryScreen, TheRankingListShowsWholeRowsAboveThePinnedOne) {
  for (const char* page : {"contests-UIPopupRankingMain-TileBlue", "contests-UIPopupRankingMain-TileGreen"}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> viewport = game.Find("UIPopupRankingMain/Root/WindowsGroup/BottomGroup/ScrollViewDaily/Viewport");
      const Ref<Node> pinned = game.Find("UIPopupRankingMain/Root/WindowsGroup/MeRank/UIRankingItem/Root/MeGroup");
      ASSERT_TRUE(viewport && pinned) << page;
      const Rect view = NodeSearch::ScreenArea(*viewport);
      int shown = 0;
      for (const Ref<Node>& row : viewport->Find("Content")->Children()) {
        const Rect area = NodeSearch::ScreenArea(*row);
        if (!row->ActiveInHierarchy() || !area.Overlaps(view)) continue;
        ++shown;
        EXPECT_TRUE(area.y >= view.y && area.YMax() <= view.YMax())
            << page << ": a row spans " << area.y << " to " << area.YMax() << ", the list " << view.y << " to "
            << view.YMax();
      }
      EXPECT_GE(shown, 5) << page;
      EXPECT_TRUE(NodeSearch::IsVisible(*pinned)) << page;
      EXPECT_FALSE(NodeSearch::ScreenArea(*pinned).Overlaps(view)) << page;
    });
  }
}

// Before the first win every airship stands at the start of its lane: whole within the lane and on the screen.
TEST_P(OnEveryScreen, TheAirshipsStartWithinTheirLanes) {
  Staged("rounds-AirshipRaceMain-start", "de", [&](Driver& game) {
    int lanes = 0;
    for (const Ref<Node>& lane : RacersLanes(game)) {
      ++lanes;
      const Rect track = NodeSearch::ScreenArea(*lane->Child("e_one"));
      const Rect ship = NodeSearch::ScreenArea(*lane->Child("e_OneairshipPanel/e_Oneairship"));
      EXPECT_GE(ship.x, track.x) << "lane " << lanes;
      EXPECT_GE(ship.x, 0) << "lane " << lanes;
    }
    EXPECT_EQ(lanes, 5);
  });
}

// Mid-race the airships fly along their lanes below the racers' names, which none of them passes under, whatever its
// step: a ship's band and the letters of its lane's name share no row of pixels.
TEST_P(OnEveryScreen, TheAirshipsFlyBelowTheRacersNames) {
  Staged("rounds-AirshipRaceMain", "de", [&](Driver& game) {
    int lanes = 0;
    for (const Ref<Node>& lane : RacersLanes(game)) {
      ++lanes;
      const Rect track = NodeSearch::ScreenArea(*lane->Child("e_one"));
      const Rect name = LettersOf(*lane->Child("e_one/e_Textone"));
      const Rect ship = NodeSearch::ScreenArea(*lane->Child("e_OneairshipPanel/e_Oneairship"));
      EXPECT_TRUE(ship.YMax() <= name.y || ship.y >= name.YMax())
          << "lane " << lanes << ": the ship spans " << ship.y << " to " << ship.YMax() << ", the name " << name.y
          << " to " << name.YMax();
      EXPECT_TRUE(ship.y >= track.y && ship.YMax() <= track.YMax()) << "lane " << lanes;
      EXPECT_TRUE(name.y >= track.y && name.YMax() <= track.YMax()) << "lane " << lanes;
    }
    EXPECT_EQ(lanes, 5);
  });
}

// The weekly challenge's trophy stands on its card in the 3D lobby, at every shape of screen.
TEST_P(OnEveryScreen, TheWeeklyGatesTrophyStandsOnItsCard) {
  Staged("triplematch-WeeklyGate-locked", [&](Driver& game) {
    const Ref<Node> trophy = game.Find("WeekChallengeGroup/Trophy"), card = game.Find("WeekChallengeGroup/Plate");
    ASSERT_TRUE(trophy && card);
    ASSERT_TRUE(NodeSearch::IsVisible(*trophy));
    const Rect icon = NodeSearch::ScreenArea(*trophy), plate = NodeSearch::ScreenArea(*card);
    EXPECT_TRUE(icon.x >= plate.x && icon.y >= plate.y && icon.XMax() <= plate.XMax() && icon.YMax() <= plate.YMax())
        << "the trophy at " << icon.x << "," << icon.y << " to " << icon.XMax() << "," << icon.YMax()
        << " leaves its card at " << plate.x << "," << plate.y << " to " << plate.XMax() << "," << plate.YMax();
  });
}

// A contest's board keeps its list and the player's own row, pinned at the list's foot, inside its frame: the list's
// well and the own row hung over the frame's lower rim.
TEST_P(OnEveryScreen, AContestsBoardKeepsItsListAndOwnRowInsideTheFrame) {
  struct Board {
    const char* page;
    const char* frame;
    const char* list;
    const char* ownRow;
  };
  for (const Board& board : {Board{"contests-TrophyMain", "TrophyMain/Root/Panel/Frame", "TrophyMain/Root/Rank/Frame",
                                   "TrophyMain/Root/p_TrophyRankMainSelfItem/Back"},
                             Board{"screw_contests-TrophyMain", "TrophyMain/Root/Panel/Frame",
                                   "TrophyMain/Root/Rank/Frame", "TrophyMain/Root/p_TrophyRankMainSelfItem/Back"},
                             Board{"contests-ArcheryMain", "ArcheryMain/Root/Panel/Frame",
                                   "ArcheryMain/Root/Rank/Frame", "ArcheryMain/Root/p_ArcheryOneItem/Back"},
                             Board{"contests-UIPopupRankingMain-TileBlue", "UIPopupRankingMain/Root/Frame",
                                   "UIPopupRankingMain/Root/WindowsGroup/BottomGroup/Frame",
                                   "UIPopupRankingMain/Root/WindowsGroup/MeRank/UIRankingItem"}}) {
    Staged(board.page, "de", [&](Driver& game) {
      const Ref<Node> frame = game.Find(board.frame), list = game.Find(board.list), own = game.Find(board.ownRow);
      ASSERT_TRUE(frame && list && own && NodeSearch::IsVisible(*own)) << board.page;
      const float inside = FrameInsideBottom(*frame);
      const Rect well = NodeSearch::ScreenArea(*list), row = NodeSearch::ScreenArea(*own);
      // The screen's y runs up.
      EXPECT_GE(well.y, inside - 1) << board.page << ": the list reaches " << inside - well.y << " pixels into the rim";
      EXPECT_GE(row.y, inside - 1) << board.page << ": the own row reaches " << inside - row.y
                                   << " pixels into the rim";
      EXPECT_GE(row.y, 0) << board.page;
    });
  }
}

// The bull's-eye's multiplier, risen to its highest by wins in a row, stands apart from the entry above it in a full
// column and from its own place's badge, in every language: it touched the timer of the entry above.
class BullsEyeMultiplier : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(BullsEyeMultiplier, StandsApartFromTheEntryAboveAndFromItsPlace) {
  constexpr float kAir = 4;
  const auto& [size, locale] = GetParam();
  CheckPage("contests-Home-bullseye", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              const Ref<Node> entry = game.Find("LeftContent/ArcheryInlet");
              ASSERT_TRUE(entry);
              const Ref<Node> rate = entry->Find("Multiple/e_Text2"), place = entry->Find("Count/Plate");
              ASSERT_TRUE(rate && place && NodeSearch::IsVisible(*rate) && NodeSearch::IsVisible(*place));
              EXPECT_EQ(rate->Get<Text>()->GetText(), "X10");
              Ref<Node> above;
              for (const Ref<Node>& sibling : entry->Parent()->Children()) {
                if (sibling == entry) break;
                if (sibling->ActiveInHierarchy()) above = sibling;
              }
              ASSERT_TRUE(above) << "an entry above the bull's-eye's";
              const Rect letters = LettersOf(*rate), badge = NodeSearch::ScreenArea(*place);
              // The screen's y runs up.
              EXPECT_LE(letters.YMax() + kAir, NodeSearch::ScreenArea(*above).y)
                  << "the multiplier reaches " << letters.YMax() - NodeSearch::ScreenArea(*above).y << " pixels into "
                  << above->Name();
              const bool beside = letters.XMax() + kAir <= badge.x || badge.XMax() + kAir <= letters.x;
              const bool apart = beside || letters.YMax() + kAir <= badge.y || badge.YMax() + kAir <= letters.y;
              EXPECT_TRUE(apart) << "the multiplier ends at x " << letters.XMax() << ", its place's badge starts at "
                                 << badge.x;
              EXPECT_GE(letters.x, 0) << "the multiplier starts off the screen";
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, BullsEyeMultiplier,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("en", "de", "ja")));

// Before the player joins a trophy contest, the place badge of its home entry holds no place: the badge calls the
// player in with a mark in its middle, where a bare fill read as a part left undrawn and a dash as a place missing.
class UnjoinedTrophyBadge : public testing::TestWithParam<std::string> {};

TEST_P(UnjoinedTrophyBadge, ShowsAMarkWhereThePlaceWouldStand) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    const std::vector<Ref<Node>> badges = NodeSearch::Matching("UIPopupTrophy/BG");
    ASSERT_EQ(badges.size(), 1u);
    Node& badge = *badges.front();
    ASSERT_TRUE(NodeSearch::IsVisible(badge));
    ASSERT_EQ(badge.Get<Image>()->GetSprite()->name, "ui_Trophy50");
    EXPECT_TRUE(badge.Child("e_Rank")->Get<Text>()->GetText().empty());

    const Bitmap screen = Rendering::Screenshot();
    const Rect area = NodeSearch::ScreenArea(badge);
    // The badge's fill just inside its left end, at half height (the screen's rows run downwards).
    const int middleRow = screen.height - static_cast<int>(area.y + area.height / 2);
    const Color32 fill = screen.At(static_cast<int>(area.x + area.width / 4), middleRow);
    const Bitmap plain(screen.width, screen.height, fill);
    const Rect middle{area.x + area.width * 0.3f, area.y + area.height * 0.35f, area.width * 0.4f, area.height * 0.3f};
    const int marked = DifferingPixels(screen, plain, middle);
    EXPECT_GE(marked * 10, static_cast<int>(middle.width * middle.height))
        << marked << " of the middle's " << static_cast<int>(middle.width * middle.height) << " pixels stand out";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, UnjoinedTrophyBadge, testing::Values("contests-Home-trophy", "screw_contests-Home"));

// Once the tile win streak's jump has played, "tap to continue" stands under the start island, clear of it, on the
// screen: a tablet's shorter window had put the words on the island.
TEST_P(OnEveryScreen, TheTileWinStreaksTapToContinueStandsUnderTheStartIsland) {
  constexpr float kRoomPixels = 8;
  Staged("rounds-UITileWinStreakMain-jump", [&](Driver& game) {
    const Ref<Node> words = game.Find("UITileWinStreakMain/Root/Text");
    ASSERT_TRUE(words) << "the words show";
    const Rect letters = LettersOf(*words);
    int islands = 0;
    for (const Ref<Node>& island : NodeSearch::Matching("UITileWinStreakMain/Root/PlatformGroup/Island")) {
      ++islands;
      const Rect area = NodeSearch::ScreenArea(*island);
      // The screen's y runs up.
      EXPECT_GE(area.y - letters.YMax(), kRoomPixels)
          << island->Parent()->Name() << " ends " << area.y - letters.YMax() << " pixels above the words";
    }
    EXPECT_GT(islands, 0);
    EXPECT_GE(letters.y, 0) << "the words run off the screen's foot";
  });
}

// A contest's lost window asks to try again on one line of its small button, in English, whose words are the
// longest there, and the words stay on the button.
TEST_P(OnEveryScreen, AContestsLostWindowAsksToTryAgainOnOneLine) {
  Staged("contests-UIRankingFailed", "en", [&](Driver& game) {
    const Ref<Node> button = game.Find("UIRankingFailed/Root/WindowsGroup/BG/ButtonsGroup/ReplayButton");
    ASSERT_TRUE(button);
    const Ref<Node> label = button->Find("Text");
    ASSERT_TRUE(label && label->Get<Text>());
    EXPECT_EQ(label->Get<Text>()->Layout().Lines().size(), 1u) << '"' << label->Get<Text>()->GetText() << '"';
    const Rect area = NodeSearch::ScreenArea(*button), letters = LettersOf(*label);
    EXPECT_TRUE(letters.x >= area.x && letters.XMax() <= area.XMax()) << "the words run off the button";
  });
}

}  // namespace
}  // namespace velmora::gallery_checks
