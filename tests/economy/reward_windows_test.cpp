/*
 * Opens the reward windows, presses their buttons or touches the screen on stepped time, and
 * checks what the player ends up with and how often the callers are answered. Granting and showing
 * are separate steps: ShowAndUpdateUserData adds the rewards to the wallet, while a plain Show of
 * the same coins adds nothing. Tests that loop over cases compare balances with the value read
 * before, since the player's state carries over between rounds.
 */
#include "app/rewards/small_windows.h"
#include "economy/economy_test.h"
#include "economy/rewards/chest_windows.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/reward_item.h"
#include "economy/rewards/reward_preview_controller.h"
#include "economy/rewards/ui_item_box.h"
#include "engine/canvas/canvas.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using Reward = CommonGetRewardController;
using RewardWindows = EconomyTest;

const ResList kCoins = {{ResourceId::Coin, 100}};

// Entry k of the compensation's setting fills slot k, and only the first two count.
TEST(Compensation, PutsEachEntryInItsOwnSlot) {
  // An entry keeps its position when another is unusable: an empty first entry, or 101 without a
  // count, is skipped and 201 still lands in slot 1. An id that is no number, as in x,1, empties
  // the whole setting instead.
  const struct {
    std::string_view setting, slots;
  } cases[] = {
      {"101,500", "0:101x500"}, {";201,2", "1:201x2"}, {"101,500;201,2;202,3", "0:101x500 1:201x2"},
      {"101;201,2", "1:201x2"}, {"x,1;201,2", ""},     {"", ""},
  };
  for (const auto& [setting, slots] : cases) {
    std::string shown;
    for (const auto& [slot, reward] : CompensationSlots(setting)) {
      shown += fmt::format("{}{}:{}x{}", shown.empty() ? "" : " ", slot, ToInt(reward.id), reward.count);
    }
    EXPECT_EQ(shown, slots) << setting;
  }
}

TEST_F(RewardWindows, AnswerEveryCallerOnceHoweverOftenClaimed) {
  std::string answers;
  const auto window = Reward::ShowAndUpdateUserData(kCoins, {}, [&] { answers += "a"; });
  // Joins the window that is already open, so one claim answers both callers in the order they
  // asked. The coins end at 100 because only the first call grants them.
  Reward::Show(kCoins, [&] { answers += "b"; });
  window->OnClaimButton();
  window->OnClaimButton();
  StepSeconds(4);
  EXPECT_EQ(answers, "ab");
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(window);
  EXPECT_TRUE(Windows().PopViewEmpty());
}

TEST_F(RewardWindows, StayForRewardsShownFromTheCallback) {
  bool second = false;
  const auto window = Reward::Show(kCoins, true, [&] { Reward::Show(kCoins, true, [&] { second = true; }); });
  window->OnClaimButton();
  StepSeconds(1);
  // The first callback has shown new rewards by now, so the window must stay open for a second
  // claim, which the tap on Button makes.
  ASSERT_TRUE(window);
  Tap(window->Child("Button"));
  EXPECT_TRUE(second);
}

TEST_F(RewardWindows, ShowUnlimitedLivesOnlyOnceClaimedEvenWithNoFlight) {
  const ResList hour = {{ResourceId::Infinity_Energy, 3600}};
  Wallet().AddRes(hour, {});
  const auto window = Reward::Show(hour, /*isOnlyUI=*/true, {});
  // The hour is already in the wallet, but the displayed time must stay 0 until the claim. It then
  // changes within the call itself, with no step in between.
  EXPECT_EQ(Energy().EnergyUnlimitedLeftShowTime(), 0);
  window->OnClaimButton();
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftShowTime(), 3'600'000, 1000);
}

TEST_F(RewardWindows, AChestRevealsEveryCountOfRewardsBeforeItCanBeClaimed) {
  for (int count = 1; count <= ChestRewardWindow::kMostRewards; ++count) {
    int answers = 0;
    const int before = Coins();
    const auto window = UIGameGetRewardController::ShowAndUpdateUserData(ResList(count, kCoins[0]), ChestType::Level,
                                                                         {}, [&] { ++answers; });
    // Pressed while the reveal still plays, the button must not answer the caller; the same press
    // afterwards does.
    window->OnClaimButton();
    ASSERT_TRUE(StepUntil([&] { return !window->IsPlayingAni(); }));
    // Equal rewards are not merged: three times 100 coins give three items and 300 coins.
    EXPECT_EQ(std::ssize(window->GetAllInChildren<UIBoxRewardItem>()), count);
    EXPECT_EQ(answers, 0);
    window->OnClaimButton();
    Step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Coins() - before, count * 100);
  }
}

TEST_F(RewardWindows, OfferNoThemeThatHasNoRow) {
  const auto window = UIGameGetRewardController::Show({{ResourceId::BackGround, 999}}, ChestType::Stage);
  StepSeconds(3.5);
  EXPECT_FALSE(window->Child("Root/ReplayButton")->ActiveSelf());
}

TEST_F(RewardWindows, TheItemBoxGrantsAtATouchUnlessTheCallerHas) {
  using enum UIItemBox::BoxType;
  const struct {
    UIItemBox::BoxType type;
    bool received;
    std::vector<int> ids;
    // Two entries of the same id both count, giving 20. HasReceive stops the grant for
    // BoxWinningStreak2 but not for NoneNewLine, and a box without items still finishes once.
    int gain;
  } cases[] = {
      {Blue, false, {kCash, kCash}, 20},
      {BoxWinningStreak2, true, {kCash}, 0},
      {None, false, {kCash}, 10},
      {NoneNewLine, true, {kCash}, 10},
      {Red, false, {}, 0},
  };
  for (const auto& [type, received, ids, gain] : cases) {
    int finished = 0;
    const int before = Items().GetNum(kCash);
    UIItemBox::Data data;
    data.boxType = type;
    data.boxFlyOrgin = Vec3(-2, -4, 0);
    data.HasReceive = received;
    data.ItemIds = ids;
    data.ItemNums.assign(ids.size(), 10);
    data.OnFinish = [&] { ++finished; };
    const auto box = UIItemBox::Open(data);
    // The touch is repeated until the box is gone, so extra touches must neither finish nor grant
    // twice.
    EXPECT_TRUE(StepUntil([&] {
      TapAt({100, 100});
      return !box;
    }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Items().GetNum(kCash) - before, gain);
  }
}

// The box's ribbon and its hint stand whole on a screen shorter than a phone's, opened there or resized to it.
TEST_F(RewardWindows, TheItemBoxStandsWholeOnAShortScreen) {
  const auto expectWhole = [](const char* when) {
    const Ref<UIItemBox> box = UIManagerForRcOnly::Instance().GetOpenedWindow<UIItemBox>();
    ASSERT_TRUE(box) << when;
    const Rect title = ScreenRectOf(*box->OwnNode().Child("Root/Title"));
    const Rect hint = ScreenRectOf(*box->OwnNode().Child("Root/Hint"));
    // The y axis points up, so the title is held 2 pixels below the top edge and the hint 2 above
    // the bottom.
    EXPECT_LE(title.YMax(), Screen::Size().y - 2) << when;
    EXPECT_GE(hint.y, 2) << when;
  };
  UIItemBox::Data data;
  data.boxType = UIItemBox::BoxType::Blue;
  data.ItemIds = {kCash};
  data.ItemNums = {10};
  Screen::SetSize(1280, 720);
  UIItemBox::Open(data);
  StepSeconds(2);
  expectWhole("opened at 1280x720");
  Screen::SetSize(768, 1366);
  StepSeconds(0.5);
  Screen::SetSize(900, 900);
  StepSeconds(0.5);
  expectWhole("resized to 900x900");
  // Drawn smaller, it still goes on at a touch by the screen's corner.
  EXPECT_TRUE(StepUntil([&] {
    TapAt({4, 4});
    return !UIManagerForRcOnly::Instance().GetOpenedWindow<UIItemBox>();
  }));
  // The screen size is static state that outlives the box, so it is put back for the tests that
  // follow.
  Screen::Reset();
}

TEST_F(RewardWindows, OneTipShowsUntilTheNextTouch) {
  RewardPreviewController::ShowTip({}, nullptr);
  Step();
  const auto tip = RewardPreviewController::ShowTip({.rewards = ResList(3, kCoins[0]), .OffsetX = 360});
  ASSERT_TRUE(tip);
  // A tip is already up, so this one is refused, whereas the empty one shown earlier did not block
  // the way.
  EXPECT_FALSE(RewardPreviewController::ShowTip(kCoins, nullptr));
  Settle();
  const Rect bubble = ScreenRectOf(tip->GetTouchCheckRect()->OwnNode());
  EXPECT_LE(bubble.x + bubble.width, 769);
  TapAt({10, 10});
  Step();
  EXPECT_FALSE(RewardPreviewController::Get());
}

TEST_F(RewardWindows, TheCoinDisplayFollowsPurchases) {
  Wallet().AddRes(ResourceId::Coin, 250, {});
  const auto window = Windows().OpenWindow(UINameConst::UICurrentCoins);
  Wallet().CosumeRes(kCoins, {});
  // The coins are spent straight from the wallet, so the test sends the purchase event itself; 250
  // less 100 gives the 150.
  EventDispatcher::Instance().DispatchEvent(EventEnum::BuyPropsInGame);
  Step(2);
  EXPECT_EQ(window->Child<LocalizeTextMeshProUGUI>("Info/Text")->GetText(), "150");
}

}  // namespace
}  // namespace velmora
