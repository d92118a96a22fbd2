/*
 * Checks the overlays a tester sees over the game, first their text rules alone and then on a
 * running game. The plain tests call static functions with fixed inputs, so they need no driver.
 * The fixture tests start the whole game as a tester's build, tap nodes by path and read the text
 * back from the screen, so a check passes once the overlay has redrawn itself; that is why waits
 * stand between a change and its check. State outside the nodes, such as preferences, the
 * clipboard and the tracked window type, is read directly beside what the screen shows.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "debug/cheat_options.h"
#include "debug/debug_tools.h"
#include "debug/error_capture.h"
#include "debug/info_overlays.h"
#include "debug/push_pack_log.h"
#include "debug/tester_journey.h"
#include "drive/node_search.h"
#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/input/input.h"
#include "engine/routines/routine.h"
#include "liveops/daily/challenge/tester_settings.h"
#include "sdk/ads/ad_logic_manager.h"
#include "shop/window/ui_buy_energy_controller.h"

namespace velmora {
namespace {

// A message led by the [E] mark is left out of the list, unless it tells of a null reference or a
// destroyed object. Unmarked messages are kept.
TEST(ErrorCapture, KeepsUnmarkedErrorsAndMarkedOnesOfAMissingObject) {
  const struct {
    const char* message;
    bool kept;
  } cases[] = {
      {"the sprite is missing", true},
      {"[E] a known complaint", false},
      {"[E] Object reference not set to an instance of an object", true},
      {"[E] MissingObject: Main/Panel was destroyed", true},
  };
  for (const auto& [message, kept] : cases) EXPECT_EQ(ErrorListener::Captures(message), kept) << message;
}

TEST(ErrorCapture, TheBadgeCountsUpToNinetyNine) {
  EXPECT_EQ(ErrorDisplay::BadgeText(1), "1");
  EXPECT_EQ(ErrorDisplay::BadgeText(99), "99");
  EXPECT_EQ(ErrorDisplay::BadgeText(100), "99+");
}

// The stamp is month, day, hour and minute without a year, so the year comes from comparing it
// with now. At 12:00 on 10 March, 0310/12:01 lies one minute ahead and is taken as last year's:
// 365 days less a minute, shown as 364 days 23 hours.
TEST(BuildAge, TellsHowOldTheBuildIsInTheColourOfItsAge) {
  const DateTime now(2026, 3, 10, 12, 0, 0);
  const struct {
    const char* stamp;
    const char* text;
    Color color;
  } cases[] = {
      {"0310/11:59", "1分0秒前的包", {0, 1, 0, 1}},
      {"0310/10:30", "1小时30分前的包", {1, 0.92156863f, 0.015686275f, 1}},
      {"0310/07:00", "5小时0分前的包", {1, 0.65f, 0, 1}},
      {"0308/09:00", "2天3小时前的包", {1, 0, 0, 1}},
      // A build from December seen in March was made last year, not later this year.
      {"1231/12:00", "69天0小时前的包", {1, 0, 0, 1}},
      {"0310/12:01", "364天23小时前的包", {1, 0, 0, 1}},
  };
  for (const auto& [stamp, text, color] : cases) {
    const auto age = BuildTimestamp::AgeOf(stamp, now);
    ASSERT_TRUE(age) << stamp;
    EXPECT_EQ(age->text, text) << stamp;
    // Red and green are enough to tell the four colours apart: 0 and 1, 1 and 0.92, 1 and 0.65, 1
    // and 0.
    EXPECT_EQ(age->color.r, color.r) << stamp;
    EXPECT_EQ(age->color.g, color.g) << stamp;
  }
  // A stamp that can't be read gives no age at all, not an age of zero.
  EXPECT_FALSE(BuildTimestamp::AgeOf("yesterday", now));
}

class Overlays : public TesterJourney {
 protected:
  // The lobby is entered here so that the test bodies begin with the overlays up. The plates'
  // fixture below leaves this to its test, which has settings to write first.
  Overlays() { game.EnterLobby(); }

  std::string Text(std::string_view path) { return game.TextOf(path); }
};

TEST_F(Overlays, AThrownErrorShowsOnTheBadgeInTheListInFullAndCopies) {
  // Errors of the start, such as a failed request, are not this test's.
  game.Tap("ErrorBadge");
  // Cleaning empties the list and takes the badge away, so the count of 1 further down belongs to
  // the thrown error alone.
  game.Tap("ErrorPanel/Frame/ButtonClean");
  game.Wait(0.5);
  EXPECT_FALSE(game.CanTap("ErrorBadge"));

  DebugTools::Overlay()->Add<Component>();
  // The throw has to come from inside the frame loop, which catches it and reports it; thrown
  // here, it would end the test instead.
  CallNextFrame([] { throw std::runtime_error("the chest has no lid"); });
  game.Wait(0.5);
  EXPECT_TRUE(TookEngineError("the chest has no lid"));
  EXPECT_EQ(Text("ErrorBadge/Count/Text"), "1");
  game.Tap("ErrorBadge");
  game.Tap("ErrorPanel/Frame/ErrorList/Viewport/Content/ErrorItem");
  const std::string detail = Text("DetailPanel/Frame/Detail/Viewport/Content/FullMessage");
  EXPECT_NE(detail.find("the chest has no lid"), std::string::npos);
  game.Tap("DetailPanel/Frame/ButtonCopy");
  EXPECT_EQ(Input::TextHost().Clipboard(), detail);
  EXPECT_TRUE(game.Sees("DetailPanel/Frame/CopyTip"));
  game.Wait(2);
  EXPECT_FALSE(game.Sees("DetailPanel/Frame/CopyTip"));

  // The number makes each message a different text. A hundred of them pass 99 by themselves, so
  // the badge must turn to 99+.
  for (int error = 0; error < 100; ++error) Log::Error("a tile of no kind {}", error);
  game.Step(2);
  EXPECT_EQ(Text("ErrorBadge/Count/Text"), "99+");
}

TEST_F(Overlays, TheRateTheBuildsAgeAndTheNetworkLinesKeepUp) {
  game.Wait(6);
  // With a start position of 0, rfind can match only at the very beginning, so this is a test for
  // a prefix.
  EXPECT_EQ(Text("Fps/FpsText").rfind("fps:", 0), 0u);
  EXPECT_EQ(Text("Fps/PackOldTime"), "构建于:" + BuildTimestamp::Read().value_or("?"));
  EXPECT_NE(Text("Fps/TimeSpanText").find("前的包"), std::string::npos);

  const std::string lines = Text("Network/NetworkText");
  // The position carries over from one label to the next, so the labels must stand in this order,
  // not just be present.
  size_t at = 0;
  for (const char* label :
       {"PLAYERID: ", "NETWORK: True", "LOGIN: ", "LOCAL_VER: ", "REMOTE_ACK: ", "REMOTE_LOCAL: ", "已拥有商品: ",
        "奖励视频: ", "插屏广告情况: ", "广告位曝光次数: ", "versionName: ", "versionCode: ", "group: "}) {
    at = lines.find(label, at);
    ASSERT_NE(at, std::string::npos) << label;
  }
  EXPECT_NE(lines.find("LOGIN: LOGIN\n"), std::string::npos);
  // The line break pins the whole value: 0 passes, while 05 or 0.5 would not.
  EXPECT_NE(lines.find("广告位曝光次数: 0\n"), std::string::npos);
  AdLogicManager::Instance().ValidShouleTotalCnt = 4;
  // The network text is rewritten at intervals, so the new count needs this second or so to reach
  // the screen.
  game.Wait(1.1);
  EXPECT_NE(Text("Network/NetworkText").find("广告位曝光次数: 4\n"), std::string::npos);
}

TEST_F(Overlays, TheFpsButtonSwitchesTheIdLinesAndRemembersThem) {
  EXPECT_FALSE(game.Sees("Fps/DebugInfoRoot/AndroidIDText"));
  game.Tap("Fps/FpsButton");
  EXPECT_TRUE(game.Sees("Fps/DebugInfoRoot/AndroidIDText"));
  // The preference holds 1 while the id lines show and 0 while they are hidden.
  EXPECT_EQ(Preferences::GetInt(FpsButtonController::CloseFPSSaveKey), 1);
  game.Tap("Fps/FpsButton");
  EXPECT_FALSE(game.Sees("Fps/DebugInfoRoot/AndroidIDText"));
  EXPECT_EQ(Preferences::GetInt(FpsButtonController::CloseFPSSaveKey), 0);
}

TEST_F(Overlays, TheDisplaysHideAndShowAgainFromThePanel) {
  panel.Open(CheatOptions::categoryUI);
  panel.Press("CloseDebugDisplay");
  EXPECT_FALSE(game.Sees("Overlays/Fps/FpsText"));
  EXPECT_FALSE(game.Sees("Overlays/Network/NetworkText"));
  panel.Press("CloseDebugDisplay");
  EXPECT_TRUE(game.Sees("Overlays/Fps/FpsText"));
  EXPECT_TRUE(game.Sees("Overlays/Network/NetworkText"));
}

TEST_F(Overlays, TheEnergyWindowStartsThePushPackLog) {
  EXPECT_EQ(SmartAILogInfo::Instance()->Tracked(), SmartAIType::None);
  UIBuyEnergyController::Open({});
  game.Wait(1);
  EXPECT_EQ(SmartAILogInfo::Instance()->Tracked(), SmartAIType::WhenEnergy);
  EXPECT_EQ(Text("PushPackLog/Text").rfind("检测到体力礼包", 0), 0u);
  game.Tap("PushPackLog/ButtonClose");
  // Closing the log also ends the tracking, which brings the state back to the None it began with.
  EXPECT_EQ(SmartAILogInfo::Instance()->Tracked(), SmartAIType::None);
}

// The stats plates over the windows that only a tester's build opens.
class PlatesOverTesterWindows : public TesterJourney {
 protected:
  // The plates drawn over the node.
  std::vector<std::string> PlatesOver(std::string_view path) {
    const Rect area = NodeSearch::ScreenArea(*game.WaitFor(path));
    std::vector<std::string> over;
    for (const char* plate : {"Overlays/Fps", "Overlays/Network"}) {
      for (const Ref<Node>& node : NodeSearch::Matching(plate)) {
        // Any overlap of the screen rectangles counts. A path may match several nodes, so a plate
        // can be listed more than once; an empty list means the node is clear.
        if (NodeSearch::ScreenArea(*node).Overlaps(area)) over.emplace_back(plate);
      }
    }
    return over;
  }
  // Once the window has closed.
  void WaitForThePlates() {
    game.WaitUntil("the plates",
                   [this] { return game.Sees("Overlays/Fps/FpsText") && game.Sees("Overlays/Network/NetworkText"); });
  }
};

TEST_F(PlatesOverTesterWindows, LeaveTheTopsOfTheScrewDebugWindowAndOfTheCalendarClear) {
  // The file must be written before Reload reads it, and both come before the lobby, where the
  // calendar's button is looked for.
  Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
  TesterSettings::Reload();
  game.EnterLobby();
  // Proves first that the plates do cover something in the lobby; without it, the empty lists
  // below could come from plates that never showed.
  ASSERT_FALSE(PlatesOver("ButtonCalender").empty()) << "the plates stand over the side bar's entries";

  game.Tap("ButtonCalender");
  for (const char* top : {"WindowsGroup/TopGroup/Ribbon", "WindowsGroup/TopGroup/JigsawPoint"})
    EXPECT_EQ(PlatesOver(top), std::vector<std::string>{}) << top;
  game.Tap("UIDailyChallengeMain/ButtonClose");
  game.WaitForGone("UIDailyChallengeMain/ButtonClose");
  WaitForThePlates();

  // The home takes taps on its tabs once the calendar has gone.
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/ScrewDebugButton"));
  for (const char* top : {"DebugUi/Title", "DebugUi/GameObject", "DebugUi/MidImage1"})
    EXPECT_EQ(PlatesOver(top), std::vector<std::string>{}) << top;
  game.Tap("DebugUi/Title/close");
  game.WaitForGone("DebugUi/Title/close");
  WaitForThePlates();
}

}  // namespace
}  // namespace velmora
