/*
 * Links nested routines into one task through their coroutine frames. Awaiting a routine makes its
 * frame the task's leaf and starts it, and its end makes the caller the leaf again and resumes it.
 * The waits are handed to the scheduler, which also starts and ends tasks for the handles.
 */
#include "engine/routines/routine.h"

#include "engine/routines/routine_scheduler.h"

namespace velmora {

std::coroutine_handle<> Routine::ReturnToCaller::await_suspend(Frame frame) noexcept {
  const promise_type& promise = frame.promise();
  // The outermost routine has no caller, so control returns to whoever resumed it.
  if (!promise.caller) return std::noop_coroutine();
  promise.task->leaf = promise.caller;
  return promise.caller;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  // The new frame is in place before `old` destroys the former one at the end of the scope. Moving
  // a routine onto itself keeps its frame.
  const Routine old(std::exchange(_frame, std::exchange(other._frame, {})));
  return *this;
}

Routine::~Routine() {
  if (_frame) _frame.destroy();
}

Routine::Frame Routine::await_suspend(Frame caller) {
  promise_type& promise = _frame.promise();
  promise.caller = caller;
  // The caller must already have its task, which is passed down here level by level.
  promise.task = caller.promise().task;
  promise.task->leaf = _frame;
  return _frame;
}

void Routine::await_resume() const {
  // An error thrown in the awaited routine is kept in its promise and goes on from the caller's
  // co_await, where it can be caught.
  if (_frame && _frame.promise().error) std::rethrow_exception(_frame.promise().error);
}

void Wait::await_suspend(Routine::Frame frame) { RoutineScheduler::Instance().BeginWait(*frame.promise().task, *this); }

Wait NextFrame() { return Frames(1); }
// A count of 0 or less still waits one frame.
Wait Frames(int count) { return {Wait::Kind::Frames, static_cast<double>(std::max(count, 1)), {}}; }
Wait EndOfFrame() { return {Wait::Kind::EndOfFrame, 0, {}}; }
Wait FixedStep() { return {Wait::Kind::FixedStep, 0, {}}; }
Wait Seconds(float seconds) { return {Wait::Kind::Seconds, seconds, {}}; }
Wait RealSeconds(float seconds) { return {Wait::Kind::RealSeconds, seconds, {}}; }
Wait Until(Callback<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }

Wait While(Callback<bool()> condition) {
  return Until([condition = std::move(condition)] { return !condition(); });
}

bool RoutineHandle::IsRunning() const { return _task && !_task->ended; }

void RoutineHandle::Stop() const {
  if (IsRunning()) RoutineScheduler::Instance().End(_task);
}

Wait RoutineHandle::operator co_await() const {
  if (!IsRunning()) return NextFrame();
  _task->awaited = true;
  // The condition shares ownership of the task, so it can be asked after the handle is gone.
  return {Wait::Kind::OtherRoutine, 0, [task = _task] { return task->ended; }};
}

RoutineHandle StartGlobalRoutine(Routine routine) {
  return RoutineScheduler::Instance().Start(std::move(routine), nullptr);
}

RoutineHandle CallLater(float seconds, Action<> action) {
  return RoutineScheduler::Instance().Schedule(std::move(action), seconds, std::nullopt, nullptr);
}

RoutineHandle CallNextFrame(Action<> action) { return CallLater(0, std::move(action)); }

}  // namespace velmora
