/*
 * Drives the mode's overlay screens through the real window manager and checks what a player would
 * notice: whether the back key works, where things sit, which callbacks run and in what order.
 * Time is stepped by hand, so each timing check looks just before and just after the moment that
 * matters. Windows opened by one line are found again through the manager, which the fixture and
 * the screens share. Callbacks write to local counters or strings, which shows both how often and
 * in what order they ran.
 */
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/rc_loading.h"
#include "modes/triplematch/screens/safe_area_adapters.h"
#include "modes/triplematch/screens/ui_waiting_controller.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/interface_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// A window with no behaviour of its own, so whether it closes on the back key depends only on what
// lies over it.
struct Closable : UIWindowForRcOnlyControllerEx {
  void PrivateAwake() override {}
};

class TripleMatchScreensTest : public InterfaceTest {
 protected:
  TripleMatchScreensTest() { RegisterRcBusyWindow(); }
  // The safe insets are set on Screen itself, not on a test object, so they would carry over into
  // later tests without this reset.
  ~TripleMatchScreensTest() override { Screen::Reset(); }

  static UIManagerForRcOnly& Manager() { return UIManagerForRcOnly::Instance(); }
  static Ref<Closable> OpenClosable() {
    return Manager().OpenWindow<Closable>("Closable", {},
                                          {.viewObj = UIRoot::LoadPrefab(UINameConst::UIPopupComingSoon)});
  }
};

TEST_F(TripleMatchScreensTest, TheWaitingScreenHoldsTheBackKeyUntilItsTimeIsUpAndThenCallsBackOnce) {
  const auto closable = OpenClosable();
  int timeouts = 0;
  // Opened with a timeout of 1 s and a delay of 0.5 s. The back key is tried at 0.5 s, while the
  // wait still runs, and again after 1 s, when it has closed.
  const auto waiting = UIWaitingController::Open(1, 0.5f, [&] { ++timeouts; });
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->Delay(), 0.5f);
  StepSeconds(0.5);
  closable->OnBackButtonCallBack();
  Settle();
  EXPECT_TRUE(Manager().IsWindowOpened<Closable>());
  EXPECT_EQ(timeouts, 0);

  StepSeconds(0.5);
  Settle();
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(Manager().IsWindowOpened<UIWaitingController>());
  closable->OnBackButtonCallBack();
  Settle();
  EXPECT_FALSE(Manager().IsWindowOpened<Closable>());
}

// Tapped, a ticket stays where it is seen, shows its target, flies there in a second, calls back once as it lands, and
// takes no second tap.
TEST_F(TripleMatchScreensTest, ATappedTicketFliesFromWhereItIsSeenToItsTargetAndCallsBackOnce) {
  const Ref<Node> cell = Node::Create("Ticket");
  cell->SetPosition(Vec3(100, 200, 0));
  const Ref<Animator> animator = cell->Add<Animator>();
  // The picture hangs 30, 40 off its cell, so it is seen at 130, 240 while the cell stands at 100,
  // 200. The tap must move the cell to the picture's place without the picture appearing to jump.
  const Ref<Node> root = Node::Create("Root", cell.Get());
  root->SetLocalPosition(Vec3(30, 40, 0));
  const Ref<Button> button = Node::Create("Image", root.Get())->Add<Button>();
  int layoutClicks = 0;
  button->onClick += [&] { ++layoutClicks; };
  const Ref<Node> target = Node::Create("Target");
  target->SetPosition(Vec3(400, 900, 0));
  target->SetActive(false);

  const Ref<IFTicket> ticket = cell->Add<IFTicket>();
  int landed = 0;
  ticket->Init(target, [&] { ++landed; });
  button->Click();
  EXPECT_EQ(layoutClicks, 0) << "the ticket's own click replaces the button's";
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_FALSE(button->Interactable());
  EXPECT_FALSE(animator->Enabled());
  EXPECT_NEAR(cell->Position().x, 130, 0.01f);
  EXPECT_NEAR(cell->Position().y, 240, 0.01f);
  EXPECT_NEAR(root->Position().x, 130, 0.01f) << "the picture stays where it was seen";

  StepSeconds(0.5);
  EXPECT_EQ(landed, 0);
  EXPECT_GT(cell->Position().y, 240);
  EXPECT_LT(cell->Position().y, 900);
  // 1.1 s in all since the tap, just past the one-second flight.
  StepSeconds(0.6);
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(cell->Position().x, 400, 0.5f);
  EXPECT_NEAR(cell->Position().y, 900, 0.5f);

  button->Click();
  StepSeconds(1.2);
  EXPECT_EQ(landed, 1);
  cell->Destroy();
  target->Destroy();
}

TEST_F(TripleMatchScreensTest, AWaitWithoutACallbackJustClosesAndTheDefaultIsTenSeconds) {
  // Opened through the manager without Open(), so neither a time nor a callback is given. The
  // checks at 9.5 s and 10.5 s bracket the default of ten seconds.
  const auto waiting = Manager().OpenWindow<UIWaitingController>(UIWaitingController::kPath);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->Timeout(), 10);
  StepSeconds(9.5);
  EXPECT_TRUE(Manager().IsWindowOpened<UIWaitingController>());
  StepSeconds(1);
  EXPECT_FALSE(Manager().IsWindowOpened<UIWaitingController>());
}

TEST_F(TripleMatchScreensTest, TheSafeAreaAdaptersInsetByTheNotches) {
  struct Case {
    float left, bottom, right, top;
    int fixOffset;
    Vec2 min, max;
  };
  // The expected insets equal left plus right, less fixOffset, halved and never below zero: (88 -
  // 60) / 2 = 14, 40 - 60 gives 0, and (30 + 50) / 2 = 40. Both sides move in alike, even when the
  // notch is on one side only.
  const Case sides[] = {
      {88, 0, 0, 0, 60, {14, 0}, {-14, 0}}, {40, 0, 0, 0, 60, {0, 0}, {0, 0}}, {30, 0, 50, 0, 0, {40, 0}, {-40, 0}}};
  for (const Case& c : sides) {
    Screen::SetSafeInsets(c.left, c.bottom, c.right, c.top);
    const auto node = Node::Create("Bar", UIRoot::Instance().GetNode());
    node->GetRect();
    const auto area = node->Add<IFSafeArea>();
    area->fixOffset = c.fixOffset;
    area->FixSafeArea();
    EXPECT_EQ(node->GetRect()->OffsetMin(), c.min) << c.left;
    EXPECT_EQ(node->GetRect()->OffsetMax(), c.max) << c.left;
    area->CloseSafeArea();
    EXPECT_EQ(node->GetRect()->OffsetMax(), Vec2(0, 0));
    node->Destroy();
  }

  // Here only the top edge moves, by 80, the mean of the bottom inset 60 and the top inset 100.
  // The bottom edge stays at zero.
  Screen::SetSafeInsets(0, 60, 0, 100);
  const auto top = Node::Create("Top", UIRoot::Instance().GetNode());
  top->GetRect();
  top->Add<IFRcSafeArea>();
  EXPECT_EQ(top->GetRect()->OffsetMin(), Vec2(0, 0));
  EXPECT_EQ(top->GetRect()->OffsetMax(), Vec2(0, -80));
}

TEST_F(TripleMatchScreensTest, TheCurtainBlocksTouchesUntilItHasAppearedAndLeftEvenWhenAskedToLeaveEarly) {
  std::string heard;
  const auto curtain = RcLoadingTransMgr::Open([&] { heard += 's'; });
  ASSERT_TRUE(curtain);
  const auto group = UIRoot::Instance().mRootCanvas->Get<CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->Interactable());
  // Asked to leave while still appearing, the curtain must finish appearing first. The letters in
  // heard record the order: 's' once shown, then 'h' once gone.
  RcLoadingTransMgr::Hide([&] { heard += 'h'; });
  Step();
  EXPECT_EQ(curtain->CurrentStatus(), RcLoadingTransMgr::Status::Showing);
  EXPECT_EQ(heard, "");

  StepSeconds(0.45);
  EXPECT_EQ(heard, "s");
  Settle();
  EXPECT_EQ(heard, "sh");
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcLoadingTransMgr>());
  EXPECT_TRUE(group->Interactable());
  // With no curtain open, Hide() drops its callback, so no 'x' is added.
  RcLoadingTransMgr::Hide([&] { heard += 'x'; });
  Settle();
  EXPECT_EQ(heard, "sh");
}

TEST_F(TripleMatchScreensTest, EnteringALevelCallsBackBeforeItMarksTheDayAndClosingWithNoLoadingDoesNothing) {
  auto* home = StorageManager::GetStorage<StorageHome>();
  home->SetTodayFinishRedPointTM(false);
  std::vector<bool> flagSeen;
  // Leaving runs the callback but leaves the day's flag unset; only entering sets it. Both
  // callbacks note the flag as they run, so two false values prove that Enter calls back before it
  // marks the day.
  RcUILoading::Open(4, RcUILoading::LoadingType::Leave, [&] { flagSeen.push_back(home->TodayFinishRedPointTM()); });
  EXPECT_FALSE(home->TodayFinishRedPointTM());
  RcUILoading::Open(4, RcUILoading::LoadingType::Enter, [&] { flagSeen.push_back(home->TodayFinishRedPointTM()); });
  EXPECT_EQ(flagSeen, (std::vector<bool>{false, false}));
  EXPECT_TRUE(home->TodayFinishRedPointTM());

  bool closed = false;
  RcUILoading::Close([&] { closed = true; });
  Settle();
  EXPECT_FALSE(closed);
  // Opened directly through the manager, so that the next Close() has a window to close and its
  // callback is run.
  ASSERT_TRUE(UIManagerForRcOnly::Instance().OpenWindow<RcUILoading>(RcUILoading::kPath));
  RcUILoading::Close([&] { closed = true; });
  Settle();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcUILoading>());
}

}  // namespace
}  // namespace velmora
