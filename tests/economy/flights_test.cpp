/*
 * Runs item bars and flying icons on stepped time and compares the bar's text, or the number of
 * copies and callbacks, at chosen moments. The bar tests spawn a OneBar, which registers itself as
 * the handler of bar requests and item flights; a flight then stays open until the test calls
 * land. The last two tests drive the effect managers directly.
 */
#include "economy/economy_test.h"
#include "economy/fx/effect_manager.h"
#include "economy/fx/fly_effect_manager.h"
#include "economy/fx/res_bar.h"
#include "economy/fx/res_util.h"
#include "economy/fx/ui_item_energy.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// An item bar window with one bar, whose flights end when the test says so.
struct OneBar : Component, IItemOnBar {
  void Awake() override {
    bar = ResBar::LoadItemBar(UIRoot::Instance().mRoot);
    ResFlyFunc::Instance().IfItemOnBar = ResBarFunc::Instance().IfItemOnBar = Ref(this);
  }
  void RefreshItemBar(const ItemBarRequest& request) override { bar->SetData(request.left1); }
  void PlayItemFlyAnimation(int, int, Node*, Node*, Action<> onArrive, Action<> onComplete) override {
    // Arrival is reported at once, while completion is kept in land, so a test can read the bar
    // with the flight still open. A second flight overwrites the first one's completion, so land
    // one before starting the next.
    onArrive();
    land = onComplete;
  }
  std::string Shown() const { return bar->Child<LocalizeTextMeshProUGUI>("BgImage/textCount")->GetText(); }

  Ref<ResBar> bar;
  Action<> land;
};

using Flights = EconomyTest;

TEST_F(Flights, ABarHoldsItemsBackUntilTheyLandAndCountsThemOnce) {
  int landed = 0;
  ResFlyFunc::Instance().PlayItemAdd(kCash, 1, Items().GetNode(), [&] { ++landed; });
  EXPECT_EQ(landed, 1) << "with nowhere to fly";

  const auto top = Spawn<OneBar>();
  Items().PayAndGet(kCash, 100);
  top->bar->SetData(ResBarData{.Id = kCash});
  for (const bool withEvent : {false, true}) {
    const std::string before = top->Shown();
    Items().PayAndGet(kCash, 30, {}, withEvent);
    ResFlyFunc::Instance().PlayItemAdd(kCash, 30, top->GetNode(), [&] { ++landed; });
    // Without the event, the grant must stay hidden even from a forced refresh: the bar reads 100
    // until the landing and 130 after it. With the event it has moved off 130 before the landing,
    // and still ends at 160, not 190.
    if (!withEvent) top->bar->Refresh();
    StepSeconds(1);
    EXPECT_EQ(top->Shown() == before, !withEvent);
    top->land();
    StepSeconds(0.6);
    EXPECT_EQ(top->Shown(), std::to_string(Items().GetNum(kCash)));
  }
  EXPECT_EQ(landed, 3);
}

TEST_F(Flights, ATicketBarShowsUnlimitedTimeAndThenItsCountAgain) {
  const auto top = Spawn<OneBar>();
  top->bar->SetData(ResBarData{.Id = kTicket});
  Items().PayAndGet(50029, 1);
  ResFlyFunc::Instance().PlayItemAdd(50029, 1, top->GetNode());
  top->land();
  Step(2);
  // One 50029 lasts 15 minutes; a moment later slightly less is left, and the minutes are cut down
  // to 14.
  EXPECT_EQ(top->Shown(), "14m");
  Skip(900);
  StepSeconds(2);
  EXPECT_EQ(top->Shown(), "0/5");
}

// A gold pass raises the tickets' most and fills them to it; when it ends the tickets stay, and no bar reads 8/5.
TEST_F(Flights, ATicketBarNeverShowsACountAboveItsMost) {
  const auto top = Spawn<OneBar>();
  top->bar->SetData(ResBarData{.Id = kTicket});
  Items().SetTMTicketMax("pass", 3);
  Items().PayAndGet(kTicket, 8);
  StepSeconds(1);
  EXPECT_EQ(top->Shown(), "8/8");
  Items().SetTMTicketMax("pass", 0);
  StepSeconds(1);
  EXPECT_EQ(top->Shown(), "8");
}

TEST_F(Flights, TheBarFallsBackToTheOlderRequest) {
  const auto top = Spawn<OneBar>();
  Items().PayAndGet({kCash, 101}, {7, 1200});
  const auto shown = UIItemEnergy::Open();
  const auto below = Node::Create("Below");
  below->SetActive(false);
  // This request comes first and its owner stays inactive, yet it must outlast the newer one: the
  // bar reads 1,200 for item 101 while the window is open, then 7 for kCash.
  ResBarFunc::Instance().Show(below->Add<FlyMainController>(), {.left1 = ResBarData{.Id = kCash}});
  shown->ShowDefaultItemBar();
  Step(2);
  EXPECT_EQ(top->Shown(), "1,200");
  shown->CloseWindowWithinUIMgr();
  Settle();
  EXPECT_EQ(top->Shown(), "7");
}

TEST_F(Flights, CopiesLandOneAfterAnotherAndCallBackOnce) {
  const auto parent = Node::Create(), from = Node::Create(), to = Node::Create();
  to->SetPosition({3, 4});
  int calls = 0;
  EXPECT_FLOAT_EQ(FlyEffectManager::Instance().Fly(from, to, from, nullptr, parent, [&] { ++calls; }), 0.95f);
  StepSeconds(0.72);
  EXPECT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(calls, 0);
  StepSeconds(1);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(Flights, SwarmsReachTheirPlaceAndClearThemselvesAway) {
  const auto flying = [] { return UIRoot::Instance().mRoot->GetAllInChildren<EffectFly>(); };
  auto& effects = EffectManager::Instance();
  int calls = 0;
  effects.FlySprite(ResUtil::GetIcon(kCash), {0, 0}, {2, 3}, 0.5f, 25, [&] { ++calls; });
  effects.FlyDiamonds({0, 0}, {2, 3}, 0.5f, 3, [&] { ++calls; });
  effects.FlyCoin({0, 0}, {2, 3}, 0.5f, [&] { ++calls; });
  EXPECT_EQ(flying().size(), 8u + 2 + 10);
  StepSeconds(1);
  EXPECT_EQ(calls, 3);
  // The callbacks come before the clean-up: after one second three calls are in, but 18 of the 20
  // flyers still rest at the target and go within the next two seconds.
  EXPECT_EQ(flying().size(), 8u + 10);
  for (const auto& fly : flying()) EXPECT_NEAR(glm::distance(Vec2(fly->OwnNode().Position()), Vec2(2, 3)), 0, 0.01);
  StepSeconds(2);
  EXPECT_TRUE(flying().empty());
}

}  // namespace
}  // namespace velmora
