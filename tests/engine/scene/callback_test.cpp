/*
 * Checks callbacks that know their owner, the multicast lists that hold them, and the loosely
 * typed argument list. Bind ties a method to a receiver, Guard ties a lambda to one, and both go
 * quiet once that owner is gone. The tests remove listeners, destroy owners during and between
 * calls, and convert arguments.
 */
#include "engine/core/callback.h"

#include "engine/core/args.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

struct Counter : Component {
  void Add(int amount) { total += amount; }
  void Subtract(int amount) { total -= amount; }

  int total = 0;
};

struct SharedCounter : std::enable_shared_from_this<SharedCounter> {
  void Add(int* total) { ++*total; }
};

using CallbackTest = EngineTest;

TEST_F(CallbackTest, ListenersAreRemovedByReceiverAndMethod) {
  const auto first = Spawn<Counter>();
  const auto second = Spawn<Counter>();
  Multicast<int> event;
  event += Bind(first, &Counter::Add);
  event += Bind(second, &Counter::Add);
  // Both receiver and method must match, so this removes nothing: Subtract was not added. The next
  // line shows that a raw pointer matches a binding made from a Ref.
  event -= Bind(first, &Counter::Subtract);
  event -= Bind(second.Get(), &Counter::Add);
  event(3);
  EXPECT_EQ(first->total, 3);
  EXPECT_EQ(second->total, 0);
}

TEST_F(CallbackTest, AListenerMayDestroyOwnersAndTheListItself) {
  const auto owner = Node::Create();
  auto event = std::make_unique<Multicast<>>();
  std::string heard;
  *event += Guard(owner, [&] {
    *event += [&] { heard += "added "; };
    owner->DestroyNow();
    event.reset();
    heard += "first ";
  });
  *event += Guard(owner, [&] { heard += "dead "; });
  *event += [&] { heard += "last"; };
  // The first listener adds another, kills the owner and frees the list while it runs. The round
  // goes on with the listeners it began with: the added one is not heard, the dead owner's is
  // skipped, the last still runs.
  event->Invoke();
  EXPECT_EQ(heard, "first last");
}

TEST_F(CallbackTest, ASharedOwnerIsWatchedAndNotKeptAlive) {
  auto owner = std::make_shared<SharedCounter>();
  int total = 0;
  const Action<> byPointer = Bind(owner.get(), &SharedCounter::Add, &total);
  // The lambda takes no parameters, so the int passed to the action is dropped.
  const Action<int> byHandle = Guard(owner, [&] { total += 10; });
  byPointer();
  byHandle(0);
  owner.reset();
  byPointer();
  byHandle(0);
  EXPECT_EQ(total, 11);
}

TEST_F(CallbackTest, ArgumentsConvertOnlyWhereNothingIsLost) {
  struct Base {
    int value = 5;
  };
  struct Derived : Base {};
  const auto counter = Spawn<Counter>();
  const Args args{
      int64_t{1} << 40, "text", counter, nullptr, std::make_shared<Derived>(), Bind(counter, &Counter::Add, 2)};

  EXPECT_EQ(args.Get<std::string>(1), "text");
  EXPECT_EQ(args.Get<Ref<Component>>(2), counter);
  EXPECT_FALSE(args.Get<Action<>>(3));
  EXPECT_EQ(args.Get<std::shared_ptr<Base>>(4)->value, 5);
  args.Get<Action<>>(5)();
  EXPECT_EQ(counter->total, 2);
  EXPECT_EQ(args.GetOr(9, 4), 4);

  // The value 1 << 40 does not fit an int, so it is refused and not cut short. Index 6 is one past
  // the six arguments, which throws here, while GetOr falls back to its default.
  EXPECT_THROW(args.Get<int>(0), BadArgument);
  EXPECT_THROW(args.Get<int>(1), BadArgument);
  EXPECT_THROW(args.Get<Ref<Node>>(2), BadArgument);
  EXPECT_THROW(args.Get<int>(6), BadArgument);
}

}  // namespace
}  // namespace velmora
