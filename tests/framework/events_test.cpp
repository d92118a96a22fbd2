/*
 * Exercises the event buses and pins down how they differ: when a listener is called, what happens
 * if it is removed during delivery, and where its exception goes. The global dispatcher queues
 * events until the next frame, so those tests publish, call Step and then look. The other buses
 * deliver inside the publishing call, apart from the typed event's deferred trigger. Most tests
 * have their listeners append to one shared string, which therefore shows both who was called and
 * in what order.
 */
#include "framework/events/common_event.h"
#include "framework/events/event_bus.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/events/sdk_events.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Buses : public EngineTest {
 protected:
  // Makes a listener that owns a copy of its text but writes through the fixture, so it must not
  // be called after the fixture has gone.
  auto Note(std::string text) {
    return [this, text] { heard += text; };
  }
  // A listener that throws, used to see whether a bus stops, reports or passes on the error.
  static void Fail() { throw std::runtime_error("broken listener"); }

  std::string heard;
};

TEST_F(Buses, GlobalEventsWaitForTheFrameAndKeepTheirOrder) {
  EventDispatcher& bus = EventDispatcher::Instance();
  // The result tells whether the event had a listener; later tests use it to see that a removal
  // was complete.
  EXPECT_FALSE(bus.DispatchEvent("a"));
  // Published while "a" is being delivered, "c" joins the queue behind "b", which was already
  // waiting. That is why the result reads "BC" and not "CB", all within one Step.
  bus.AddEventListener("a", [&] { bus.DispatchEvent("c", {"C"}); });
  bus.AddEventListener("b", [&](const BaseEvent& event) { heard += event.As<CommonEvent<int, char>>().Data2(); });
  bus.AddEventListener("c", [&](const BaseEvent& event) { heard += event.datas.Get<std::string>(0); });

  bus.DispatchEvent("a");
  CommonEvent<int, char>::DispatchEvent("b", 1, 'B');
  // The immediate form goes past the queue, so its text is there before the frame runs.
  bus.DispatchEventImmediately("c", {"now "});
  EXPECT_EQ(heard, "now ");
  Step();
  EXPECT_EQ(heard, "now BC");
}

TEST_F(Buses, AGlobalListenerThatThrowsPutsTheRestOffToTheNextFrame) {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddEventListener("a", Fail);
  bus.AddEventListener("a", Note("skipped"));
  bus.AddEventListener("b", Note("b"));
  bus.DispatchEvent("a");
  bus.DispatchEvent("b");
  Step();
  // The exception does not leave Step but is noted as an engine error. It ends the delivery for
  // that frame: "b" waits for the next one, while the second listener of "a" never hears its
  // event.
  EXPECT_TRUE(TookEngineError("broken listener"));
  EXPECT_EQ(heard, "");
  Step();
  EXPECT_EQ(heard, "b");
}

TEST_F(Buses, AGlobalListenerRemovedOnTheWayHearsOnlyThatEvent) {
  EventDispatcher& bus = EventDispatcher::Instance();
  // Both listeners are kept in variables because removal needs the same value that was added.
  const EventDispatcher::Listener victim = Note("v");
  const EventDispatcher::Listener remover = [&] {
    bus.RemoveEventListener("a", victim);
    bus.RemoveEventListener("a", remover);
  };
  bus.AddEventListener("a", remover);
  bus.AddEventListener("a", victim);
  bus.DispatchEvent("a");
  bus.DispatchEvent("a");
  Step();
  // Two events were queued. The remover runs first on the first one, yet the victim still hears
  // it; the second finds neither of them, so there is one "v" and not two.
  EXPECT_EQ(heard, "v");
  EXPECT_FALSE(bus.DispatchEvent("a"));
}

// A window that listens for as long as it lives, through plain lambdas, so that only taking them off silences it.
struct Listening : Component {
  // Takes the address of a string outside the component, so a listener that was wrongly left on
  // the bus would show up as an extra letter after the window is destroyed.
  void Listen(std::string* heard) {
    listening.Add("a", [heard] { *heard += 'a'; });
    listening.Add("b", [heard] { *heard += 'b'; });
  }

  EventSubscriptions listening;
};

TEST_F(Buses, ASubscriptionListTakesItsListenersOffWithItsOwnerAndNoOthers) {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddEventListener("b", Note("B"));
  const Ref<Listening> window = Spawn<Listening>();
  window->Listen(&heard);
  bus.DispatchEvent("a");
  bus.DispatchEvent("b");
  Step();
  // Within one event the listeners run in the order they were added: "B" went on the bus before
  // the window's "b".
  EXPECT_EQ(heard, "aBb");

  DestroyNow(window->GetNode());
  Step();
  EXPECT_FALSE(bus.DispatchEvent("a"));
  // The listener added directly to the bus is not on the window's list and so survives the window.
  EXPECT_TRUE(bus.DispatchEvent("b"));
  Step();
  EXPECT_EQ(heard, "aBbB");
}

TEST_F(Buses, ASubscriptionListClearedByItsOwnListenerHearsOnlyThatEvent) {
  EventDispatcher& bus = EventDispatcher::Instance();
  EventSubscriptions listening;
  listening.Add("a", [&] {
    heard += '1';
    // Clears the list from inside one of its own listeners. The delivery under way still reaches
    // "2", but the second "a" and the queued "c" find no one, so the text stays "12".
    listening.Clear();
  });
  listening.Add("a", Note("2"));
  listening.Add("c", Note("c"));
  bus.DispatchEvent("a");
  bus.DispatchEvent("a");
  bus.DispatchEvent("c");
  Step();
  EXPECT_EQ(heard, "12");
  EXPECT_TRUE(listening.Empty());
  EXPECT_FALSE(bus.DispatchEvent("a"));
  EXPECT_FALSE(bus.DispatchEvent("c"));
  // Once cleared it can listen again.
  listening.Add("a", Note("3"));
  bus.DispatchEvent("a");
  Step();
  EXPECT_EQ(heard, "123");
}

// A list kept by an object that outlives the scene, as a model of the whole app does from one start of the game to the
// next in the same process.
TEST_F(Buses, ASubscriptionListIsEmptyOnceItsBusIsGoneAndListensAgainOnTheNextOne) {
  EventSubscriptions listening;
  listening.Add("a", Note("1"));
  ASSERT_FALSE(listening.Empty());
  // The reset replaces the bus while the list lives on, so what the list remembers refers to a bus
  // that is gone.
  Engine::Instance().Reset();
  EXPECT_TRUE(listening.Empty()) << "the new bus has none of its listeners";

  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddEventListener("a", Note("B"));
  // The list counts just what was added through it, not what others put on the new bus.
  EXPECT_TRUE(listening.Empty());
  listening.Add("a", Note("2"));
  bus.DispatchEvent("a");
  Step();
  // "1" does not return: it was on the old bus, and the list does not carry it over.
  EXPECT_EQ(heard, "B2");
  listening.Clear();
  bus.DispatchEvent("a");
  Step();
  EXPECT_EQ(heard, "B2B") << "the listener that the list added, and no other, came off";
}

TEST_F(Buses, AGameDispatcherShieldsThePublisherAndDeliversToASnapshot) {
  Game::EventDispatcher dispatcher;
  // The victim is removed by the first listener but still hears "first", because delivery runs
  // over a snapshot. Fail then ends each delivery before "skipped", and the error is reported
  // instead of reaching the caller. By "second" the victim is off the list.
  const Game::EventAction victim = [&](const Game::EventData& data) { heard += data.String; };
  dispatcher.AddEvent("a", [&] { dispatcher.RemoveEvent("a", victim); });
  dispatcher.AddEvent("a", victim);
  dispatcher.AddEvent("a", Fail);
  dispatcher.AddEvent("a", Note("skipped"));

  dispatcher.DispatchEvent("a", {.String = "first"});
  dispatcher.DispatchEvent("a", {.String = "second"});
  EXPECT_EQ(heard, "first");
  EXPECT_TRUE(TookEngineError("[DispatchEvent] : broken listener"));
}

TEST_F(Buses, AGameEventKeepsItsDerivedRecord) {
  Game::EventDispatcher dispatcher;
  auto start = EventReplayData::Start::Normal;
  // The start is Normal beforehand, so reading FailReplay afterwards proves that the derived field
  // came through the base type.
  dispatcher.AddEvent("a", [&](const Game::EventData& data) { start = data.As<EventReplayData>().value().StartEnum; });
  dispatcher.DispatchEvent("a", EventReplayData{.StartEnum = EventReplayData::Start::FailReplay});
  EXPECT_EQ(start, EventReplayData::Start::FailReplay);
}

TEST_F(Buses, TheLastRealAnswerToAQueryWins) {
  EventsFilter filter;
  const auto answer = [this](int value) -> Callback<int()> { return Guard(this, [value] { return value; }); };
  const Callback<int()> two = answer(2);
  filter.AddFilter<int>("q", answer(1));
  // Removes the next filter while the query runs and answers 0, which does not displace an earlier
  // answer. The removed filter still takes part in the query under way, so the first result is 2
  // and the second falls back to 1.
  filter.AddFilter<int>("q", Guard(this, [&] { return filter.RemoveFilter<int>("q", two), 0; }));
  filter.AddFilter<int>("q", two);
  // Added without Guard, this filter has no say: 9 is never the result although it comes last.
  filter.AddFilter<int>("q", [] { return 9; });
  EXPECT_EQ(filter.ApplyFilter<int>("q"), 2);
  EXPECT_EQ(filter.ApplyFilter<int>("q"), 1);
  EXPECT_FALSE(filter.ApplyFilter<bool>("q"));
  // One name holds filters of one signature; a different one is refused.
  EXPECT_THROW(filter.AddFilter<bool>("q", Guard(this, [] { return true; })), std::invalid_argument);

  filter.AddFilter<int>("q", Guard(this, [] { return Fail(), 0; }));
  filter.AddFilter<int>("q", answer(3));
  // The throwing filter ends the query, so the 3 behind it is not asked and the 1 found before it
  // stands.
  EXPECT_EQ(filter.ApplyFilter<int>("q"), 1);
  EXPECT_TRUE(TookEngineError("broken listener"));

  // With true as the last argument the new signature is accepted where it was refused above, and a
  // query with 4 then gives -4.
  filter.AddFilter<int, int>("q", Guard(this, [](int value) { return -value; }), true);
  EXPECT_EQ(filter.ApplyFilter<int>("q", 4), -4);
}

TEST_F(Buses, ATypedEventReachesThoseSubscribedWhenItWasMadeAndPassesOnTheirErrors) {
  SubjectAggregation events;
  std::shared_ptr<EventFunctor<AdsOnCurrencySpend>> victim;
  // The exchange leaves the pointer null, so the victim is unsubscribed once and the second event
  // passes null. The victim hears the first event, made while it was still subscribed, and not the
  // second.
  events.Subscribe<AdsOnCurrencySpend>([&] { events.Unsubscribe(std::exchange(victim, nullptr)); });
  victim = events.Subscribe<AdsOnCurrencySpend>(
      [&](const AdsOnCurrencySpend& event) { heard += std::to_string(event.cut); });
  events.Trigger<AdsOnCurrencySpend>().Data("coins", -3).Trigger();
  events.Trigger<AdsOnCurrencySpend>().Data("coins", 5).Trigger();
  EXPECT_EQ(heard, "0");

  events.Subscribe<LoginEvent>(Fail);
  events.Subscribe<LoginEvent>(Note("skipped"));
  // Here the publisher gets the exception, and the handlers after the failing one are not called.
  EXPECT_THROW(events.Trigger<LoginEvent>().Trigger(), std::runtime_error);
  EXPECT_EQ(heard, "0");
}

TEST_F(Buses, ADeferredEventSkipsAHandlerThatHasGone) {
  SubjectAggregation events;
  EventFunctor<LoginEvent> staying(Note("once"));
  auto leaving = std::make_unique<EventFunctor<LoginEvent>>(Note("gone"));
  // Handlers are subscribed by address and stay owned by the test. The same one given twice is
  // called once.
  for (auto* handler : {&staying, &staying, leaving.get()}) events.Subscribe<LoginEvent>(handler);

  events.Trigger<LoginEvent>().TriggerInMainThread();
  // Destroys the handler between the trigger and the frame that delivers it; the delivery must
  // notice this and pass it over.
  leaving = nullptr;
  EXPECT_EQ(heard, "");
  Step();
  EXPECT_EQ(heard, "once");
}

TEST_F(Buses, TheTypeKeyedBusHoldsAnActionOnceAndPassesOnErrors) {
  using Wardell::EventBus;
  struct Ping {};
  const Action<const Ping&> note = Note("p");
  // Unregisters the other action during delivery, which still reaches it that once. Registered
  // twice, it is heard as a single "p".
  EventBus::Register<Ping>([&] { EventBus::Unregister<Ping>(note); });
  EventBus::Register<Ping>(note);
  EventBus::Register<Ping>(note);
  EventBus::Notify(Ping{});
  EventBus::Register<Ping>(Fail);
  EXPECT_THROW(EventBus::Notify(Ping{}), std::runtime_error);
  EXPECT_EQ(heard, "p");
}

}  // namespace
}  // namespace velmora
