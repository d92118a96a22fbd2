#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ref.h"

namespace velmora {

struct RoutineTask;

// A function that runs across frames. Nothing runs until it is given to Component::StartRoutine, or awaited by another
// routine, of which it then is a part. It takes its arguments by value and is never a capturing lambda.
// A routine that is a method of an Object ends when that object is destroyed, whoever hosts it.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  struct ReturnToCaller {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Frame frame) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    promise_type() = default;
    template <class Self, class... Rest>
      requires std::is_base_of_v<Object, Self>
    explicit promise_type(Self& self, Rest&...) : receiver(self.Identity()) {}

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    RoutineTask* task = nullptr;
    Frame caller;
    ObjectId receiver;
    std::exception_ptr error;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(_frame); }

  bool await_ready() const { return !_frame || _frame.done(); }
  Frame await_suspend(Frame caller);
  void await_resume() const;

 private:
  friend class RoutineScheduler;
  explicit Routine(Frame frame) : _frame(frame) {}

  Frame _frame;
};

// What a routine waits for. Made by the functions below.
struct [[nodiscard]] Wait {
  enum class Kind { Frames, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition, OtherRoutine };

  Kind kind = Kind::Frames;
  double amount = 0;
  Callback<bool()> condition;

  bool await_ready() const { return kind == Kind::Condition && condition(); }
  void await_suspend(Routine::Frame frame);
  void await_resume() const {}
};

Wait NextFrame();
Wait Frames(int count);
Wait EndOfFrame();
Wait FixedStep();
// Both last at least until the next frame.
Wait Seconds(float seconds);
Wait RealSeconds(float seconds);
// Both go straight on if there is nothing to wait for, and otherwise ask once a frame.
Wait Until(Callback<bool()> condition);
Wait While(Callback<bool()> condition);

// Waits for a web request, a load, or anything else that says when it is done.
template <class T>
  requires requires(T& operation) { operation.IsDone(); }
Wait operator co_await(std::shared_ptr<T> operation) {
  return Until([operation] { return !operation || operation->IsDone(); });
}

// A started routine or a delayed call. Dropping the handle does not stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::nullptr_t) {}

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  // A routine that stops itself runs on to its next wait.
  void Stop() const;
  // Resumes as soon as the routine ends or is stopped; in the next frame if that has already happened.
  Wait operator co_await() const;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::shared_ptr<RoutineTask> task) : _task(std::move(task)) {}

  std::shared_ptr<RoutineTask> _task;
};

// For code that is not a component: the routine runs until it ends, is stopped, or the engine is reset.
RoutineHandle StartGlobalRoutine(Routine routine);
// Likewise a single call after some scaled seconds; tie it to an owner with Guard or Bind.
RoutineHandle CallLater(float seconds, Action<> action);
RoutineHandle CallNextFrame(Action<> action);

// What routines and delayed calls may run on, such as a component: they end with it, and an error in one of them names
// it.
class RoutineHost {
 protected:
  ~RoutineHost() = default;

  const std::vector<std::shared_ptr<RoutineTask>>& RoutineTasks() const { return _tasks; }

 private:
  friend class RoutineScheduler;

  virtual std::string DescribeHost() const = 0;

  std::vector<std::shared_ptr<RoutineTask>> _tasks;
};

}  // namespace velmora
