/*
 * Exercises the window manager of the triple-match mode with small window classes that record what
 * they are told. The fixture's Open puts each class on a borrowed popup layout, and the manager
 * then pauses, stacks, hides or destroys it. Opening and closing take time, so tests call Settle
 * before checking a final state, and leave it out where the state in between matters. Recording
 * ports stand in for the lobby tasks and the busy window.
 */
#include <limits>

#include "engine/canvas/button.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphic_raycaster.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/audio/audio_engine.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

// Counts the calls of its open hook, so a test can tell a real reopening from a repeated request
// for a window already open.
struct Dialog : UIWindowForRcOnly {
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr&) override { ++opens; }
  int opens = 0;
};

// Writes pauses and resumes as letters, so one string shows both their number and their order. The
// using declaration keeps the base's other OnPause overloads visible, which the override would
// hide. It opts out of the task hold, so an open level leaves the count in Holds at 0.
struct Level : Dialog {
  using Dialog::OnPause;
  UIWindowType WindowType() const override { return UIWindowType::FullScreen; }
  bool IsUsedInTaskChokedEvent() const override { return false; }
  void OnPause(UIWindowForRcOnly&) override { heard += 'p'; }
  void OnResume() override { heard += 'r'; }
  std::string heard;
};

// Its close button, which the back key presses, counts its presses.
struct Warning : Dialog {
  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Notice; }
  void PrivateAwake() override {
    const Ref<Node> close = Node::Create("CloseButton", GetNode());
    close->Add<BackKeyButton>();
    close->Add<Button>()->onClick += [this] {
      ++presses;
      CloseWindowWithinUIMgr(true, true);
    };
  }
  // Static because the press closes the window, and the count is read after the instance has gone.
  // Tests that use it set it to 0 first.
  inline static int presses = 0;
};

// A second class, since opening Dialog twice yields the same window and a test may need two at
// once.
struct Offer : Dialog {};

struct Faulty : Dialog {
  bool SkipsCanvas() const override { return true; }
  // Throws to show that a failing hook is reported and does not stop the window from being
  // destroyed.
  void OnCloseWindow(bool) override { throw std::runtime_error("faulty hook"); }
};

struct Controlled : UIWindowForRcOnlyControllerEx {
  void PrivateAwake() override {}
};

struct Busy : RcBusyWindowPort {
  bool IsOpen() const override { return open; }
  bool open = false;
};

// Plays a one-sample clip for its sound id, which marks a point in the sequence of sounds.
int PlayMark() {
  return Audio::AudioManager::Instance().PlaySound(
      std::make_shared<AudioClip>("mark", 100, 1, std::vector<int16_t>(1)));
}

// The button clicks heard since the marker `mark`.
int ClicksSince(int mark) {
  // A second marker closes the range, so only ids strictly between the two are examined. With
  // marks 7 and 9, only 8 is. This relies on ids rising by one with each sound.
  const int last = PlayMark();
  int clicks = 0;
  for (int id = mark + 1; id < last; ++id) {
    const auto sound = Audio::AudioManager::Instance().GetSoundAudio(id);
    // An id that no longer has a sound adds 0; the null check must come before the clip is read.
    clicks += sound && sound->Clip()->Name().ends_with("sfx_button_m");
  }
  return clicks;
}

// A running balance: holding adds 1 and releasing takes 1 away, so 0 means that each hold was
// released.
struct Holds : LobbyTasksPort {
  void ChangeChokeTaskEvent(bool choke) override { count += choke ? 1 : -1; }
  int count = 0;
};

class TripleMatchWindowsTest : public InterfaceTest {
 protected:
  static UIManagerForRcOnly& Manager() { return UIManagerForRcOnly::Instance(); }

  // Over the coming-soon popup's layout. Its OK button is put away unless asked for: the back key would press it.
  template <class T>
  static Ref<T> Open(bool withItsButton = false) {
    // The class name serves as the window's path, and the layout is passed in, so test classes
    // need no asset of their own.
    const Ref<T> window =
        Manager().OpenWindow<T>(ClassOf<T>().name, {}, {.viewObj = UIRoot::LoadPrefab(UINameConst::UIPopupComingSoon)});
    const Ref<Node> ok = window && !withItsButton ? window->FindObj("Root/WindowsGroup/Button") : nullptr;
    if (ok) ok->SetActive(false);
    return window;
  }

  // The game's own, put back for the tests after this one in the same process.
  KeptPort<LobbyTasksPort> _keptTasks{lobbyTasks};
  KeptPort<RcBusyWindowPort> _keptBusy{rcBusyWindow};
  // Must stay below the kept ports: members are initialised in the order of declaration, and the
  // game's port has to be saved before this one replaces it.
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
  // Three openings above the level give just two pauses. No resume is heard, as Warning was opened
  // again before the closings had settled.
  EXPECT_EQ(level->heard, "pp");

  EXPECT_TRUE(Manager().Back());
  Settle();
  EXPECT_EQ(level->heard, "ppr");
  EXPECT_FALSE(Manager().HasPopup());
  EXPECT_FALSE(Manager().Back());
  // The popups have released what they held, and the level that is still open holds nothing.
  EXPECT_EQ(_holds.count, 0);
}

// The back key goes to the window on top, whichever opened first, and does what its close button does; a window with no
// close button stays and keeps the key, and a screen lets it through.
TEST_F(TripleMatchWindowsTest, TheBackKeyPressesTheCloseButtonOfTheTopWindowAndAWindowWithoutOneStays) {
  Open<Level>();
  // Run in both orders, because the Notice layer must put Warning on top even when Dialog opens
  // after it.
  for (const bool warningFirst : {false, true}) {
    Warning::presses = 0;
    if (warningFirst) Open<Warning>();
    Open<Dialog>();
    if (!warningFirst) Open<Warning>();
    EXPECT_TRUE(Manager().Back());
    Settle();
    EXPECT_FALSE(Manager().IsWindowOpened<Warning>()) << warningFirst;
    EXPECT_EQ(Warning::presses, 1);
    EXPECT_TRUE(Manager().IsWindowOpened<Dialog>());

    EXPECT_TRUE(Manager().Back()) << "the dialog keeps the key from what lies below";
    Settle();
    EXPECT_TRUE(Manager().IsWindowOpened<Dialog>());
    // Closed by hand, since the back key does not close it, so that the next round starts from the
    // level alone.
    Manager().CloseWindow<Dialog>();
    Settle();
  }
  EXPECT_FALSE(Manager().Back());
  EXPECT_EQ(Manager().BackKeyOrder(), std::numeric_limits<int>::min());
}

// A window takes no tap until its way in has played, nor lets one through to the window below it.
TEST_F(TripleMatchWindowsTest, AnAppearingWindowTakesNoTapNorLetsOneThrough) {
  constexpr auto kButton = "Root/WindowsGroup/Button";
  const auto below = Open<Dialog>(/*withItsButton=*/true);
  // The lower window must finish appearing first; otherwise its own way in could be what keeps its
  // clicks at 0.
  Settle();
  int belowClicks = 0, clicks = 0;
  below->Child<Button>(kButton)->onClick += [&] { ++belowClicks; };
  const auto top = Open<Offer>(/*withItsButton=*/true);
  top->Child<Button>(kButton)->onClick += [&] { ++clicks; };
  // Taps as fast as a finger goes, while it appears.
  for (int tap = 0; tap < 5; ++tap) Tap(top->Child(kButton));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(belowClicks, 0);
  Settle();
  Tap(top->Child(kButton));
  // Exactly 1 also shows that the five early taps were dropped and not kept for later.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(belowClicks, 0);
}

TEST_F(TripleMatchWindowsTest, AFullScreenWindowDestroysAllButNotices) {
  const auto dialog = Open<Dialog>();
  const auto warning = Open<Warning>();
  Open<Level>();
  Settle();
  // The reference turns false only when the window is destroyed, so hiding it would not pass.
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(warning);
}

TEST_F(TripleMatchWindowsTest, AWindowReopenedWhileItIsHidingStaysOpen) {
  const auto dialog = Open<Dialog>();
  Open<Dialog>();
  EXPECT_EQ(dialog->opens, 1);
  Manager().CloseWindow<Dialog>(/*destroy=*/false);
  // One step leaves the hiding unfinished, which is the moment the reopening has to interrupt.
  Step();
  EXPECT_EQ(Open<Dialog>(), dialog);
  Settle();
  EXPECT_EQ(dialog->opens, 2);
  EXPECT_TRUE(dialog->OwnNode().ActiveSelf());
  EXPECT_TRUE(dialog->Get<GraphicRaycaster>()->Enabled());
  // Opening, hiding and reopening must leave one hold for the one open window, neither two nor
  // none.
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

TEST_F(TripleMatchWindowsTest, AControllerReportsAMissingChildOnceAndTheQuietLookupNotAtAll) {
  const auto window = Open<Controlled>();
  Node::Create("Panel", window->GetNode())->Add<Button>();
  Ref<Node> found;
  // The quiet lookup answers through its result and leaves the reference empty; the plain lookups
  // further down also report an error.
  EXPECT_FALSE(window->TryGetItem("Nope", found));
  EXPECT_FALSE(found);
  EXPECT_TRUE(window->TryGetItem("Panel", found));
  EXPECT_TRUE(found);
  EXPECT_EQ(window->GetItem<Button>("Panel"), found->Get<Button>());

  EXPECT_FALSE(window->GetItem("Nope"));
  EXPECT_TRUE(TookEngineError("key = Nope"));
  // The node exists but has no Toggle, which gives a different message from a missing key.
  EXPECT_FALSE(window->GetItem<Toggle>("Panel"));
  EXPECT_TRUE(TookEngineError("game object name = Panel"));
}

TEST_F(TripleMatchWindowsTest, BindingAButtonAgainLeavesOneHandlerWithTheTapSoundWhenAsked) {
  const auto window = Open<Controlled>();
  const auto button = Node::Create("Ok", window->GetNode())->Add<Button>();
  window->widgets = window->OwnNode().Add<UIWidgets>();
  // Index 0 is a usable button and index 1 an empty entry, for the lookup by number that has to
  // fail.
  window->widgets->buttons = {button, nullptr};
  std::string calls;
  struct Case {
    std::function<void()> bind;
    std::string calls;
    int clicks;
  };
  // The cases share one button and build on each other, so their order matters. Binding twice
  // leaves just the second handler and one sound. Binding null removes the handler but keeps the
  // sound. Binding without the default audio must also remove the sound left from before.
  const Case cases[] = {
      {[&] {
         window->SetClickListener("Ok", [&] { calls += 'a'; });
         window->SetClickListener("Ok", [&] { calls += 'b'; });
       },
       "b", 1},
      {[&] { window->SetClickListener("Ok", nullptr); }, "", 1},
      {[&] { window->SetClickListener(0, [&] { calls += 'c'; }, /*defaultAudio=*/false); }, "c", 0},
  };
  for (const Case& c : cases) {
    calls.clear();
    c.bind();
    // Taken after binding and just before the click, so the count covers this click alone.
    const int mark = PlayMark();
    button->onClick();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(ClicksSince(mark), c.clicks);
  }

  window->SetClickListener("Missing", [&] { calls += 'x'; });
  EXPECT_TRUE(TookEngineError("Missing"));
  window->SetClickListener(1, [&] { calls += 'x'; });
  EXPECT_TRUE(TookEngineError("Can't set click listener, 1 not exist!"));
  calls.clear();
  button->onClick();
  // Both failed bindings leave the handler from the last case in place.
  EXPECT_EQ(calls, "c");
}

TEST_F(TripleMatchWindowsTest, BindingAToggleAgainReplacesItsHandler) {
  const auto window = Open<Controlled>();
  const auto toggle = Node::Create("Music", window->GetNode())->Add<Toggle>();
  std::string heard;
  window->BindValueChange("Music", [&](bool on) { heard += on ? "1" : "0"; });
  EXPECT_EQ(window->BindValueChange("Music", [&](bool on) { heard += on ? "y" : "n"; }), toggle);
  toggle->onValueChanged(true);
  // With both handlers attached this would read "1y".
  EXPECT_EQ(heard, "y");
}

TEST_F(TripleMatchWindowsTest, TheBackKeyClosesAControllerUnlessTheModeIsBusyOrItsLayoutForbids) {
  auto& busy = rcBusyWindow.Emplace<Busy>();
  for (const auto& [isBusy, enabled, closes] :
       {std::tuple{true, true, false}, {false, false, false}, {false, true, true}}) {
    const auto window = Open<Controlled>();
    busy.open = isBusy;
    window->IsCloseEnable = enabled;
    window->OnBackButtonCallBack();
    Settle();
    // Cleared before the clean-up below, which has to be able to close a window that stayed open.
    busy.open = false;
    EXPECT_EQ(!Manager().IsWindowOpened<Controlled>(), closes) << isBusy << enabled;
    if (!window) continue;
    // A window that refused the back key is closed here, or the next round would be handed the
    // same one.
    window->IsCloseEnable = true;
    window->InternalClose();
    Settle();
    EXPECT_FALSE(Manager().IsWindowOpened<Controlled>());
  }
}

}  // namespace
}  // namespace velmora
