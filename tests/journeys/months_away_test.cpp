#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/tm_lobby.h"
#include "engine/core/files.h"
#include "journeys/week_steps.h"
#include "server/database.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

// A player of the first week's later days, who left the 3D lobby without ever claiming the welcome mail, comes back
// sixteen months later, straight to that lobby: what greets them comes one window at a time, each once, in the order
// of the lobby's checks after its arrival.
namespace velmora {
namespace {

constexpr auto kLaterDays = "FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays";
constexpr double kSixteenMonths = 487 * 24 * 3600.0;
constexpr auto kLobby = "UIRcMain/UIMain";
constexpr auto kPassOffer = "RcBattlePass/Prefabs/UIBattlePassBuy";

// The windows that show, by name, of the home's manager and of the mode's.
std::set<std::string> ShownWindows() {
  std::set<std::string> shown;
  if (UIManager::HasInstance()) {
    for (const auto& window : UIManager::Instance().Windows())
      if (window && window->OwnNode().ActiveInHierarchy()) shown.insert(window->WindowName());
  }
  if (UIManagerForRcOnly::HasInstance()) {
    for (const auto& window : UIManagerForRcOnly::Instance().WindowStack())
      if (window && window->IsWindowOpened()) shown.insert(window->WindowName());
  }
  return shown;
}

// The windows that come over the lobby once it shows, in the order that they come, each with those that still showed
// as it came. The flight of what a reward pays is no window of its own to the player.
struct Greetings {
  using Coming = std::pair<std::string, std::vector<std::string>>;
  std::vector<Coming> came;

  void See() {
    std::set<std::string> shown = ShownWindows();
    shown.erase(UINameConst::UICommonFly);
    if (!_under) {
      if (shown.contains(kLobby)) _under = shown;
      return;
    }
    std::set<std::string> over;
    std::ranges::set_difference(shown, *_under, std::inserter(over, over.end()));
    for (const std::string& window : over) {
      if (_before.contains(window)) continue;
      std::vector<std::string> others;
      std::ranges::set_difference(_before, std::set{window}, std::back_inserter(others));
      came.emplace_back(window, others);
    }
    _before = over;
  }

 private:
  std::optional<std::set<std::string>> _under;
  std::set<std::string> _before;
};

class MonthsAway : public WeekSteps {};

TEST_P(MonthsAway, TheGreetingsOfThe3DLobbyComeOneAtATimeEachOnceInTheOrderOfItsChecks) {
  ASSERT_TRUE(GoOnFrom(kLaterDays)) << "this goes on from " << kLaterDays << ", which ctest runs first";
  if (!Start("to the 3d lobby", [&] {
        Game().Launch();
        PassPopups(Game());
        GoToThe3DLobby();
      }))
    return;
  // The welcome mail was never claimed: the server lists it again.
  server::Database(Files::DataFolder() / "server" / "server.db").Run("DELETE FROM claimed_mail");
  // The months go by on the server and the phone, with the game closed.
  if (!Start("away", [&] { Game().Skip(kSixteenMonths); })) return;

  Start("last", [&] {
    Greetings greetings;
    Game().AfterEachFrame([&] { greetings.See(); });
    Game().Launch();
    // The mail is claimed, and its rewards taken; the offers are closed.
    size_t shot = 0;
    const auto answer = [&] {
      if (greetings.came.size() > shot) Shot(fmt::format("greeting-{}", ++shot));
      for (const char* tap : {"UIPopupMail/ReplayButton", "CommonGetReward/Button"}) {
        if (!Game().CanTap(tap)) continue;
        Game().Tap(tap);
        return true;
      }
      return false;
    };
    TMatchLobby::WaitForTheLobby(Game(), answer);
    // The lobby's own popup tasks take their turn after the checks.
    for (int second = 0; second < 10; ++second) {
      Game().Wait(1);
      if (!answer()) CloseWindowsBut(Game());
    }
    Game().AfterEachFrame({});

    // The mail, and over it as it goes what its claim pays; the weekly challenge is not open yet at this level; then,
    // once the rewards are taken, the golden pass.
    const std::vector<Greetings::Coming> expected{
        {UINameConst::UIPopupMail, {}}, {UINameConst::UIReward, {UINameConst::UIPopupMail}}, {kPassOffer, {}}};
    EXPECT_EQ(greetings.came, expected);
  });
}

INSTANTIATE_TEST_SUITE_P(, MonthsAway, testing::Values(Network{"WithTheServer", false}), NetworkName);

}  // namespace
}  // namespace velmora
