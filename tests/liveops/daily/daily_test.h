#pragma once

#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room_manager.h"
#include "liveops/daily/challenge/tester_settings.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {

// The shipped tables, a new player, and the clock in the middle of the calendar's first month. No screen is shown.
class DailyTest : public EngineTest {
 protected:
  DailyTest() {
    Clock::Manual()->SetUtcNow(DateTime(2026, 7, 16, 10, 0, 0));
    game.StartInterface();
  }

  // As a tester's build with the calendar on would read it.
  static void SwitchCalendarOn() {
    Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
    TesterSettings::Reload();
  }

  static UIManager& Windows() { return UIManager::Instance(); }
  static void Skip(double seconds) {
    Clock::Manual()->Advance(seconds);
    Step(2);
  }
  static void SkipDays(int days) { Skip(days * 86400.0); }

  Driver game{{.server = false}};
};

}  // namespace velmora
