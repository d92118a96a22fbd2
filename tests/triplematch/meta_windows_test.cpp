/*
 * Opens reward windows and the item bar, steps time through their animations, and checks both what
 * is displayed and what the player's item counts become. The reward tests build a parameter
 * object, open a window with it, leave by button or by clearing all windows, and then compare
 * balances. The bar tests feed the open bar a request and start flights between temporary nodes,
 * counting the landing callbacks. Balances add up inside one test, so expected totals grow from
 * case to case.
 */
#include <gtest/gtest.h>

#include "economy/economy_test.h"
#include "economy/fx/res_fly_func.h"
#include "economy/profile/player_info.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/bar/if_item_on_bar.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchRewardWindow : public EconomyTest {
 protected:
  // By default the items are both credited and flown; a test switches either off by argument. The
  // list is taken by value, so a case table can pass its items and still compare against them
  // afterwards.
  static std::shared_ptr<RcGetRewardPars> Pars(std::vector<RcItemData> items, bool add = true, bool fly = true) {
    auto pars = std::make_shared<RcGetRewardPars>();
    pars->itemDatas = std::move(items);
    pars->autoAddReward = add;
    pars->fly = fly;
    pars->itemChangeReasonArgs = ItemChangeReasonArgs(ItemChangeReason::MatchSucceeded, "7");
    return pars;
  }
  // Returns the active slots in ascending order, numbered from 1, so the result compares directly
  // with a literal list. It reads each slot's own flag, whatever the state of its parents.
  static std::vector<int> ShownSlots(const Ref<RcGetReward>& window) {
    std::vector<int> shown;
    for (int i = 1; i <= 5; ++i) {
      if (window->OwnNode().Child("Root/RewardGroup/Root/UICommonItem" + std::to_string(i))->ActiveSelf())
        shown.push_back(i);
    }
    return shown;
  }
};

TEST_F(TMatchRewardWindow, ItemsSitInTheMiddleSlotsAndContinueCreditsThemOnceThenCloses) {
  // The row stays symmetric about slot 3: one item takes the middle, two leave it empty at 2 and
  // 4, three spread to 1, 3 and 5.
  const struct {
    std::vector<RcItemData> items;
    std::vector<int> slots;
  } cases[] = {{{{kCash, 10}}, {3}},
               {{{kCash, 10}, {kTicket, 2}}, {2, 4}},
               {{{kCash, 10}, {kTicket, 2}, {RcModel::kMagnet, 1}}, {1, 3, 5}}};
  for (const auto& c : cases) {
    const Ref<RcGetReward> window = RcGetReward::Open(Pars(c.items));
    ASSERT_TRUE(window);
    Settle();
    EXPECT_EQ(ShownSlots(window), c.slots);
    ASSERT_EQ(window->ItemViews().size(), c.items.size());
    // Views follow the order of the items, so the last view has to hold the last item.
    EXPECT_EQ(window->ItemViews().back()->ItemData().id, c.items.back().id);
    window->ContinueOnClick();
    Settle();
    // The window must be gone before the next round, otherwise the next opening would not start
    // from a closed state.
    EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcGetReward>());
  }
  // Three openings of 10 coins each.
  EXPECT_EQ(Items().GetNum(kCash), 30);
  // Two of the three cases hold 2 tickets each, hence 4.
  EXPECT_EQ(Items().GetNum(kTicket), 4);
}

// The close action records the claim (a chest's), so the items come with it, once, whichever way the window goes; on
// continue both happen at the tap, before the close animation, so that no save can fall between them.
TEST_F(TMatchRewardWindow, TheItemsArePaidOnceWithTheCloseActionHoweverTheWindowGoes) {
  const struct {
    const char* way;
    bool continued;
  } cases[] = {{"continue", true}, {"every window cleared", false}};
  // The coins held before the current opening. The close action captures it by reference and
  // expects 10 more, and it is raised only at the end of the round: in the second round it reads
  // 10, so the callback must see 20.
  int paid = 0;
  for (const auto& [way, continued] : cases) {
    int answered = 0;
    auto pars = Pars({{kCash, 10}});
    pars->closeAction = [&] {
      ++answered;
      EXPECT_EQ(Items().GetNum(kCash), paid + 10) << way << ": the claim comes with the items";
    };
    const Ref<RcGetReward> window = RcGetReward::Open(pars);
    Settle();
    if (continued) {
      window->ContinueOnClick();
      // Nothing is stepped between the tap and this check, so an answer that waited for the
      // animation would fail here.
      EXPECT_EQ(answered, 1) << way << ": at the tap";
    } else {
      UIManagerForRcOnly::Instance().ClearAllWindows();
    }
    Settle();
    // Clearing once more after the window has already been left shows that no later cleanup pays
    // or answers a second time.
    UIManagerForRcOnly::Instance().ClearAllWindows();
    Settle();
    paid += 10;
    EXPECT_EQ(Items().GetNum(kCash), paid) << way;
    EXPECT_EQ(answered, 1) << way;
  }
}

TEST_F(TMatchRewardWindow, WithoutAFlyTheItemsAreStillCreditedAndWithoutCreditingNothingIsAdded) {
  int closed = 0;
  auto pars = Pars({{kCash, 25}, {kTicket, 1}}, /*add=*/true, /*fly=*/false);
  pars->closeAction = [&] { ++closed; };
  const Ref<RcGetReward> window = RcGetReward::Open(pars);
  Settle();
  window->ContinueOnClick();
  Settle();
  EXPECT_EQ(Items().GetNum(kCash), 25);
  EXPECT_EQ(closed, 1);

  // The 25 coins of the first half are still held, so an unwanted credit would show as 50.
  const Ref<RcGetReward> shown = RcGetReward::Open(Pars({{kCash, 25}}, /*add=*/false, /*fly=*/false));
  Settle();
  shown->ContinueOnClick();
  Settle();
  EXPECT_EQ(Items().GetNum(kCash), 25);
}

TEST_F(TMatchRewardWindow, AChestsClaimOpensItBeforeContinueIsOffered) {
  const Ref<RcGetStarsReward> chest = RcGetStarsReward::Open(Pars({{kCash, 5}}));
  Settle();
  const Ref<Node> claim = chest->OwnNode().Child("Root/ClaimButton");
  const Ref<Node> next = chest->OwnNode().Child("Root/ContinueButton");
  // A button on offer needs its whole chain of parents active; for the withheld one its own flag
  // must be off.
  EXPECT_TRUE(claim->ActiveInHierarchy());
  EXPECT_FALSE(next->ActiveSelf());
  Tap(claim.Get());
  StepSeconds(0.8);
  EXPECT_TRUE(next->ActiveInHierarchy());
  // Opening the chest pays nothing yet. The 5 coins arrive only after the tap on continue below.
  EXPECT_EQ(Items().GetNum(kCash), 0);
  Tap(next.Get());
  Settle();
  EXPECT_EQ(Items().GetNum(kCash), 5);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcGetStarsReward>());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

class TMatchItemBar : public EconomyTest {
 protected:
  // Makes a small node on the root canvas to serve as the start or the target of a flight.
  static Ref<Node> Place(Vec2 at) {
    const Ref<Node> node = Node::Create("Place", UIRoot::Instance().mRootCanvas->GetNode().Get());
    node->GetRect()->SetSizeDelta({80, 80});
    node->GetRect()->SetAnchoredPosition(at);
    return node;
  }
};

TEST_F(TMatchItemBar, DropsInOnceFliesAtMostSixIconsAndReportsTheEndOnce) {
  const Ref<IFItemOnBar> bar = IFItemOnBar::Open();
  ASSERT_TRUE(bar);
  EXPECT_EQ(ResFlyFunc::Instance().IfItemOnBar.Get(), bar.Get());
  ItemBarRequest request;
  request.left1 = ResBarData{kCash};
  bar->RefreshItemBar(request);
  // Read before any time passes: the first refresh puts the strip at 220, from where it drops to
  // -22 within 0.3 seconds.
  EXPECT_EQ(bar->Top()->GetRect()->AnchoredPosition().y, 220);
  StepSeconds(0.3);
  EXPECT_NEAR(bar->Top()->GetRect()->AnchoredPosition().y, -22, 0.01);
  // Later refreshes leave the strip where it is; the root style tightens the left group.
  request.style = ItemBarStyle::TMatchRoot;
  bar->RefreshItemBar(request);
  // No time has been stepped since the refresh, so a drop that started over would read 220 here.
  EXPECT_NEAR(bar->Top()->GetRect()->AnchoredPosition().y, -22, 0.01);
  EXPECT_EQ(bar->LeftMargin(), 0);
  EXPECT_EQ(bar->LeftSpacing(), 10);
  // Going back to the normal style must restore both values, which shows that the style is applied
  // on later refreshes too.
  request.style = ItemBarStyle::Normal;
  bar->RefreshItemBar(request);
  EXPECT_EQ(bar->LeftMargin(), 32);
  EXPECT_EQ(bar->LeftSpacing(), 20);

  const Ref<Node> from = Place({0, -400}), to = Place({-200, 500});
  int arrived = 0, completed = 0;
  // The first callback runs for each icon that lands and the second once for the whole flight. Ten
  // coins are asked for, but they travel as six icons, so the counts end at 6 and 1.
  bar->PlayItemFlyAnimation(kCash, 10, from.Get(), to.Get(), [&] { ++arrived; }, [&] { ++completed; });
  StepSeconds(0.1);
  EXPECT_EQ(arrived, 0);
  StepSeconds(3);
  EXPECT_EQ(arrived, 6);
  EXPECT_EQ(completed, 1);
  // Icons are kept for their item: a second fly of coins makes none anew.
  const size_t pooled = bar->Items().size();
  bar->PlayItemFlyAnimation(kCash, 2, from.Get(), to.Get(), {}, [&] { ++completed; });
  StepSeconds(3);
  EXPECT_EQ(bar->Items().size(), pooled);
  EXPECT_EQ(completed, 2);
  // A fly of nothing is over at once.
  bar->PlayItemFlyAnimation(kCash, 0, from.Get(), to.Get(), {}, [&] { ++completed; });
  EXPECT_EQ(completed, 3);
}

TEST_F(TMatchItemBar, APortraitFrameFliesToThePlaceBesideTheBarsWhileTheBarIsOpen) {
  PlayerInfo::Model::Instance().Init();
  const auto& frames = PlayerInfo::Model::Instance().PortraitFrameConfigs();
  ASSERT_FALSE(frames.empty());
  // The frame's own id doubles as the item id handed to the fly call.
  const int frame = frames.front()->Id;
  const Ref<Node> from = Place({0, -400});
  int landed = 0;
  const Ref<IFItemOnBar> bar = IFItemOnBar::Open();
  bar->RefreshItemBar({});
  ResFlyFunc::Instance().PlayItemAdd(frame, 1, from.Get(), [&] { ++landed; });
  EXPECT_EQ(landed, 0);
  StepSeconds(3);
  EXPECT_EQ(landed, 1);
  // Closed, the bar leaves no target behind: the frame has nowhere to fly.
  bar->CloseWindowWithinUIMgr(true, true);
  StepSeconds(1);
  ResFlyFunc::Instance().PlayItemAdd(frame, 1, from.Get(), [&] { ++landed; });
  // No step lies between the call and this check, so without a target the callback has to run
  // inside the call itself; a caller waiting for the landing still gets its answer.
  EXPECT_EQ(landed, 2);
}

}  // namespace
}  // namespace velmora
