#include <fmt/ranges.h>

#include "account/consent/privacy.h"
#include "assets/resources_manager.h"
#include "drive/driver.h"
#include "engine/canvas/button.h"
#include "engine/core/frame_notes.h"
#include "engine/core/strings.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "platform/device.h"
#include "support/drawing_notes.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/bubble_label_info.h"
#include "ui/windows/close_with_touch.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// Asset paths ignore case and class names do not, so each spelling is another window on the same layout.
constexpr auto kA = "Home/uipopupcomingsoon";
constexpr auto kB = "Home/UIPOPUPCOMINGSOON";
constexpr auto kC = "Home/UiPopupComingSoon";
constexpr auto kClassless = "Home/uIPopupComingSoon";
constexpr auto kButton = "Root/WindowsGroup/Button";

std::vector<std::string> history;

class Probe : public UIWindowController {
 public:
  // For the windows made from now on.
  static inline bool quiet = false;
  int clicks = 0;
  Action<> onClose;

 protected:
  void PrivateAwake() override {
    OnClick(kButton, [this] { ++clicks; }, /*playAudio=*/!quiet);
  }
  void OnCloseWindow(bool) override {
    history.push_back("close " + WindowName());
    onClose();
  }
  void OnReloadWindow() override { history.push_back("reload " + WindowName()); }
};

class WindowsTest : public InterfaceTest {
 protected:
  WindowsTest() {
    history.clear();
    for (const std::string path : {kA, kB, kC})
      RegisterComponent<Probe>(path.substr(path.find('/') + 1) + "Controller");
    Windows().AddWindowMeta(kA);
    Windows().AddWindowMeta(kB, UIWindowLayer::Normal, UIWindowType::PopupTip);
    Windows().AddWindowMeta(kC, UIWindowLayer::Notice);
  }

  static Ref<Probe> Open(std::string_view path) {
    const auto window = Windows().OpenWindow<Probe>(path);
    Settle();
    return window;
  }
};

TEST_F(WindowsTest, APreloadedWindowFindsItsAtlasesReadWhenItIsMade) {
  constexpr auto kVictory = "UIGame/UIGameVictory";
  const auto economyLoaded = [] {
    return std::ranges::any_of(ResourcesManager::Instance().GetAllCachedAtlasName(),
                               [](const std::string& path) { return Strings::Contains(path, "economy"); });
  };
  ASSERT_FALSE(economyLoaded());
  // It answers whether they are in hand and on the renderer: not in the frame that asks for them.
  EXPECT_FALSE(Windows().PreloadWindow(kVictory));
  int frames = 0;
  for (; frames < 30 && !Windows().PreloadWindow(kVictory); ++frames) Step(1);
  EXPECT_LT(frames, 30);
  EXPECT_TRUE(economyLoaded());

  FrameNotes::Listen(true);
  UIRoot::LoadPrefab(kVictory)->Instantiate()->Destroy();
  std::string notes = fmt::format("{}", fmt::join(FrameNotes::Take(), "; "));
  FrameNotes::Listen(false);
  EXPECT_TRUE(Strings::Contains(notes, "UIGameVictory made")) << notes;
  EXPECT_FALSE(Strings::Contains(notes, "spriteatlas/economy")) << notes;
}

// The notes of drawing what the cameras and the overlay see now, in one line.
std::string NotesOfDrawing() { return fmt::format("{}", fmt::join(DrawingNotes(), "; ")); }

TEST_F(WindowsTest, APreparedWindowIsNotMadeAndItsFirstFrameFindsItsLettersDrawn) {
  FrameNotes::Listen(true);
  Windows().PrepareWindow(kA);
  Step(1);
  const std::string prepared = fmt::format("{}", fmt::join(FrameNotes::Take(), "; "));
  EXPECT_TRUE(Strings::Contains(prepared, "glyphs drawn")) << prepared;
  EXPECT_FALSE(Windows().GetUIWindow<Probe>());
  EXPECT_FALSE(UIRoot::Instance().mRoot->FindDescendant("StandIn"));

  // Springing in, it starts smaller than it rests, at other sizes of letters.
  const Ref<Probe> window = Windows().OpenWindow<Probe>(kA);
  Step(1);
  const std::string opened = NotesOfDrawing();
  FrameNotes::Listen(false);
  EXPECT_TRUE(window->OwnNode().ActiveInHierarchy());
  EXPECT_FALSE(Strings::Contains(opened, "glyphs drawn")) << opened;
}

// Once atlases have been let go, a window prepared before is prepared again: its first frame would read them otherwise.
TEST_F(WindowsTest, AWindowIsPreparedAgainOnceAtlasesHaveBeenLetGo) {
  FrameNotes::Listen(true);
  const auto prepare = [] {
    FrameNotes::Take();
    Windows().PrepareWindow(kA);
    Step(1);
    return fmt::format("{}", fmt::join(FrameNotes::Take(), "; "));
  };
  const std::string first = prepare();
  EXPECT_TRUE(Strings::Contains(first, "prepared")) << first;
  const std::string second = prepare();
  EXPECT_FALSE(Strings::Contains(second, "prepared")) << second;

  const int letGo = ResourcesManager::Instance().AtlasesLetGo();
  ResourcesManager::Instance().SetUnshownAtlasBudget(0);
  StepSeconds(125);
  ResourcesManager::Instance().UnLoadAllCache();
  EXPECT_GT(ResourcesManager::Instance().AtlasesLetGo(), letGo);
  const std::string again = prepare();
  FrameNotes::Listen(false);
  EXPECT_TRUE(Strings::Contains(again, "prepared")) << again;
}

TEST_F(WindowsTest, TheHighestLayerAndThenTheLatestWindowTakesTheTap) {
  const auto notice = Open(kC);
  const auto first = Open(kA);
  const auto second = Open(kB);
  EXPECT_EQ(Open(kA), first);
  EXPECT_EQ(second->canvas->SortingOrder(), 5);
  EXPECT_EQ(first->canvas->SortingOrder(), 15);
  EXPECT_EQ(notice->canvas->SortingOrder(), 25);

  Tap(second->Child(kButton));
  EXPECT_EQ(notice->clicks, 1);
  Windows().CloseWindow(kC);
  Step();
  Tap(second->Child(kButton));
  EXPECT_EQ(first->clicks, 1);
  EXPECT_EQ(second->clicks, 0);
}

TEST_F(WindowsTest, AButtonBoundToKeepQuietDoesNotClick) {
  for (const bool quiet : {false, true}) {
    Probe::quiet = quiet;
    const auto window = Open(quiet ? kB : kA);
    bool heard = false;
    Button::SetClickSoundHook([&] { heard = true; });
    Tap(window->Child(kButton));
    EXPECT_EQ(window->clicks, 1);
    EXPECT_EQ(heard, !quiet) << quiet;
  }
  Probe::quiet = false;
  Button::SetClickSoundHook(&PlayButtonSoundIfQuiet);
}

TEST_F(WindowsTest, ADoubleTapFiresOnce) {
  const auto window = Open(kA);
  Tap(window->Child(kButton));
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 1);
  StepSeconds(1.1);
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 2);
}

TEST_F(WindowsTest, EachOfTheRootsSwitchesKeepsTapsAway) {
  const auto window = Open(kA);
  UIRoot& root = UIRoot::Instance();
  const Action<bool> switches[] = {
      [&](bool on) { root.EnableTouch(on); },
      [&](bool on) { root.SetEnableEventSystem(on); },
      [&](bool on) { on ? root.RemoveTouchBlock() : root.AddTouchBlock(); },
  };
  for (const auto& allowTouches : switches) {
    allowTouches(false);
    Tap(window->Child(kButton));
    allowTouches(true);
  }
  EXPECT_EQ(window->clicks, 0);
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 1);
}

TEST_F(WindowsTest, AClosingWindowTakesNoTapsAndWorksAgainEvenIfHiddenMidway) {
  const auto window = Open(kA);
  window->CloseWithAnimator({}, /*destroy=*/false);
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 0);

  Windows().CloseWindow(kA, /*destroy=*/false);
  EXPECT_FALSE(Windows().GetOpenedWindowByPath(kA));
  EXPECT_EQ(Open(kA), window);
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 1);

  bool closed = false;
  window->CloseWithAnimator([&] { closed = true; });
  Settle();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window);
}

// A window takes no tap until it has appeared, nor lets one through to the window below it, and a press that began
// while it appeared clicks nothing when it lifts. So the popup that the close of another opens does not take the taps
// that were meant for what lay there before.
TEST_F(WindowsTest, AnAppearingWindowTakesNoTapNorLetsOneThrough) {
  const auto below = Open(kA);
  const auto first = Open(kC);
  first->onClose = [] { Windows().OpenWindow(kB); };
  Tap(first->Child(kButton));
  EXPECT_EQ(first->clicks, 1);
  Windows().CloseWindow(kC);
  const auto next = Windows().GetOpenedWindowByPath<Probe>(kB);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->IsAppearing());
  Tap(next->Child(kButton));
  Input::InjectPointerDown(ScreenRectOf(*next->Child(kButton)).Center());
  Settle();
  EXPECT_FALSE(next->IsAppearing());
  Input::InjectPointerUp(ScreenRectOf(*next->Child(kButton)).Center());
  Step(2);
  EXPECT_EQ(next->clicks, 0);
  EXPECT_EQ(below->clicks, 0);

  Tap(next->Child(kButton));
  EXPECT_EQ(next->clicks, 1);
  EXPECT_EQ(below->clicks, 0);
}

// A window hidden and shown again behind the manager's back while it appears, which stops what lifts its hold, still
// takes taps a moment later: no window takes the game's input for good.
TEST_F(WindowsTest, AnAppearingWindowCutShortTakesTapsAgainByItself) {
  const auto window = Windows().OpenWindow<Probe>(kA);
  Step();
  window->OwnNode().SetActive(false);
  Step();
  window->OwnNode().SetActive(true);
  StepSeconds(1.6);
  EXPECT_FALSE(window->IsAppearing());
  Tap(window->Child(kButton));
  EXPECT_EQ(window->clicks, 1);
}

TEST_F(WindowsTest, AFailedOpenLeavesNothingBehind) {
  Windows().AddWindowMeta(kClassless, UIWindowLayer::Normal, UIWindowType::PopupTip);
  Windows().AddWindowMeta("Home/Nowhere", UIWindowLayer::Normal, UIWindowType::PopupTip);
  const int children = UIRoot::Instance().mRoot->ChildCount();
  const std::pair<const char*, const char*> cases[] = {
      {kClassless, "Cant find UIWindow: uIPopupComingSoonController"},
      {"Home/Nowhere", "cannot find window resource"},
      {"Home/Unknown", "no windows info inited"},
  };
  for (const auto& [path, error] : cases) {
    EXPECT_FALSE(Windows().OpenWindow(path, /*isPop=*/true, {}));
    EXPECT_TRUE(TookEngineError(error));
    EXPECT_FALSE(Windows().HavePopUpWindow()) << path;
    EXPECT_TRUE(Windows().PopViewEmpty()) << path;
    EXPECT_EQ(UIRoot::Instance().mRoot->ChildCount(), children) << path;
  }
}

TEST_F(WindowsTest, APopupCountsUntilItIsDestroyedButAPopViewOnlyWhileItShows) {
  Windows().OpenWindow(kB, /*isPop=*/true, {});
  EXPECT_FALSE(Windows().PopViewEmpty());
  Windows().CloseWindow(kB, /*destroy=*/false);
  EXPECT_TRUE(Windows().PopViewEmpty());
  EXPECT_TRUE(Windows().HavePopUpWindow());
  Windows().CloseWindow(kB, /*destroy=*/true);
  EXPECT_FALSE(Windows().HavePopUpWindow());
}

TEST_F(WindowsTest, ReopeningAStackedWindowUnwindsTheStackToIt) {
  for (const auto* path : {kA, kB, kC, kA}) Windows().OpenSaffrelWindow(path, UIWindowType::Normal);
  EXPECT_EQ(history, (std::vector{"close " + std::string(kC), "reload " + std::string(kB), "close " + std::string(kB),
                                  "reload " + std::string(kA)}));
  EXPECT_EQ(Windows().Windows().size(), 1);
}

TEST_F(WindowsTest, AWindowOpenedByACloseHookDuringAClearCanStillBeClosed) {
  Open(kA)->onClose = [] { Windows().OpenWindow(kB); };
  Windows().ClearAllWindows();
  Step();
  EXPECT_FALSE(Windows().GetOpenedWindowByPath(kA));
  EXPECT_TRUE(Windows().CloseWindow(kB));
}

TEST_F(WindowsTest, TouchWindowsCloseOnAMissOrPassThePressOn) {
  struct Outside : CloseWithTouchOutside {
    void PrivateAwake() override {}
    Ref<RectTransform> GetTouchCheckRect() override { return Child<RectTransform>("Root"); }
  };
  struct Passing : CloseWithTouch {
    void PrivateAwake() override { IsPassEvent = true; }
  };
  RegisterComponent<Outside>("UIPopupCOMINGSOONController");
  RegisterComponent<Passing>("UIPopupcomingsoonController");
  const auto outside = Windows().OpenSaffrelWindow("Home/UIPopupCOMINGSOON", UIWindowType::Normal);
  Settle();
  TapAt(Screen::Size() / 2.0f);
  ASSERT_TRUE(outside);

  const auto passing = Windows().OpenSaffrelWindow("Home/UIPopupcomingsoon", UIWindowType::Normal);
  Settle();
  TapAt({10, 10});
  EXPECT_FALSE(passing);
  EXPECT_FALSE(outside);
}

// A window that the next touch closes, such as a tip, closes on the back key too, and the key goes no further.
TEST_F(WindowsTest, TheBackKeyClosesAWindowThatATouchWouldAndStopsThere) {
  struct Passing : CloseWithTouchPass {
    void PrivateAwake() override {}
  };
  RegisterComponent<Passing>("UIPopupComingSOONController");
  const auto below = Open(kA);
  const auto passing = Windows().OpenSaffrelWindow("Home/UIPopupComingSOON", UIWindowType::Normal);
  Settle();
  ASSERT_TRUE(passing);
  EXPECT_TRUE(Windows().Back());
  Settle();
  EXPECT_FALSE(passing);
  EXPECT_TRUE(Windows().GetOpenedWindowByPath(kA));
  EXPECT_EQ(below->clicks, 0);
}

struct Home : HomeScenePort {
  bool IsInHome() override { return inHome; }
  bool inHome = true;
};

TEST_F(WindowsTest, TheHomeQueueAsksInTheOrderOfItsTable) {
  struct Order : PopupOrderPort {
    std::vector<PopWindowItem> Rows() override { return {{"UISkipAds", 2}, {"uipopupmail", 1}}; }
  };
  const KeptPort keptScene(homeScene);
  homeScene.Emplace<Home>();
  const KeptPort keptOrder(popupOrder);
  popupOrder.Emplace<Order>();
  const KeptSlots keptPopups(HomePopupSlots());
  for (const std::string& slot : HomePopupSlots().Names()) {
    HomePopupSlots().Fill(slot, {[slot] { return history.emplace_back(slot).empty(); }});
  }
  Windows().InitPopUIWindow();
  StartGlobalRoutine(Windows().ReadPopUIWindows());
  Settle();
  history.resize(3);
  EXPECT_EQ(history, (std::vector<std::string>{UINameConst::UIPopupMail, SMUINameConst::UISKIPADS,
                                               SMUINameConst::UIPopupDailySign}));
}

TEST_F(WindowsTest, TheHomeQueueShowsOnePopupAtATimeAndStopsOnLeaving) {
  const KeptPort keptScene(homeScene);
  Home& home = homeScene.Emplace<Home>();
  const auto homeWindow = Open(kA);
  for (const auto* path : {kB, kC, UINameConst::UIMsgBox})
    Windows().HomePopups().AddPopUIWindow(path, {[] { return true; }});
  const RoutineHandle walk = StartGlobalRoutine(Windows().ReadPopUIWindows());

  for (const auto* path : {kB, kC}) {
    Settle();
    EXPECT_EQ(Windows().Windows(), (std::vector<Ref<UIWindow>>{homeWindow, Windows().GetOpenedWindowByPath(path)}));
    Windows().CloseWindow(path);
  }
  home.inHome = false;
  Settle();
  EXPECT_EQ(Windows().Windows().size(), 1);
  EXPECT_FALSE(walk);
}

// The screw home shows every popup whose time has come on one arrival, however many, each after the one before it has
// closed; a popup whose time has not come is passed over.
TEST_F(WindowsTest, TheHomeQueueShowsEveryPopupWhoseTimeHasCome) {
  const KeptPort keptScene(homeScene);
  homeScene.Emplace<Home>();
  Open(kA);
  const std::vector<std::string> due = {"Home/uiPopupcomingsoon", "Home/uipopupComingSoon", "Home/UIpopupcomingsoon",
                                        "Home/UIPopupcomingSoon", "Home/uiPopupComingSOON", "Home/UIPOPUPcomingsoon",
                                        "Home/uiPOPUPCOMINGSOON"};
  int asked = 0;
  Windows().HomePopups().AddPopUIWindow("Home/uIPOPUPComingSoon", {[&asked] { return ++asked < 0; }});
  for (const std::string& path : due) {
    RegisterComponent<Probe>(path.substr(path.find('/') + 1) + "Controller");
    Windows().AddWindowMeta(path);
    Windows().HomePopups().AddPopUIWindow(path, {[path] { return Windows().OpenWindow(path) != nullptr; }});
  }
  StartGlobalRoutine(Windows().ReadPopUIWindows());

  std::vector<std::string> shown;
  for (size_t popup = 0; popup <= due.size(); ++popup) {
    Settle();
    const std::vector<Ref<UIWindow>> open = Windows().Windows();
    if (open.size() < 2) break;
    ASSERT_EQ(open.size(), 2u) << "one at a time";
    shown.push_back(open[1]->WindowName());
    Windows().CloseWindow(shown.back());
  }
  EXPECT_EQ(shown, due);
  EXPECT_EQ(asked, 1);
}

// A tablet shrinks popups, and so does a screen lying on its side, whose canvas is as short for its width: at 1280 x
// 720 they stood a quarter larger than at 1280 x 800, and the tallest reached the top of the screen.
struct PopupShape {
  int width, height;
  float popupScale;
};

void PrintTo(const PopupShape& shape, std::ostream* out) { *out << shape.width << " x " << shape.height; }

class PopupScale : public WindowsTest, public testing::WithParamInterface<PopupShape> {};

TEST_P(PopupScale, IsATabletsWhereverTheTabletsLayoutsAre) {
  Screen::SetSize(GetParam().width, GetParam().height);
  EXPECT_FLOAT_EQ(Windows().OpenWindow(UINameConst::UIPopupComingSoon)->OwnNode().LocalScale().x,
                  GetParam().popupScale);
  EXPECT_FLOAT_EQ(Windows().OpenWindow(UINameConst::UIWaiting)->OwnNode().LocalScale().x, 1);
  // The terms, which shrink themselves.
  EXPECT_FLOAT_EQ(
      Windows().OpenSaffrelWindow(PrivacyPolicyController::kPath, UIWindowType::PopupTip)->OwnNode().LocalScale().x,
      GetParam().popupScale);
  Screen::Reset();
}

INSTANTIATE_TEST_SUITE_P(Shapes, PopupScale,
                         testing::Values(PopupShape{1536, 2048, 0.8f}, PopupShape{1280, 800, 0.8f},
                                         PopupShape{1280, 720, 0.8f}, PopupShape{768, 1366, 1}),
                         [](const auto& shape) { return fmt::format("{}x{}", shape.param.width, shape.param.height); });

// A popup made for a phone's height shrinks to a window resized shorter than it, and grows back to its own size once
// the window has room again; one closed and reopened after a resize fits the screen it reopens on.
TEST(WindowsOnAResizedScreen, APopupShrinksToAShortScreenAndGrowsBack) {
  Driver game({.offline = true});
  game.EnterLobby();
  constexpr auto kPanel = "UIBuyEnergy/Root/UIBg";
  const auto open = [&] {
    const Ref<UIWindow> window = UIManager::Instance().OpenWindow(UINameConst::UIBuyEnergy);
    game.Wait(0.6);
    return window;
  };
  const auto expectWhole = [&](const char* when) {
    const Rect panel = ScreenRectOf(*game.Find(kPanel));
    EXPECT_GE(panel.y, 0) << when;
    EXPECT_LE(panel.YMax(), Screen::Size().y) << when;
  };
  const Ref<UIWindow> window = open();
  ASSERT_TRUE(window);
  const float tall = ScreenRectOf(*game.Find(kPanel)).height;
  Screen::SetSize(1280, 720);
  game.Wait(0.5);
  expectWhole("resized while open");
  EXPECT_LT(window->OwnNode().LocalScale().x, 1);
  const float shrunk = window->OwnNode().LocalScale().x;
  Screen::SetSize(768, 1366);
  game.Wait(0.5);
  EXPECT_FLOAT_EQ(window->OwnNode().LocalScale().x, 1) << "grown back";
  EXPECT_NEAR(ScreenRectOf(*game.Find(kPanel)).height, tall, 1);

  UIManager::Instance().CloseWindow(UINameConst::UIBuyEnergy, false);
  game.Wait(0.5);
  Screen::SetSize(1280, 720);
  game.Wait(0.5);
  ASSERT_EQ(open(), window) << "the same window, from the cache";
  expectWhole("reopened");
  EXPECT_FLOAT_EQ(window->OwnNode().LocalScale().x, shrunk);
}

// A drive on a tablet sets the screen's size for its start of the game; the interface of what runs after it is the
// phone's again, as in a new process.
TEST(WindowsAfterADrive, TheNextInterfaceIsNotTheTabletsOfADriveThatHasEnded) {
  Screen::Reset();
  const Vec2 fresh = Screen::Size();
  {
    const Driver tablet({.width = 1536, .height = 2048, .offline = true});
  }
  EXPECT_EQ(Screen::Size().x, fresh.x);
  EXPECT_EQ(Screen::Size().y, fresh.y);
}

// A drive offline takes the device off the network for its start of the game; what runs after it is online again, as
// in a new process.
TEST(WindowsAfterADrive, WhatRunsAfterAnOfflineDriveIsOnline) {
  {
    const Driver offline({.offline = true});
    ASSERT_FALSE(thisDevice->IsOnline());
  }
  EXPECT_TRUE(thisDevice->IsOnline());
}

TEST_F(WindowsTest, FitsAnElementInsideTheRootAndPlacesALabelAwayFromItsCorner) {
  Step();
  UIRoot& root = UIRoot::Instance();
  const auto element = Node::Create("Element", root.mRoot)->GetRect();
  element->SetAnchoredPosition({100, 100});
  EXPECT_FALSE(root.FitUIPos(element, nullptr));
  element->SetAnchoredPosition({-1000, 1000});
  EXPECT_TRUE(root.FitUIPos(element, /*top=*/33, 0, /*left=*/34, 0));
  EXPECT_LT(Distance(element->AnchoredPosition(), Vec2(-300, 600)), 0.1f);

  element->SetAnchoredPosition({384 - 300, -683 + 400});
  const BubbleLabelInfo label(*element, *root.mRoot->GetRect());
  EXPECT_EQ(label.Area, BubbleArea::RightBottom);
  EXPECT_LT(Distance(label.LabelPos, Vec3(-120, 160, 0)), 0.1f);
  EXPECT_NEAR(label.Angle, 216.87, 0.1);
  EXPECT_EQ(label.Angle45, 135);
}

}  // namespace
}  // namespace velmora
