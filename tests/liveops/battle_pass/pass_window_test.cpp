/*
 * Opens the battle pass windows through the window manager and checks what a player would see or
 * receive: texts, active nodes, screen rectangles and balances. Tests of the main window first
 * feed a reward ladder through the configuration module and list a season, then set any wins in
 * the record, and open the window last, because the opening compares the wins with those of the
 * last look. Frames are stepped after an opening, so that the window has acted before it is
 * checked. The reward window is driven by its parameters alone, and the tip's helper is tested on
 * a bare node.
 */
#include <fmt/format.h>

#include <functional>

#include "economy/items/item_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/slider.h"
#include "engine/scene/engine.h"
#include "liveops/battle_pass/pass_bubble.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_ports.h"
#include "liveops/battle_pass/pass_reward_cell.h"
#include "liveops/battle_pass/pass_test.h"
#include "liveops/battle_pass/pass_windows.h"
#include "support/kept_slots.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

class PassWindowTest : public PassTest {
 protected:
  // Levels reached at these counts of wins, then the final chest. Each pays coins free and the gold `gold` list.
  void UseLadder(std::initializer_list<int> thresholds, const std::string& gold = R"("GoldRewardID": [101],
      "GoldRewardNum": [100])") {
    Json table = pass.ConfigModule().LoadFromLocal();
    Json rows = Json::Parse("[]");
    int id = 0;
    for (const int threshold : thresholds) {
      // Doubled braces print as single ones for the JSON. The gold text is pasted in as raw
      // members, so it needs complete key and value pairs with no trailing comma; ids count up
      // from 1 in the order of the thresholds.
      rows.Append(Json::Parse(fmt::format(R"({{"Id": {}, "NormalRewardId": [101], "NormalRewardNum": [10], {},
          "UnlockLevelNum": {}}})",
                                          ++id, gold, threshold)));
    }
    table.Set("rewardlist", rows);
    pass.ConfigModule().InitConfig(MetaData{38, 38, 100}, table.Dump());
    ListSeason("bp_1");
  }

  // Returns after two steps, early enough for a test to read the first segment of a replay before
  // it moves on.
  Ref<PassMainWindow> OpenMain() {
    const auto window = UIManager::Instance().OpenWindow<PassMainWindow>(kBattlePass.layouts.main);
    Step(2);
    return window;
  }

  static std::string TextAt(const Node& window, std::string_view path) {
    return window.Child<LocalizeTextMeshProUGUI>(path)->GetText();
  }
};

TEST_F(PassWindowTest, TheListHoldsTheTitleEachLevelAndTheFinalChest) {
  UseLadder({2, 5, 9, 14, 20});
  const Ref<TableView_TM> table = OpenMain()->Table();
  // Five thresholds make four levels and the chest. The title takes index 0, so a level's number
  // is also its cell index.
  const float heights[] = {238, 240, 240, 240, 240, 520};
  for (int index = 0; index < 6; ++index) EXPECT_EQ(table->GetCellRect(index).height, heights[index]) << index;
}

TEST_F(PassWindowTest, LevelsGainedSinceTheLastLookReplayOneSegmentEach) {
  UseLadder({2, 5, 9, 14, 20});
  // Three wins lie in level 2, which spans 5 - 2 = 3; ten lie in level 4, one win past level 3's
  // 9.
  Record().SetLastOpenPassCount(3);
  Record().SetPassCount(10);
  const Ref<PassMainWindow> window = OpenMain();
  // Level 2 was left with 8 wins of its 3: its segment starts full rather than above it.
  EXPECT_EQ(TextAt(window->OwnNode(), "Root/ChooseGroup/Free/Slider/CountText"), "3/3");
  EXPECT_EQ(TextAt(window->OwnNode(), "Root/ChooseGroup/Free/CountText"), "2");
  StepSeconds(2);
  // Level 4 spans 14 - 9 = 5 wins and 10 - 9 = 1 is done, so the slider rests at 1/5 = 0.2.
  EXPECT_EQ(TextAt(window->OwnNode(), "Root/ChooseGroup/Free/Slider/CountText"), "1/5");
  EXPECT_EQ(TextAt(window->OwnNode(), "Root/ChooseGroup/Free/CountText"), "4");
  EXPECT_FLOAT_EQ(window->Child<Slider>("Root/ChooseGroup/Free/Slider")->Value(), 0.2f);
  EXPECT_EQ(Record().LastOpenPassCount(), 10) << "the next look replays nothing";
}

TEST_F(PassWindowTest, ALevelThatNeedsNoWinsShowsFull) {
  UseLadder({2, 5, 5, 9, 12});
  Record().SetLastOpenPassCount(5);
  Record().SetPassCount(5);
  EXPECT_EQ(pass.Model().GetThisLevelNeedPassCount(3), 0);
  const Ref<PassMainWindow> window = OpenMain();
  // Five wins already put level 4 in progress, so level 3's empty segment, 5 - 5 = 0 wins, is
  // played by a direct call. Dividing 0 by 0 would give no usable value; the slider has to show 1.
  window->PlaySliderAnim(0, 3, 3);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(window->Child<Slider>("Root/ChooseGroup/Free/Slider")->Value(), 1);
  EXPECT_EQ(TextAt(window->OwnNode(), "Root/ChooseGroup/Free/Slider/CountText"), "0/0");
}

// The server's sheet may list an item without its amount: the claim pays what the row gives, and the label shows it.
TEST_F(PassWindowTest, ARewardListedWithoutItsAmountIsClaimedForWhatItPays) {
  Json table = pass.ConfigModule().LoadFromLocal();
  table.Set("rewardlist", Json::Parse(R"([
      {"Id": 1, "NormalRewardId": [101], "NormalRewardNum": [], "GoldRewardID": [101], "GoldRewardNum": [],
       "UnlockLevelNum": 2},
      {"Id": 2, "NormalRewardId": [101], "NormalRewardNum": [10], "GoldRewardID": [101], "GoldRewardNum": [100],
       "UnlockLevelNum": 5}])"));
  pass.ConfigModule().InitConfig(MetaData{38, 38, 100}, table.Dump());
  ListSeason("bp_1");
  // Three wins reach row 1 at 2 but not row 2 at 5, so the row without amounts is the one to
  // claim, on both sides.
  Record().SetPassCount(3);
  Record().SetIsBuy(true);
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  const Ref<PassRewardCell> cell = OpenMain()->Table()->GetCell(1).As<PassRewardCell>();
  ASSERT_TRUE(cell);
  for (const auto side : {"Root/Free", "Root/Gold"}) {
    cell->Child<Button>(side)->onClick();
    Step(2);
  }
  EXPECT_EQ(pass.Model().GetFreeRewardState(1), RewardState::Received);
  EXPECT_EQ(pass.Model().GetGoldRewardState(1), RewardState::Received);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins);
}

TEST_F(PassWindowTest, TheOfferShowsTheWholeSeasonsGoldRewardsInTheirPlaces) {
  UseLadder({2, 5, 9, 12}, R"("GoldRewardID": [101, 302], "GoldRewardNum": [100, 600])");
  UIManager::Instance().OpenWindow(kBattlePass.layouts.buy, {std::make_shared<BuyGoldenTicketParams>()});
  Step(2);
  const Ref<UIWindow> offer = UIManager::Instance().GetOpenedWindowByPath(kBattlePass.layouts.buy);
  ASSERT_TRUE(offer);
  // The totals take in the chest's row: 4 x 100 = 400 coins, and 4 x 600 = 2400 of item 302, which
  // shows in the fourth place although the rows list it second.
  EXPECT_EQ(TextAt(offer->OwnNode(), "Root/Main/ShowGroup/ShowItem1/NumberText"), "x400") << "four rows of coins";
  EXPECT_EQ(TextAt(offer->OwnNode(), "Root/Main/ShowGroup/ShowItem4/Tips/NumberText (1)"),
            ResData(302, 2400).GetNumStr());
  EXPECT_FALSE(offer->Child("Root/TagReward")->ActiveSelf());
}

TEST_F(PassWindowTest, TheGoldPassRewardWindowSpreadsItsRewardsOverItsSlots) {
  const struct {
    int rewards;
    std::vector<int> slots;
  } cases[] = {{1, {1}}, {2, {2, 3}}, {4, {4, 5, 6, 7}}, {5, {1, 2, 3, 5, 6}}, {7, {1, 2, 3, 4, 5, 6, 7}}};
  // The slots fall into groups of one (1), two (2 and 3) and four (4 to 7). Five rewards fill 1 +
  // 2 + 2, taking 5 and 6 from the middle of the last group; seven fill them all.
  for (const auto& [rewards, slots] : cases) {
    auto data = std::make_shared<UIGoldPassRewardController::ACBattlePassGetRewardPars>();
    for (int i = 0; i < rewards; ++i) data->itemDatas.push_back({101, 10 * (i + 1)});
    const Ref<UIGoldPassRewardController> window = UIGoldPassRewardController::Open(data);
    Step(2);
    for (int slot = 1; slot <= 7; ++slot) {
      const bool shown = std::ranges::find(slots, slot) != slots.end();
      EXPECT_EQ(window->Child("Root/RewardGroup/Root/UICommonItem" + std::to_string(slot))->ActiveSelf(), shown)
          << rewards << " rewards, slot " << slot;
    }
    UIManager::Instance().CloseWindow(kBattlePass.layouts.reward);
    Step(2);
  }
}

// Rewards that are added without a fly are told to the 3D mode, whose bars and boosters show them.
TEST_F(PassWindowTest, RewardsAddedWithoutAFlyAreToldToTheModeAsTheWindowCloses) {
  struct Told : PassTripleMatchPort {
    std::vector<int> ids;
    void ItemChanged(int id) override { ids.push_back(id); }
  };
  const KeptPort keptPass(passTripleMatch);
  Told& told = passTripleMatch.Emplace<Told>();
  for (const bool fly : {true, false}) {
    auto data = std::make_shared<UIGoldPassRewardController::ACBattlePassGetRewardPars>();
    data->fly = fly;
    data->itemDatas = {{101, 10}, {201, 2}};
    ASSERT_TRUE(UIGoldPassRewardController::Open(data));
    Step(2);
    UIManager::Instance().CloseWindow(kBattlePass.layouts.reward);
    Step(2);
  }
  // Both rounds feed the same recorder, so a single pair of ids means that the flying round told
  // nothing.
  EXPECT_EQ(told.ids, (std::vector<int>{101, 201}));
}

// The close action records the claim, so whichever way the window goes, its rewards come with it, once.
TEST_F(PassWindowTest, TheGoldPassRewardWindowPaysOnceHoweverItCloses) {
  using Pars = UIGoldPassRewardController::ACBattlePassGetRewardPars;
  constexpr int kCash = 50001;  // the 3D mode's cash, which its pass's box pays
  ItemModel::Instance().InitCfg();
  const struct {
    const char* way;
    std::function<void(UIGoldPassRewardController&)> close;
  } cases[] = {
      {"continue", [](UIGoldPassRewardController& window) { window.ContinueOnClick(); }},
      {"closed by the window manager", [](auto&) { UIManager::Instance().CloseWindow(kBattlePass.layouts.reward); }},
      {"every window cleared", [](auto&) { UIManager::Instance().CloseAllWindows(); }},
      {"hidden, then cleared",
       [](auto&) {
         // The window is closed twice here, first kept and then cleared, so a payment tied to each
         // closing would count 60 instead of 30.
         UIManager::Instance().CloseWindow(kBattlePass.layouts.reward, /*destroy=*/false);
         UIManager::Instance().CloseAllWindows();
       }},
  };
  for (const auto& [way, close] : cases) {
    for (const bool autoAdd : {true, false}) {
      auto data = std::make_shared<Pars>();
      data->autoAddReward = autoAdd;
      data->fly = false;
      data->itemDatas = {{kCash, 30}};
      // The action refers to this round's counter, so the window has to be gone before the round
      // ends.
      int answered = 0;
      data->closeAction = [&answered] { ++answered; };
      const int before = ItemModel::Instance().GetNum(kCash);
      const Ref<UIGoldPassRewardController> window = UIGoldPassRewardController::Open(data);
      Step(2);
      close(*window);
      Step(2);
      // Auto add decides whether the window itself pays; the close action runs once in either
      // case.
      EXPECT_EQ(ItemModel::Instance().GetNum(kCash) - before, autoAdd ? 30 : 0) << way << ", auto add " << autoAdd;
      EXPECT_EQ(answered, 1) << way << ", auto add " << autoAdd;
      EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath(kBattlePass.layouts.reward)) << way;
    }
  }
}

TEST_F(PassWindowTest, TheRulesIgnoreTheirCloseButtonAtFirst) {
  UseLadder({2, 5, 9, 12});
  UIManager::Instance().OpenWindow(kBattlePass.layouts.help);
  Step(2);
  const auto rules = [] { return UIManager::Instance().GetOpenedWindowByPath(kBattlePass.layouts.help); };
  StepSeconds(1);
  rules()->Child<Button>("PiggyBankHelp/ButtonClose")->onClick();
  // The wait gives a wrongly accepted click time to close the window before the check.
  StepSeconds(0.5);
  EXPECT_TRUE(rules()) << "at 1.0 s";
  StepSeconds(0.5);
  rules()->Child<Button>("PiggyBankHelp/ButtonClose")->onClick();
  StepSeconds(1);
  EXPECT_FALSE(rules()) << "at 2.0 s";
}

// Opened on the first level's row, the list shows the row whole under the heading's line rather than centring it with
// the line cut at the list's top edge; a row further down is centred, the heading out of sight.
TEST_F(PassWindowTest, TheListOpensOnItsRowWithTheHeadingsLineWholeOrOutOfSight) {
  // Zero and one win both lie below the first threshold of 2, so level 1's row is the one to find.
  for (const int wins : {0, 1}) {
    SCOPED_TRACE(fmt::format("{} wins", wins));
    UseLadder({2, 5, 9, 14, 20, 27, 35, 44, 54, 65});
    // Equal counts leave nothing to replay, so the list is at rest when measured.
    Record().SetLastOpenPassCount(wins);
    Record().SetPassCount(wins);
    const Ref<PassMainWindow> window = OpenMain();
    StepSeconds(2);
    const Rect list = ScreenRectOf(window->Table()->OwnNode());
    // A rectangle cut by an edge of the list is neither within nor outside; the quarter unit
    // allows for rounding.
    const auto within = [&](const Rect& r) { return r.y >= list.y - 0.25f && r.YMax() <= list.YMax() + 0.25f; };
    const auto outside = [&](const Rect& r) { return r.YMax() <= list.y + 0.25f || r.y >= list.YMax() - 0.25f; };
    int headings = 0, rows = 0;
    for (const auto& text : window->OwnNode().GetAllInChildren<LocalizeTextMeshProUGUI>()) {
      Node& node = text->OwnNode();
      if (!node.ActiveInHierarchy()) continue;
      if (node.Name() == "Subtitle") {
        ++headings;
        const Rect line = ScreenRectOf(node);
        EXPECT_TRUE(within(line) || outside(line)) << "the heading's line at " << line.y << "-" << line.YMax();
      }
      // The grandparent's name sets the row's number apart from the header's CountText nodes,
      // whose grandparents are ChooseGroup and Free.
      if (node.Name() == "CountText" && text->GetText() == "1" && node.Parent()->Parent()->Name() == "Root") {
        ++rows;
        const Rect row = ScreenRectOf(*node.Parent()->Parent()->Child("ItemBackground"));
        EXPECT_TRUE(within(row)) << "the row shown at " << row.y << "-" << row.YMax() << " in " << list.y << "-"
                                 << list.YMax();
      }
    }
    // Without this count, a list in which no row was found would pass unchecked. The heading may
    // be missing, as it can be scrolled out of sight.
    EXPECT_EQ(rows, 1);
    EXPECT_LE(headings, 1);
    window->CloseWindow(true);
    Step(2);
  }
}

// The first opening with the first free reward to claim: the guide that points at it finds it whole in the list.
TEST_F(PassWindowTest, TheFirstFreeRewardsGuideFindsItWholeInTheList) {
  UseLadder({2, 5, 9, 14, 20, 27, 35, 44, 54, 65});
  Record().SetPassCount(2);
  const Ref<PassMainWindow> window = OpenMain();
  ASSERT_TRUE(StepUntil([] { return GuideSubSystem::Instance().IsShowingGuide(); }, 120));
  StepSeconds(2);
  const Ref<PassRewardCell> first = window->Table()->GetCell(1).As<PassRewardCell>();
  ASSERT_TRUE(first);
  // The guide's target must be this very node, or the rectangle measured below would say nothing
  // about what the guide points at.
  ASSERT_EQ(GuideSubSystem::Instance().GetTarget(kBattlePass.freeIconTarget), first->GetFreeBtnRect());
  const Rect list = ScreenRectOf(window->Table()->OwnNode());
  const Rect reward = ScreenRectOf(*first->GetFreeBtnRect());
  EXPECT_GE(reward.y, list.y - 0.25f);
  EXPECT_LE(reward.YMax(), list.YMax() + 0.25f)
      << "the reward at " << reward.y << "-" << reward.YMax() << " in " << list.y << "-" << list.YMax();
}

TEST_F(PassWindowTest, TheTipHidesOnceTheListHasMovedHalfAUnitFromItsLastCountedMove) {
  const Ref<Node> tip = Node::Create("Tip");
  PassBubble bubble;
  bubble.Show(tip);
  bubble.ListMoved(0.3f);
  EXPECT_TRUE(tip->ActiveSelf()) << "a small move";
  // Moves under half a unit leave the reference at 0, so 0.6 is measured from there and not as 0.3
  // from the last call.
  bubble.ListMoved(0.6f);
  EXPECT_FALSE(tip->ActiveSelf()) << "small moves that add up";
  bubble.Show(tip);
  // Showing the tip again keeps the reference at 0.6: 0.9 is 0.3 away, and 0.1 is 0.5 away, which
  // is enough.
  bubble.ListMoved(0.9f);
  EXPECT_TRUE(tip->ActiveSelf()) << "counted from the move that hid it";
  bubble.ListMoved(0.1f);
  EXPECT_FALSE(tip->ActiveSelf()) << "back up the list";
}

}  // namespace
}  // namespace velmora
