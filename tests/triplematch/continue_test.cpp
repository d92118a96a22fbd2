/*
 * Checks that analytics events carry the number of continues taken in the level they belong to. A
 * fake screens port answers each continue window with yes, so a timeout or a full bar leads
 * straight back into play. The test then reads the queued events, and enters a second level to see
 * the count start from zero.
 */
#include <gtest/gtest.h>

#include "analytics/analytics_test.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/register.h"
#include "proto/velmora_bi.pb.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

using Envelope = proto::BiEventVelmora;

// Continue windows whose player always goes on, counting the continue as the real windows do.
struct AlwaysContinue : TMatchScreensPort {
  void OpenTimeOut(Action<bool> handleClick) override { Continue(handleClick); }
  void OpenSpaceOut(Action<bool> handleClick) override { Continue(handleClick); }
  static void Continue(const Action<bool>& handleClick) {
    // The count goes up before the callback runs, so whatever the callback reports already
    // includes this continue.
    ++MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel;
    handleClick(true);
  }
};

class TMatchContinues : public AnalyticsTest {
 protected:
  // Replaces the port in a global, which outlives the test; the destructor has to register the
  // real screens again.
  TMatchContinues() { tripleMatchScreens.Emplace<AlwaysContinue>(); }
  // The game's own screens, for the tests after these.
  ~TMatchContinues() override { RegisterTripleMatchScreens(); }

  // Returns only once the level is in its Play state, so that the events a test dispatches next
  // reach a running level.
  void Enter(int level) {
    RcModel::StorageTMatch().SetMainLevel(level);
    FsmParsForRc enter;
    enter.level = level;
    enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(level);
    ASSERT_TRUE(enter.LayoutRcCfg);
    _level.Enter(enter);
    ASSERT_TRUE(StepUntil([] {
      const auto* state = MatchStateSystemTM::Instance().CurrentState();
      return state && state->Types() == TcStateTypes::Play;
    }));
  }

  // data1 / data2 / data3 of each report of that kind.
  static std::vector<std::string> Reports(Envelope::GameEventType type) {
    std::vector<std::string> reports;
    for (const Envelope& event : Queued<Envelope>()) {
      if (!event.has_game_event() || event.game_event().game_event_type() != type) continue;
      const auto& game = event.game_event();
      reports.push_back(game.data1() + "/" + game.data2() + "/" + game.data3());
    }
    return reports;
  }

  RcSystem _level;
};

TEST_F(TMatchContinues, RetriesAndTheWinReportTheContinuesOfTheirLevelOnly) {
  Enter(2);
  for (const std::string_view out : {TMatchEvents::kTimeout, TMatchEvents::kSpaceout}) {
    EventDispatcher::Instance().DispatchEvent(out);
    Step(2);
  }
  // Level 2 with its first and second continue; the third field stays empty. The win below carries
  // the total of 2 in that field instead.
  EXPECT_EQ(Reports(Envelope::GAME_EVENT_MATCH_LEVEL_RETRY), (std::vector<std::string>{"2/1/", "2/2/"}));
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
  StepSeconds(1);
  EXPECT_EQ(Reports(Envelope::GAME_EVENT_MATCH_GAME_SUCCEEDED), (std::vector<std::string>{"2/0/2"}));
  _level.Exit();

  Enter(3);
  Step();
  // Level 3 must not inherit the two continues of level 2, or its first retry would be reported as
  // "3/3/".
  EXPECT_EQ(MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel, 0);
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTimeout);
  Step(2);
  // The queue still holds the retries of level 2, so only the newest report is looked at.
  EXPECT_EQ(Reports(Envelope::GAME_EVENT_MATCH_LEVEL_RETRY).back(), "3/1/");
  _level.Exit();
}

}  // namespace
}  // namespace velmora
