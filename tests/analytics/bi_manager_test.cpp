/*
 * Tests how the event manager queues, backs up, sends and retries events, and what it reports by
 * itself about sessions, errors and pauses. Time moves by stepping the engine or by advancing the
 * manual clock. A restart is Kill followed by the next use of Bi(), which starts again from what
 * the preferences hold. Results are read from the backup, the server's batches or the queue's
 * count.
 */
#include "analytics/analytics_test.h"
#include "network/firebase_state.h"
#include "platform/tracking/analytics_service.h"
#include "storage/records/storage_common.h"

namespace velmora {
namespace {

class BIManagerTest : public AnalyticsTest {
 protected:
  static void SendNumbered(int count) {
    for (int i = 0; i < count; ++i) Bi().SendEvent("Number", std::to_string(i));
  }

  // Long waits need no sixty frames a second.
  static void Pass(int seconds) {
    // Four steps of a quarter second make one second, so Pass(20) takes 80 steps.
    for (int i = 0; i < seconds * 4; ++i) Engine::Instance().Step(0.25);
  }

  static std::vector<proto::BiEventCommon> QueuedOfKind(proto::BiEventCommon::PayloadCase kind) {
    auto events = Queued<proto::BiEventCommon>();
    std::erase_if(events, [kind](const auto& event) { return event.payload_case() != kind; });
    return events;
  }
};

TEST_F(BIManagerTest, EventsMadeOfflineSurviveKillsAndArriveInOrder) {
  SetOnline(false);
  SendNumbered(300);
  Pass(20);
  EXPECT_TRUE(Batches().empty());

  // The second kill comes straight after the start, before any new backup.
  Kill<BIManager>();
  Kill<BIManager>();
  // These three are set after the 300 events were made, yet the first event carries them all
  // below: the common block is filled in later than the event is queued.
  StorageManager::GetStorage<StorageCommon>()->SetPlayerId(42);
  StorageManager::GetStorage<StorageCommon>()->Abtests().Set("test", "1");
  Clock::Manual()->SetUtcOffset(TimeSpan::FromHours(5.5));
  Bi();
  SetOnline(true);
  Pass(52);

  ASSERT_EQ(Batches().size(), 3u);
  // A batch holds at most 128 events, so the third takes what two full ones leave.
  EXPECT_EQ(Batches()[0].bi_events_size(), 128);
  EXPECT_EQ(Batches()[1].bi_events_size(), 128);
  int number = 0;
  uint64_t sequence = 0;
  for (const proto::CSendEvents& batch : Batches()) {
    for (const proto::BiEvent& event : batch.bi_events()) {
      // The sequence runs from 0 without a gap over all batches, so neither kill lost or repeated
      // an event. The numbers are checked apart, since other events may stand between them.
      EXPECT_EQ(event.common().sequence(), sequence++);
      if (event.payload_type() == "Number") EXPECT_EQ(event.payload(), std::to_string(number++));
    }
  }
  EXPECT_EQ(number, 300);
  const proto::BiEvent::Common block = Batches()[0].bi_events(0).common();
  EXPECT_EQ(block.player_id(), 42u);
  EXPECT_EQ(block.abtest_map().at("test"), "1");
  EXPECT_EQ(block.device_timezone(), "5.5");
  EXPECT_FALSE(Preferences::HasKey("local_bi"));
}

TEST_F(BIManagerTest, AFailingBatchIsTriedSixTimesAndTimeOfflineCostsNoTry) {
  // A hundred failures outlast the six tries, so no try can succeed.
  server.Expect("CSendEvents", {.error = ErrorCode::UnknownError, .times = 100});
  SendNumbered(1);
  Pass(17);
  ASSERT_EQ(Batches().size(), 1u);
  device.reachability = Reachability::NotReachable;
  // Ten minutes offline add no batch to the one already tried. Back online the count goes on from
  // there, to five and then six, after which the event is given up and the queue is empty.
  Pass(600);
  EXPECT_EQ(Batches().size(), 1u);

  SetOnline(true);
  Pass(50);
  EXPECT_EQ(Batches().size(), 5u);
  Pass(200);
  EXPECT_EQ(Batches().size(), 6u);
  EXPECT_EQ(Bi().QueuedCount(), 0u);
}

TEST_F(BIManagerTest, AFullQueueDropsItsOldestAndADamagedBackupIsDeleted) {
  // One more than the queue holds: the events are numbered 0 to 4096, so number 0 is dropped and
  // the first one sent is 1.
  SendNumbered(4097);
  EXPECT_EQ(Bi().QueuedCount(), 4096u);
  Pass(17);
  EXPECT_EQ(Batches().at(0).bi_events(0).payload(), "1");

  // The kill comes before the damage, so that the next Bi() has to read the broken text.
  Kill<BIManager>();
  Preferences::SetString("local_bi", "not Base64!");
  EXPECT_EQ(Bi().QueuedCount(), 0u);
  EXPECT_FALSE(Preferences::HasKey("local_bi"));
}

TEST_F(BIManagerTest, ASessionEndsAfterAGapOrSixHours) {
  constexpr int64_t kMinute = 60'000;
  const struct {
    int64_t startedAgo, checkedAgo;
    // In minutes. A gap of 30 keeps the session and 31 ends it. From start to last tick the third
    // case spans exactly 360 and goes on, the fourth 361 and ends. The last case has its tick an
    // hour in the future, as after a clock set back, and ends too.
    bool ends;
  } cases[] = {{60, 30, false}, {60, 31, true}, {361, 1, false}, {362, 1, true}, {0, -60, true}};

  for (const auto& [startedAgo, checkedAgo, ends] : cases) {
    const uint64_t now = Clock::UnixMilliseconds(), start = now - startedAgo * kMinute,
                   last = now - checkedAgo * kMinute;
    Kill<BIManager>();
    // Removes the events of the case before, which would otherwise be counted again.
    Preferences::DeleteKey("local_bi");
    Preferences::SetString("session_state", ToJsonText(BIManager::SessionState{start, last}));

    const auto sessions = QueuedOfKind(proto::BiEventCommon::kSessionEvent);
    ASSERT_EQ(sessions.size(), ends ? 1u : 0u) << startedAgo << " " << checkedAgo;
    // The session ends at its last tick, not at the time the end was noticed.
    if (ends) EXPECT_EQ(sessions[0].session_event().session_end_time(), last);
    EXPECT_EQ(Preferences::GetString("session_state"),
              fmt::format(R"({{"sessionStartTime":{},"lastTickTime":{}}})", ends ? now : start, now));
  }
}

void ThrowNested(int depth) {
  try {
    // Each level catches what the one below throws and wraps it, so a depth of 6 gives six outer
    // errors around the innermost, seven in all, of which five are reported.
    if (depth > 0) ThrowNested(depth - 1);
  } catch (...) {
    std::throw_with_nested(std::runtime_error("outer"));
  }
  throw std::runtime_error("innermost");
}

TEST_F(BIManagerTest, ErrorsAreReportedFiveDeepAndTenToAWindow) {
  const auto errors = [] { return QueuedOfKind(proto::BiEventCommon::kErrorEvent).size(); };
  const DesktopAnalyticsService& service = DesktopAnalyticsService::Use();
  FirebaseState::Instance().SetInitialized(true);
  try {
    ThrowNested(6);
  } catch (const std::exception& error) {
    Bi().SendException(error, 0, "CSendEvents");
    // A failure of the event request itself makes no event, which would have to travel by the same
    // request.
    EXPECT_EQ(errors(), 0u);
    Bi().SendException(error, 0, "CLogin");
  }
  EXPECT_EQ(errors(), 5u);
  EXPECT_EQ(service.nonFatals.size(), 5u);

  // Five of the window's ten places are already taken, so only five of these 20 get in. Ten
  // seconds later a new window takes the next.
  for (int i = 0; i < 20; ++i) Bi().SendErrorEvent({});
  EXPECT_EQ(errors(), 10u);
  Clock::Manual()->Advance(10);
  Bi().SendErrorEvent({});
  EXPECT_EQ(errors(), 11u);
}

TEST_F(BIManagerTest, ReportsAPause) {
  Bi();
  Engine::Instance().SetPaused(true);
  Step();
  const auto events = QueuedOfKind(proto::BiEventCommon::kCommonGameEvent);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().common_game_event().extras().at("pause"), "True");
}

}  // namespace
}  // namespace velmora
