/*
 * Drives the lobby as a player would and reads the outcome from the scene, the profile and the
 * ports. Tests here mostly enter the lobby, change a model or send an event, let frames or seconds
 * pass, and look nodes up by path through the driver or NodeSearch. Models, slots and ports are
 * shared by the whole process, so a test that replaces slots or a port first takes a KeptSlots or
 * KeptPort, and it does so before EnterLobby builds the home. The second fixture repeats its tests
 * on three screen sizes; the last test calls a plain function without a driver.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/modes.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/anim_control_manager.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ports.h"
#include "home/lobby/window/home_views.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/sidebars/entries.h"
#include "liveops/core/activities/activity_ports.h"
#include "main/wiring.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

// The rank entry's layout serves as the body of any entry. The test adds the component or the name
// it needs, since the bare node brings no sort place of its own.
Ref<Node> MakeEntry(Node* column) {
  return ResourcesManager::Instance().LoadResource<Layout>(Aux_Rank::kLayout)->Instantiate(column);
}

// Makes the lobby ask the entry makers in leftHomeEntries again. A maker that returned null before
// gets another chance to add its entry.
void AnnounceActivities() {
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::ACTIVITY_CHANGE);
}

class LobbyTest : public testing::Test {
 protected:
  // Wired first, so that a test's own ports and slots replace the game's.
  LobbyTest() { WireGame(); }

  // The pointer is null until the lobby has been built, so call this, and LeftColumn, only after
  // EnterLobby.
  static UIHomeMainController& Home() { return *UIHomeMainController::mainController; }
  static StorageHome& Profile() { return *StorageManager::GetStorage<StorageHome>(); }
  static Ref<Node> LeftColumn() { return Home().Child(LobbyPaths::kTileHome)->Child("LeftContentPar/LeftContent"); }

  // As a member it is constructed before the fixture's constructor body calls WireGame. The lobby
  // itself waits for the test to call EnterLobby, which leaves room to fill slots first.
  Driver game;
};

TEST_F(LobbyTest, TabsWaitForTheArrivalAndOnlyAGamesHomeIsRemembered) {
  const KeptSlots keptModes(modes);
  // A plain port is enough for the screw tab to count as a mode in the game; the test with the
  // slot emptied shows the other case.
  modes.Fill("Screw", std::make_shared<ModePort>());
  game.EnterLobby();
  // This tap comes while the lobby is still arriving and must be dropped, so the view stays Home.
  // The same tap after 1.5 seconds goes through.
  game.Tap("Middle/SM");
  EXPECT_EQ(Home().curUIType, UIType::Home);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.WaitFor("PlayButton");
  EXPECT_FALSE(game.CanTap("MainGroup/Play"));
  EXPECT_EQ(Profile().Lastuitype(), 4);

  game.Tap("Middle/Tile");
  game.Tap("Decration");
  game.Wait(0.5);
  EXPECT_TRUE(Home().IsRoomUIShow());
  // The room is open by now, yet the profile holds 1 and not a number for the room: going into a
  // room does not change which home is remembered.
  EXPECT_EQ(Profile().Lastuitype(), 1);
  EXPECT_FALSE(game.CanTap("MainGroup/Play"));
  EXPECT_TRUE(game.CanTap("CurrencyBarGroup0/ButtonAdd"));
  game.Tap("BcakTileHomeBtn/Button");
  game.Wait(0.5);
  EXPECT_TRUE(game.CanTap("MainGroup/Play"));
}

// A profile from a game that has the screw mode remembers its home, which this game can neither play nor count.
// Of several buttons, the driver answers with the first in their order that a finger reaches: in the room the play
// button is out of reach, and both the coins' plus and the way home are within it.
TEST_F(LobbyTest, TheFirstButtonInOrderThatAFingerReachesIsTheOneFound) {
  game.EnterLobby();
  game.Tap("Decration");
  game.Wait(0.5);
  const std::array<std::string_view, 4> buttons{"MainGroup/Play", "NoSuchButton", "CurrencyBarGroup0/ButtonAdd",
                                                "BcakTileHomeBtn/Button"};
  // The result is an index into the span that was passed. Index 0 exists but is out of reach,
  // index 1 matches nothing, so 2 is the answer.
  EXPECT_EQ(NodeSearch::FirstTappable(buttons), 2u);
  // The span now holds one path, so the way home is at 0 here although it is at 3 in the array.
  EXPECT_EQ(NodeSearch::FirstTappable(std::span(buttons).last(1)), 0u);
  EXPECT_EQ(NodeSearch::FirstTappable(std::span(buttons).first(2)), std::nullopt);
  // MatchingEach keeps one list for each path, in the order given, and a path without a node gets
  // an empty list instead of being left out.
  const auto found = NodeSearch::MatchingEach(buttons);
  EXPECT_TRUE(found[1].empty());
  EXPECT_FALSE(found[2].empty());
  EXPECT_FALSE(found[3].empty());
}

// Looked for together or one at a time, each path finds the same nodes: one that ends in a text, one whose last name
// is as long as another's, and the paths beyond those that one look over the scene takes.
TEST_F(LobbyTest, PathsLookedForTogetherFindWhatEachFindsAlone) {
  game.EnterLobby();
  // A leading "=" looks for a shown text instead of a node's name. The paths below are views, so
  // this string has to outlive them.
  const std::string text = "=" + game.TextOf("MainGroup/Play");
  std::vector<std::string_view> paths{
      "MainGroup/Play", text, "Play", "ButtonAdd", "CurrencyBarGroup0/ButtonAdd", "NoSuchButton", "MainGroup/Play"};
  // The list feeds on itself: index 7 copies index 0, and so on up to 70, so that index i holds
  // the path at i % 7.
  for (size_t i = 0; paths.size() < 70; ++i) paths.push_back(paths[i]);
  const auto together = NodeSearch::MatchingEach(paths);
  ASSERT_EQ(together.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    const auto alone = NodeSearch::Matching(paths[i]);
    EXPECT_TRUE(together[i] == alone) << paths[i] << " at " << i << ": " << together[i].size() << " against "
                                      << alone.size();
  }
  // Two empty lists are equal too, so the loop alone would pass if nothing were found. These paths
  // must have matches, and the unknown one must have none.
  EXPECT_FALSE(together[0].empty() || together[1].empty() || together[4].empty());
  EXPECT_TRUE(together[5].empty());
}

TEST_F(LobbyTest, AModeThatIsNotInTheGameNeitherOpensTheLobbyNorShowsMadeUpAmounts) {
  constexpr auto kScrewBars = "SMMainGroup/TopGroup/ResourcesGroup";
  // A game without the screw mode.
  const KeptSlots keptModes(modes);
  modes.Empty("Screw");
  // The saved home is written again before each frame until the controller exists, so that the
  // lobby finds the screw home in the profile whenever it reads it. After that the hook leaves the
  // profile alone.
  game.BeforeEachFrame([] {
    if (!UIHomeMainController::mainController) Profile().SetLastuitype(static_cast<int>(UIType::SMHome));
  });
  game.EnterLobby();
  EXPECT_EQ(Home().curUIType, UIType::Home);
  EXPECT_TRUE(game.CanTap("MainGroup/Play"));

  // Arrival fell back to the tile home, so the screw view is opened directly. Its play button is
  // asserted first: without it, hidden bars would prove nothing, as the view might not be up at
  // all.
  Home().SwitchUI(UIType::SMHome, true);
  game.Wait(1);
  ASSERT_TRUE(game.Sees("SMMainGroup/BottomGroup/PlayButton"));
  EXPECT_FALSE(game.Sees(kScrewBars));
}

TEST_F(LobbyTest, TheTripleMatchLobbyIsEnteredAndLeftOnce) {
  struct Visits : ModePort {
    void Enter(const Arg&) override { ++entries; }
    void Leave() override { ++exits; }
    int entries = 0;
    int exits = 0;
  };
  const KeptSlots keptModes(modes);
  auto visits = std::make_shared<Visits>();
  modes.Fill("TripleMatch", visits);
  game.EnterLobby();
  // Each view is asked for twice in a row. The repeats must not reach the port, so four switches
  // give one Enter and one Leave.
  for (const UIType view : {UIType::TMHome, UIType::TMHome, UIType::Home, UIType::Home}) Home().SwitchUI(view, true);
  EXPECT_EQ(visits->entries, 1);
  EXPECT_EQ(visits->exits, 1);
}

TEST_F(LobbyTest, TheBarsShowLivesInEveryStateAndNeverCountBelowZero) {
  constexpr auto kTime = "MainGroup/CurrencyBarGroup1/Text";
  game.EnterLobby();
  EnergyModel& lives = EnergyModel::Instance();
  // Five lives are the full count and the rest goes into the hint: 8 shows as 5 and 3. Spending 4
  // leaves 4, which is below five, so a countdown just under thirty minutes replaces the word.
  lives.SetEnergy(8);
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf("MainGroup/PowerText"), "5");
  EXPECT_EQ(game.TextOf("MainGroup/CurrencyBarGroup1/Hint"), "3");
  EXPECT_EQ(game.TextOf(kTime), "Full");
  const auto timeWidth = [&] { return NodeSearch::ScreenArea(*game.Find(kTime)).width; };
  const float whenFull = timeWidth();

  lives.CostEnergy(4, {});
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf("MainGroup/PowerText"), "4");
  EXPECT_TRUE(game.TextOf(kTime).starts_with("29:")) << game.TextOf(kTime);
  const float besideThePlus = timeWidth();
  EXPECT_GT(whenFull, besideThePlus) << "full lives show no \"+\", and their word takes its room";

  // The time is in milliseconds: 125 minutes and 30 seconds. The half minute keeps the reading at
  // 125 after the wait, and the minutes are not folded into hours.
  lives.AddEnergyUnlimitedTime((125 * 60 + 30) * 1000, {});
  game.Wait(1.1);
  EXPECT_TRUE(game.TextOf(kTime).starts_with("125:")) << game.TextOf(kTime);
  EXPECT_FALSE(game.Sees("MainGroup/PowerText"));
  EXPECT_FALSE(game.Sees("MainGroup/CurrencyBarGroup1/ButtonAdd"));
  EXPECT_GT(timeWidth(), besideThePlus) << "the time of unlimited lives takes the room of the hidden \"+\"";
  // Once they end, the count of lives and its "+" come back, and the words keep clear of it again.
  game.Skip(126 * 60);
  lives.CostEnergy(1, {});
  game.Wait(1.1);
  EXPECT_TRUE(game.Sees("MainGroup/CurrencyBarGroup1/ButtonAdd")) << game.TextOf(kTime);
  EXPECT_EQ(timeWidth(), besideThePlus);

  // The animation lasts half a second, so the wait of 0.6 reads its end. A sum larger than the
  // coins shown must stop the bar at 0 rather than take it negative.
  UIHomeMainController::MoneyAnim(ResourceId::Coin, 99999, 0.5f);
  game.Wait(0.6);
  EXPECT_EQ(game.TextOf("MainGroup/CurrencyBarGroup0/Text"), "0");
}

TEST_F(LobbyTest, AnInterruptedSlideNeverCallsBackAndAnUnknownGroupDoesAtOnce) {
  game.EnterLobby();
  AnimControlManager& groups = AnimControlManager::Instance();
  std::string calls;
  groups.AnimShow(AnimKey::Main_Bottom, false, false, [&] { calls += "hidden "; });
  game.Wait(0.1);
  // The opposite slide starts a tenth of a second into the first and replaces it. The first
  // callback is then dropped, not postponed, and the group must still come to rest exactly at its
  // home position.
  groups.AnimShow(AnimKey::Main_Bottom, true, false, [&] { calls += "shown "; });
  game.Wait(0.5);
  EXPECT_EQ(Home().Child(LobbyPaths::kBottom)->GetRect()->AnchoredPosition(), Vec2(0));
  groups.RemoveAnim(AnimKey::Main_Bottom);
  // Once its key is removed the group is unknown, so there is no slide to wait for. No frame runs
  // before the check, which means the callback has to be called inside AnimShow.
  groups.AnimShow(AnimKey::Main_Bottom, false, false, [&] { calls += "unknown"; });
  EXPECT_EQ(calls, "shown unknown");
}

TEST_F(LobbyTest, ActivitiesGetOneEntryEachInOrderAndAFullColumnShrinksAndScrolls) {
  // The game's own entries come back for the tests after this one: a later lobby would otherwise make these.
  const KeptSlots keptEntries(leftHomeEntries);
  // Static, so the makers below can read it without capturing it. While it is false they return
  // null, which leaves the column without their entries.
  static bool areOpen = false;
  int key = 0;
  for (const std::string& activity : leftHomeEntries.Names()) {
    // The later an activity is asked, the higher it stands, two to a key.
    const auto place = static_cast<LeftAuxItemBaseSortType>(8 - key / 2);
    leftHomeEntries.Fill(activity, [place, name = std::to_string(key++)](Node* column) -> Ref<Component> {
      if (!areOpen) return nullptr;
      const auto entry = MakeEntry(column)->Add<Aux_ItemBase>();
      entry->OwnNode().SetName("Entry" + name);
      // Set after the component has been added, so the column can sort by it only once the maker
      // has returned.
      entry->leftAuxItemBaseSortType = place;
      return entry;
    });
  }
  game.EnterLobby();
  EXPECT_EQ(LeftColumn()->LocalScale().x, 1);

  areOpen = true;
  // The second announcement must not add second copies; the order string below would show any
  // repeated number.
  AnnounceActivities();
  AnnounceActivities();
  game.Step(2);
  std::string order;
  for (const auto& child : LeftColumn()->Children()) {
    // The column also holds entries that this test did not make. Those are skipped, and substr(5)
    // cuts "Entry" off the rest.
    if (child->Name().starts_with("Entry")) order += child->Name().substr(5) + " ";
  }
  EXPECT_EQ(order, "12 13 10 11 8 9 6 7 4 5 2 3 0 1 ");
  EXPECT_LT(LeftColumn()->LocalScale().x, 1);

  EXPECT_FALSE(game.Sees("LeftScrollView/RightGroupToTopButton"));
  game.Tap("LeftScrollView/RightGroupToBottomButton");
  game.Wait(0.5);
  // Entry1 was given the last place, so reaching it shows that the arrow went all the way to the
  // end.
  EXPECT_TRUE(game.CanTap("Entry1"));
  EXPECT_FALSE(game.Sees("LeftScrollView/RightGroupToBottomButton"));

  // Dragging towards larger y pulls the column back to its top, where its anchored y is 0. The
  // long wait lets it coast and settle first.
  game.Drag({70, 400}, {70, 1300}, 1);
  game.Wait(4);
  EXPECT_NEAR(LeftColumn()->GetRect()->AnchoredPosition().y, 0, 0.01);
}

TEST_F(LobbyTest, TheRemoveAdsEntryShowsFromItsLevelUntilItIsBought) {
  game.EnterLobby();
  const int level = AdConfigHandle::Instance().GetRemoveAd()->UnlockLevel;
  // The level before the unlock and the unlock level itself pin the boundary: the entry shows from
  // exactly UnlockLevel on.
  for (const int played : {level - 1, level}) {
    LevelGroupSystem::Instance().DebugJumpLevel(played);
    UIHomeMainController::UpdateAuixControllers();
    game.Step(2);
    EXPECT_EQ(game.Sees("RightContent/ButtonADS"), played == level);
  }
  Profile().ShopData().SetGotNoAds(true);
  // The event is handled within this call, so the entry must be gone without another frame.
  EventDispatcher::Instance().DispatchEventImmediately(EventEnum::OnIAPItemPaid);
  EXPECT_FALSE(game.Sees("RightContent/ButtonADS"));
}

// A dungeon's map pays a box to the wallet as it walks, and the lobby's coins catch up as the map closes.
TEST_F(LobbyTest, TheCoinBarShowsWhatEitherDungeonsMapPaidOnceTheMapCloses) {
  game.EnterLobby();
  constexpr auto kCoins = "MainGroup/CurrencyBarGroup0/Text";
  for (const char* closed : {EventEnum::OnFlowerDungeonMapClose, EventEnum::OnParisDungeonMapClose}) {
    UserData::Instance().AddRes(ResourceId::Coin, 150, ItemChangeReasonArgs(ItemChangeReason::Debug));
    const std::string coins = FormatValue(UserData::Instance().GetRes(ResourceId::Coin), "N0");
    game.Step(2);
    // This guards the check after it: if the bar already showed the new sum, the closing event
    // would prove nothing. Each round adds 150 more, so the second event is tested against a stale
    // bar as well.
    ASSERT_NE(game.TextOf(kCoins), coins) << "the bar follows the wallet by itself";
    EventDispatcher::Instance().DispatchEventImmediately(closed);
    EXPECT_EQ(game.TextOf(kCoins), coins) << closed;
  }
}

TEST_F(LobbyTest, AnEntryKeepsOneTimerHoweverOftenItIsRefreshed) {
  struct Contest : RankEntryPort {
    bool IsEnabled() const override { return true; }
    bool HasJoined() const override { return true; }
    // Each call returns one more than the last, so the entry's text tells how often it has asked.
    // The counter is mutable because Rank is const, which also lets the test reset it through a
    // const reference.
    int Rank() const override { return ++ticks; }
    mutable int ticks = 0;
  };
  const KeptPort kept(rankEntry);
  const auto& contest = rankEntry.Emplace<Contest>();
  game.EnterLobby();
  const auto rank = MakeEntry(LeftColumn())->Add<Aux_Rank>();
  for (int i = 0; i < 10; ++i) rank->UpdateUI();
  // Reset after the ten refreshes, so that only timer ticks count. One timer fires three times in
  // 3.5 seconds and the text reads 3; a timer left over from each refresh would push it far
  // higher.
  contest.ticks = 0;
  game.Wait(3.5);
  EXPECT_EQ(game.TextOf("ButtonRanking/UnLock"), "3");
  EXPECT_EQ(game.TextOf("ButtonRanking/TextTime"), "Completed");
}

// At 9:16, 9:19.5 and 3:4.
class OnEveryScreen : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  // There is no driver member here, because its size comes from the parameter. Each test builds
  // its own after this wiring.
  OnEveryScreen() { WireGame(); }

  // The lobby's left column with `entries` entries more, named Entry0, Entry1 and on.
  static Ref<Node> FullColumn(Driver& game, int entries) {
    game.EnterLobby();
    const Ref<Node> column =
        UIHomeMainController::mainController->Child(LobbyPaths::kTileHome)->Child("LeftContentPar/LeftContent");
    // These are bare nodes without an entry component, put in directly rather than through
    // leftHomeEntries. The two frames afterwards let the column lay itself out before anyone
    // measures it.
    for (int i = 0; i < entries; ++i) MakeEntry(column.Get())->SetName(fmt::format("Entry{}", i));
    game.Step(2);
    return column;
  }
};

// On a short screen a full column shrinks only so far, and scrolls the rest.
TEST_P(OnEveryScreen, AFullColumnKeepsItsEntriesEasyToTap) {
  constexpr float kSmallestTap = 80;
  constexpr int kEntries = 9;
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  const Ref<Node> column = FullColumn(game, kEntries);

  for (const auto& entry : column->Children()) {
    if (!entry->ActiveSelf()) continue;
    // The rectangle's own size ignores the column's shrinking, so it is multiplied by the column's
    // scale. An entry 100 wide at scale 0.75 would count as 75 and fail.
    const Vec2 size = entry->GetRect()->Size() * Vec2(column->LocalScale());
    EXPECT_GE(std::min(size.x, size.y), kSmallestTap) << entry->Name();
  }
  game.Tap("LeftScrollView/RightGroupToBottomButton");
  game.Wait(0.5);
  EXPECT_TRUE(game.CanTap(fmt::format("Entry{}", kEntries - 1)));
}

// A full column comes to rest at its top, at an entry after a drag and at its end, and shows whole entries only at
// each, with its arrow below them.
TEST_P(OnEveryScreen, AFullColumnShowsWholeEntriesOnlyWithItsArrowBelowThem) {
  constexpr float kPixel = 0.5f;
  constexpr int kEntries = 12;
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  const Ref<Node> column = FullColumn(game, kEntries);
  const Ref<Node> down = game.Find("LeftScrollView/RightGroupToBottomButton");
  // The arrow is there only while something remains below, so without it the drag and the tap
  // would test nothing.
  ASSERT_TRUE(down && down->ActiveInHierarchy()) << "the column has room for all its entries";
  // An entry must lie wholly inside the view or wholly outside it, give or take half a pixel. With
  // a view from 100 to 700, one from 650 to 750 is neither and fails. Screen y grows upwards here,
  // so `y` is the lower edge and YMax the upper.
  const auto expectWholeEntries = [&](std::string_view where) {
    const Rect view = NodeSearch::ScreenArea(*column->Parent());
    // Starts at the view's top and sinks to the lower edge of the lowest whole entry, which the
    // arrow has to stay under.
    float lowest = view.YMax();
    int whole = 0;
    for (const Ref<Node>& entry : column->Children()) {
      if (!entry->ActiveSelf()) continue;
      const Rect area = NodeSearch::ScreenArea(*entry);
      const bool inside = area.y >= view.y - kPixel && area.YMax() <= view.YMax() + kPixel;
      const bool outside = area.YMax() <= view.y + kPixel || area.y >= view.YMax() - kPixel;
      EXPECT_TRUE(inside || outside) << where << ": " << entry->Name() << " spans " << area.y << " to " << area.YMax()
                                     << ", the column " << view.y << " to " << view.YMax();
      if (inside) lowest = std::min(lowest, area.y), ++whole;
    }
    // A view that showed no entries would pass the loop above, so a minimum is asked for too. The
    // arrow is measured only while it is shown, as it may be hidden at the end.
    EXPECT_GE(whole, 3) << where;
    if (down->ActiveInHierarchy()) EXPECT_LE(NodeSearch::ScreenArea(*down).YMax(), lowest + kPixel) << where;
  };
  expectWholeEntries("at its top");
  const Vec2 middle = game.PixelOf(column->Parent());
  game.Drag(middle, middle - Vec2(0, 150), 0.5);
  game.Wait(4);
  expectWholeEntries("after a drag");
  game.Tap("LeftScrollView/RightGroupToBottomButton");
  game.Wait(1);
  expectWholeEntries("at its end");
}

TEST_P(OnEveryScreen, ALockedRoomsTipStaysInsideTheListAndClearOfItsButton) {
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  game.EnterLobby();
  Furnish(kLivingRoom, 4);
  Revisit(game, kLivingRoom);
  OpenRoomView(game);
  game.Tap("HomeButton/Button");
  game.Tap("Room70004/HelpButton");
  game.Wait(0.5);

  const Rect list = NodeSearch::ScreenArea(*game.Find("UIChooseRoom/Viewport"));
  const Rect tip = NodeSearch::ScreenArea(*game.Find("UIChooseCollectionPreview/__BG"));
  const Rect button = NodeSearch::ScreenArea(*game.Find("Room70004/HelpButton"));
  // YMax is the upper edge, so this keeps the tip from rising above the visible list.
  EXPECT_LE(tip.YMax(), list.YMax());
  EXPECT_FALSE(tip.Overlaps(button));
}

// An entry that comes late, at the airship race's place in the order.
// The Play button's corner badges, the shell of a collection room and the coin of a bonus level, stand clear of the
// entries above its corners, the daily challenge's and the triple-match's, with a little air between.
TEST_P(OnEveryScreen, PlaysCornerBadgesStandClearOfTheEntriesAboveIt) {
  constexpr float kAir = 4;
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  game.EnterLobby();
  const Ref<Node> main = UIHomeMainController::mainController->Child(LobbyPaths::kTileHome);
  // Shown as the daily challenge's entry would be while it runs.
  const Ref<Node> daily = main->Child("DailyChallenge/DailyChallengeNewInlet");
  daily->SetActive(true);
  ResourcesManager::Instance()
      .LoadResource<Layout>("UI/Activities/DailyChallengeNew/Prefabs/DailyChallengeNewInlet")
      ->Instantiate(daily.Get())
      ->SetActive(true);
  main->Child("TMMatchButton/ButtonPar/Button")->SetActive(true);
  for (const char* badge : {"Play/RootChallenge", "Play/BonusRoot"}) main->Child(badge)->SetActive(true);
  game.Step(2);
  for (const auto& [badge, entry] : {std::pair{"Play/RootChallenge", "DailyChallenge/DailyChallengeNewInlet"},
                                     std::pair{"Play/BonusRoot", "TMMatchButton"}}) {
    // The label is measured rather than the whole entry, since it is the part that comes nearest
    // to the badge.
    const Ref<Node> tag = main->Child(entry)->FindDescendant("Tag");
    ASSERT_TRUE(tag && tag->ActiveInHierarchy()) << entry;
    const Rect below = NodeSearch::ScreenArea(*main->Child(badge));
    const Rect above = NodeSearch::ScreenArea(*tag);
    // A gap in height means something only if the two share some width. Spans of 100 to 160 and
    // 150 to 300 do, as 100 < 300 and 150 < 160.
    ASSERT_TRUE(below.x < above.XMax() && above.x < below.XMax()) << badge << " stands under " << entry;
    EXPECT_GE(above.y - below.YMax(), kAir) << badge << " " << below.y << " to " << below.YMax() << ", the label of "
                                            << entry << " " << above.y << " to " << above.YMax();
  }
}

// Carries its sort place from Awake on, so the column can place it as soon as it is made. The base
// runs first, so the value set here is the one that stays.
class LateEntry : public Aux_ItemBase {
  void Awake() override {
    Aux_ItemBase::Awake();
    leftAuxItemBaseSortType = LeftAuxItemBaseSortType::AirshipRace;
  }
};

// Lists the children in sibling order, inactive ones included, so the comparison also notices a
// hidden entry that moved.
std::vector<std::string> NamesIn(const Node& column) {
  std::vector<std::string> names;
  for (const auto& child : column.Children()) names.emplace_back(child->Name());
  return names;
}

// An entrance whose files come after the lobby was laid out takes its place in the column and moves nothing else; a
// scroll under way ends at the entry it was going to, however the entries before it change.
TEST_P(OnEveryScreen, ALateEntranceTakesItsPlaceAndAScrollKeepsItsTarget) {
  // Declared before `kept` and the driver and therefore destroyed after them, so the maker that
  // refers to it is out of the slots before it goes.
  bool arrived = false;
  const KeptSlots kept(leftHomeEntries);
  leftHomeEntries.Fill("OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE", [&arrived](Node* column) -> Ref<Component> {
    if (!arrived) return nullptr;
    const Ref<Node> node = ResourcesManager::Instance().LoadResource<Layout>(Aux_Rank::kLayout)->Instantiate(column);
    node->SetName("LateEntry");
    return node->Add<LateEntry>();
  });
  const auto [width, height] = GetParam();
  Driver game({.width = width, .height = height});
  game.EnterLobby();
  const Ref<Node> column =
      UIHomeMainController::mainController->Child(LobbyPaths::kTileHome)->Child("LeftContentPar/LeftContent");
  for (int i = 0; i < 9; ++i) {
    ResourcesManager::Instance()
        .LoadResource<Layout>(Aux_Rank::kLayout)
        ->Instantiate(column)
        ->SetName(fmt::format("Entry{}", i));
  }
  game.Step(2);

  std::vector<std::string> expected = NamesIn(*column);
  // The airship race's place is right before the calendar button. Everything else keeps its order
  // in the expected list.
  expected.insert(std::ranges::find(expected, "ButtonCalender"), "LateEntry");
  const float scrolled = column->GetRect()->AnchoredPosition().y;
  arrived = true;
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::ACTIVITY_FILES_ARRIVED);
  // No frame runs between the event and these checks, so the entry must be in place, and the
  // scroll unchanged, when the dispatch returns.
  EXPECT_EQ(NamesIn(*column), expected);
  EXPECT_EQ(column->GetRect()->AnchoredPosition().y, scrolled);
  EXPECT_TRUE(game.Find("LeftContent/LateEntry")->ActiveSelf());

  game.Tap("LeftScrollView/RightGroupToBottomButton");
  // A new first sibling shifts the others down while the scroll is on its way. A target kept as a
  // fixed distance would now stop one entry short of Entry8.
  ResourcesManager::Instance().LoadResource<Layout>(Aux_Rank::kLayout)->Instantiate(column)->SetAsFirstSibling();
  game.Wait(0.5);
  EXPECT_TRUE(game.CanTap("Entry8"));
}

INSTANTIATE_TEST_SUITE_P(Lobby, OnEveryScreen,
                         testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}));

TEST(ScrewHome, LevelsBeyondTheLastComeFromTheLoopTable) {
  const std::vector<int> loop = {11, 12, 13};
  // The last level still plays as itself. Beyond it the table repeats: 301 is the first step and
  // gives 11, while 305 is the fifth, and 4 % 3 = 1 gives 12. An empty table falls back to the
  // last level.
  EXPECT_EQ(Main_SMHomeController::RealLevelId(300, 300, loop), 300);
  EXPECT_EQ(Main_SMHomeController::RealLevelId(301, 300, loop), 11);
  EXPECT_EQ(Main_SMHomeController::RealLevelId(305, 300, loop), 12);
  EXPECT_EQ(Main_SMHomeController::RealLevelId(305, 300, {}), 300);
}

}  // namespace
}  // namespace velmora
