#include "engine/canvas/graphic_raycaster.h"
#include "support/interface_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

struct Dialog : UIWindowForRcOnly {
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr&) override { ++opens; }
  int opens = 0;
};

struct Level : Dialog {
  using Dialog::OnPause;
  UIWindowType WindowType() const override { return UIWindowType::FullScreen; }
  bool IsUsedInTaskChokedEvent() const override { return false; }
  void OnPause(UIWindowForRcOnly&) override { heard += 'p'; }
  void OnResume() override { heard += 'r'; }
  std::string heard;
};

struct Warning : Dialog {
  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Notice; }
};

struct Faulty : Dialog {
  bool isCancalCanvas() const override { return true; }
  void OnCloseWindow(bool) override { throw std::runtime_error("faulty hook"); }
};

struct Holds : LobbyTasksPort {
  void ChangeChokeTaskEvent(bool choke) override { count += choke ? 1 : -1; }
  int count = 0;
};

class TripleMatchWindowsTest : public InterfaceTest {
 protected:
  static UIManagerForRcOnly& Manager() { return UIManagerForRcOnly::Instance(); }

  template <class T>
  static Ref<T> Open() {
    return Manager().OpenWindow<T>(ClassOf<T>().name, {},
                                   {.viewObj = UIRoot::LoadPrefab(UINameConst::UIPopupComingSoon)});
  }

  Holds& _holds = lobbyTasks.Emplace<Holds>();
};

TEST_F(TripleMatchWindowsTest, TheFullScreenWindowIsPausedOnceAndResumesWhenTheLastWindowAboveItGoes) {
  const auto level = Open<Level>();
  Open<Dialog>();
  Open<Warning>();
  EXPECT_TRUE(Manager().HasPopup());
  Manager().CloseWindow<Warning>();
  Manager().CloseWindow<Dialog>();
  Open<Warning>();
  Settle();
  EXPECT_EQ(level->heard, "pp");

  EXPECT_TRUE(Manager().Back());
  Settle();
  EXPECT_EQ(level->heard, "ppr");
  EXPECT_FALSE(Manager().HasPopup());
  EXPECT_FALSE(Manager().Back());
  EXPECT_EQ(_holds.count, 0);
}

TEST_F(TripleMatchWindowsTest, AFullScreenWindowDestroysAllButNotices) {
  const auto dialog = Open<Dialog>();
  const auto warning = Open<Warning>();
  Open<Level>();
  Settle();
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(warning);
}

TEST_F(TripleMatchWindowsTest, AWindowReopenedWhileItIsHidingStaysOpen) {
  const auto dialog = Open<Dialog>();
  Open<Dialog>();
  EXPECT_EQ(dialog->opens, 1);
  Manager().CloseWindow<Dialog>(/*destroy=*/false);
  Step();
  EXPECT_EQ(Open<Dialog>(), dialog);
  Settle();
  EXPECT_EQ(dialog->opens, 2);
  EXPECT_TRUE(dialog->OwnNode().ActiveSelf());
  EXPECT_TRUE(dialog->Get<GraphicRaycaster>()->Enabled());
  EXPECT_EQ(_holds.count, 1);
}

TEST_F(TripleMatchWindowsTest, AWindowWithNoCanvasAndAFaultyCloseHookStillOpensAndCloses) {
  const auto faulty = Open<Faulty>();
  EXPECT_EQ(faulty->opens, 1);
  faulty->CloseWindowWithinUIMgr();
  Settle();
  EXPECT_TRUE(TookEngineError("faulty hook"));
  EXPECT_FALSE(faulty);
  EXPECT_EQ(_holds.count, 0);
}

}  // namespace
}  // namespace velmora
