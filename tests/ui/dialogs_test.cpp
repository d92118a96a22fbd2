/*
 * Opens the common dialogs through their controllers, taps their buttons by path and checks what
 * runs and what stays on screen. Callbacks made by Note add one letter each to _calls, so a single
 * string shows which ran, how often and in what order. Settle lets windows come to rest, while
 * StepSeconds is used where the moment matters.
 */
#include <string>
#include <vector>

#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "framework/events/game_events.h"
#include "support/interface_test.h"
#include "support/laid_out_lines.h"
#include "ui/audio/audio_engine.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/tips.h"
#include "ui/dialogs/transitions.h"
#include "ui/dialogs/waiting.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kOk = "Root/ButtonGroup/ButtonNew";
constexpr auto kCancel = "Root/ButtonGroup/ButtonReturn";
constexpr auto kClose = "Root/BgPopupBoand/ButtonClose";

class DialogsTest : public InterfaceTest {
 protected:
  static Ref<UIWindow> Showing(std::string_view path) { return Windows().GetOpenedWindowByPath(path); }
  static Ref<UIWindow> Notice() { return Showing(UINameConst::UINotice); }
  // The action holds a pointer to the fixture, so it must not run after the test. Letters build up
  // until _calls is cleared: "ox" means that the OK callback ran before the close callback.
  Action<> Note(char letter) {
    return [this, letter] { _calls += letter; };
  }

  std::string _calls;
};

// Marks the sound channel, so that the clicks heard after the mark can be counted.
int Mark() {
  return Audio::AudioManager::Instance().PlaySound(
      std::make_shared<AudioClip>("mark", 100, 1, std::vector<int16_t>(1)));
}

// Counts strictly between the two marks, which relies on each sound taking the next id. A sound
// that is no longer found adds nothing, so the second mark has to be set soon after the tap.
int ClicksBetween(int first, int last) {
  int clicks = 0;
  for (int id = first + 1; id < last; ++id) {
    const auto sound = Audio::AudioManager::Instance().GetSoundAudio(id);
    clicks += sound && sound->Clip()->Name().ends_with("sfx_button_m");
  }
  return clicks;
}

TEST_F(DialogsTest, EachButtonOfANoticeRunsItsCallbackAndThenTheCloseCallback) {
  for (const auto& [button, calls] : {std::pair{kOk, "ox"}, {kCancel, "cx"}, {kClose, "x"}}) {
    _calls.clear();
    CommonUtils::OpenCommonConfirmWindow(
        {.OKCallback = Note('o'), .HasCancelButton = true, .CancelCallback = Note('c'), .CloseCallback = Note('x')});
    Settle();
    Tap(Notice()->Child(button));
    // A second tap, while the notice is closing, must not be answered: after OK no "c" follows,
    // and Cancel does not give "cxcx".
    Tap(Notice()->Child(kCancel));
    Settle();
    EXPECT_EQ(_calls, calls);
    EXPECT_FALSE(Notice());
  }
}

TEST_F(DialogsTest, AnAnswerClicksAndClosingClicksAgain) {
  for (const auto& [button, clicks] : {std::pair{kOk, 2}, {kCancel, 2}, {kClose, 1}}) {
    CommonUtils::OpenCommonConfirmWindow({.HasCancelButton = true});
    Settle();
    const int mark = Mark();
    Tap(Notice()->Child(button));
    EXPECT_EQ(ClicksBetween(mark, Mark()), clicks) << button;
    Settle();
  }
}

TEST_F(DialogsTest, ANoticeOpenedFromACallbackOfTheLastOneWaitsForItsOwnAnswer) {
  const Action<> askAgain = [this] {
    CommonUtils::OpenCommonConfirmWindow({.DescString = "Sure?", .OKCallback = Note('2')});
  };
  // In the last two rows OK has no callback of its own, so the second notice comes from the close
  // callback. Both ways are tried with and without the closing animation, because the first notice
  // may still be closing when the second opens.
  const NoticeUIData firsts[] = {
      {.OKCallback = askAgain},
      {.OKCallback = askAgain, .NoTweenClose = true},
      {.CloseCallback = askAgain},
      {.NoTweenClose = true, .CloseCallback = askAgain},
  };
  for (const NoticeUIData& first : firsts) {
    _calls.clear();
    CommonUtils::OpenCommonConfirmWindow(first);
    Settle();
    Tap(Notice()->Child(kOk));
    StepSeconds(2);
    ASSERT_TRUE(Notice());
    EXPECT_EQ(Notice()->Child<Text>("Root/MiddleGroup/TextHint")->GetText(), "Sure?");
    Tap(Notice()->Child(kOk));
    Settle();
    EXPECT_EQ(_calls, "2");
    EXPECT_FALSE(Notice());
  }
}

// The back key presses a notice's close button; one without closes running none of its actions, unless it locks the
// key.
TEST_F(DialogsTest, TheBackKeyClosesANoticeUnlessItLocksTheKey) {
  struct Case {
    bool closeButton, locked;
    const char* calls;
    bool stays;
  };
  // Only the first row expects an "x": a notice closed by the key without a close button leaves
  // out even its CloseCallback.
  for (const Case& test : {Case{true, false, "x", false}, {false, false, "", false}, {false, true, "", true}}) {
    _calls.clear();
    CommonUtils::OpenCommonConfirmWindow({.OKCallback = Note('o'),
                                          .HasCancelButton = true,
                                          .CancelCallback = Note('c'),
                                          .HasCloseButton = test.closeButton,
                                          .IsLockSystemBack = test.locked,
                                          .CloseCallback = Note('x')});
    Settle();
    // True in all three rows, the locked one included: the key counts as handled even when nothing
    // closes.
    EXPECT_TRUE(Windows().Back());
    Settle();
    EXPECT_EQ(_calls, test.calls) << test.closeButton << test.locked;
    EXPECT_EQ(static_cast<bool>(Notice()), test.stays) << test.closeButton << test.locked;
    if (Notice()) Tap(Notice()->Child(kCancel));
    Settle();
  }
}

TEST_F(DialogsTest, AMessageBoxCanRefuseTheBackKeyAndItsCloseButtonCancels) {
  UIPopupMsgBoxController::Popup({.canBackClose = false, .onButtonOk = Note('o'), .onButtonCancel = Note('c')});
  Settle();
  // True means that the key was handled, not that the box closed: the tap below still finds it,
  // and "c" is recorded only once.
  EXPECT_TRUE(Windows().Back());
  Tap(Showing(UINameConst::UIMsgBox)->Child("GeneralPopupContent/BgPopupBoand/ButtonClose"));
  EXPECT_EQ(_calls, "c");
  EXPECT_FALSE(Showing(UINameConst::UIMsgBox));
}

TEST_F(DialogsTest, AWaitBlocksAtOnceAndOneBegunByItsTimeOutRunsItsFullTime) {
  const auto below = Windows().OpenWindow(UINameConst::UIPopupComingSoon);
  Settle();
  // The first wait ends after one second, its delay included, and its callback opens another of
  // one second. At 1.5 seconds the second must still be up; had it inherited the time already
  // spent, it would be gone. By 2.1 seconds both are over.
  WaitingManager::Instance().OpenWindow(1, /*delayTime=*/0.5f,
                                        [this] { WaitingManager::Instance().OpenWindow(1, 0, Note('t')); });
  Tap(below->Child("Root/WindowsGroup/Button"));
  // The picture is still hidden during the delay, yet the tap above has to be caught: the window
  // below is found open later on.
  EXPECT_FALSE(Showing(UINameConst::UIWaiting)->Child("Image")->ActiveSelf());
  StepSeconds(1.5);
  EXPECT_TRUE(below);
  ASSERT_TRUE(Showing(UINameConst::UIWaiting));
  StepSeconds(0.6);
  EXPECT_EQ(_calls, "t");
  EXPECT_FALSE(Showing(UINameConst::UIWaiting));
}

TEST_F(DialogsTest, ATipClosesOnATapThatStillReachesTheButtonBelow) {
  const auto below = Windows().OpenWindow(UINameConst::UIPopupComingSoon);
  Settle();
  const auto button = below->Child("Root/WindowsGroup/Button");
  const auto tip = CommonTipsController::ShowTip(button, nullptr, "Here");
  EXPECT_FALSE(CommonTipsController::ShowTip(button, nullptr, "Another"));
  Tap(button);
  Settle();
  EXPECT_FALSE(tip);
  EXPECT_FALSE(below);
}

TEST_F(DialogsTest, TheFlyOverlayCallsBackOnATapButNotWhenTheFlightEnds) {
  UICommonFlyController::Show(Note('a'));
  // Ends the first flight without a tap, so its callback must be dropped: an "a" in _calls would
  // show that it ran.
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::UIEvent::UI_COMMON_FLY_FINISH);
  UICommonFlyController::Show(Note('b'));
  EXPECT_FALSE(Windows().PopViewEmpty());
  TapAt({10, 10});
  EXPECT_EQ(_calls, "b");
  EXPECT_TRUE(Windows().PopViewEmpty());
}

TEST_F(DialogsTest, HintsAndFloatingTextsGoByThemselves) {
  CommonHintController::Open("&key.UI_button_claim");
  EXPECT_EQ(Showing(UINameConst::CommonHint)->Child<Text>("Root/BgImage/Text")->GetText(), "Claim");
  const auto texts = Windows().OpenSaffrelWindow(UIPublicTextFlyController::kPath, UIWindowType::Normal);
  for (int i = 0; i < 12; ++i) texts.As<UIPublicTextFlyController>()->OnPopup("UI_common_free");
  EXPECT_EQ(texts->GetAllInChildren<Text>().size(), 10);
  StepSeconds(5.1);
  EXPECT_TRUE(Windows().Windows().empty());
}

TEST_F(DialogsTest, TheCurtainStaysUntilItIsAskedToGo) {
  UITransitionController::Show(Note('s'));
  StepSeconds(3);
  UITransitionController::TryToClose(Note('c'));
  EXPECT_TRUE(Showing(UINameConst::UITransition));
  Settle();

  UITransitionController::Show({});
  // Asked to close with no frame since it was shown, the curtain must still run this callback,
  // once and after the two of the first curtain.
  UITransitionController::CurInstance->TryClose(Note('e'));
  StepSeconds(3);
  EXPECT_EQ(_calls, "sce");
  EXPECT_FALSE(Showing(UINameConst::UITransition));
}

TEST_F(DialogsTest, TheLoadingCurtainAppearsFullyBeforeItHides) {
  LoadingTransitionController::Show(
      {.loadingType = LoadingTransitionController::LoadingType::Dress}, [] { return 0.5f; }, Note('s'));
  // Hide follows Show with no frame between them, so it has to wait for the curtain: "s" comes
  // before "h". Meanwhile the progress of 0.5 is shown as 50.0.
  LoadingTransitionController::Hide(Note('h'));
  Step(3);
  EXPECT_EQ(Showing(UINameConst::LoadingTransition)->Child<Text>("Text")->GetText(), "50.0");
  StepSeconds(2);
  EXPECT_EQ(_calls, "sh");
  EXPECT_FALSE(Showing(UINameConst::LoadingTransition));
}

using CannotSave = InterfaceTest;

// The window names the folder on lines that end only at its slashes, each name shown as it is spelt: a name broke after
// a hyphen or at a space, and one that looked like a tag lost it.
TEST_F(CannotSave, NamesTheFolderOnLinesEndingAtItsSlashes) {
  const std::string_view folders[] = {
      "/home/players/saved-games/of-the-whole-family/on-this-very-computer/in-the-house/velmora-puzzles/saves",
      "/home/players/Saved Games (family)/on this very computer/of the whole house/Velmora Puzzles/saves",
      "/home/<b>players</b>/saved/games/<i>of the family</i>/on/this/very/computer/in/the/house/velmora/saves",
  };
  const auto window = Windows().OpenWindow<UIPopupCannotSaveController>(UINameConst::UIPopupCannotSave);
  ASSERT_TRUE(window);
  for (const std::string_view folder : folders) {
    SCOPED_TRACE(folder);
    window->Show(Preferences::SaveProblem::NoSpace, folder);
    Settle();
    const std::vector<std::string> lines = LaidOutLines(window->Child<Text>("Root/Folder")->Layout());
    // A folder laid out on one line would pass the loop below without a single break being
    // checked.
    ASSERT_GE(lines.size(), 2u) << "the folder should need several lines";
    std::string shown;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 < lines.size()) EXPECT_TRUE(lines[i].ends_with('/')) << lines[i];
      shown += lines[i];
    }
    // The joined lines must give back the folder exactly, so a character dropped, doubled or taken
    // for markup shows up here even if every break is at a slash.
    EXPECT_EQ(shown, folder);
  }
}

}  // namespace
}  // namespace velmora
