/*
 * Keeps started routines and delayed calls as shared tasks in one list and steps through it once
 * for each pass. Run visits the tasks in start order, IsDue tests the wait that BeginWait
 * recorded, and Resume or Call then runs the task. End can be reached from inside the code a task
 * runs, so it leaves the list alone; Run drops ended tasks after its loop, which keeps the indices
 * valid meanwhile.
 */
#include "engine/routines/routine_scheduler.h"

#include "engine/core/log.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// The outermost routine of the task that is a method of an object now destroyed.
Routine::Frame OutermostOrphan(const RoutineTask& task) {
  // Overwritten on the way outward, so the last match wins: of three nested routines whose two
  // inner ones have lost their receivers, the middle one is returned. Null if none has.
  Routine::Frame orphan;
  for (Routine::Frame frame = task.leaf; frame; frame = frame.promise().caller) {
    const ObjectId receiver = frame.promise().receiver;
    if (receiver.IsSet() && !receiver.Alive()) orphan = frame;
  }
  return orphan;
}

}  // namespace

void RoutineScheduler::ReportCaught(std::string_view what, const RoutineHost* host) {
  EngineErrors::ReportCaught(host ? fmt::format("{} of {}", what, host->DescribeHost()) : std::string(what));
}

RoutineScheduler& RoutineScheduler::Instance() {
  static auto* scheduler = new RoutineScheduler;
  return *scheduler;
}

std::shared_ptr<RoutineTask> RoutineScheduler::NewTask(RoutineHost* host) {
  auto task = std::make_shared<RoutineTask>();
  task->host = host;
  if (host) host->_tasks.push_back(task);
  _tasks.push_back(task);
  return task;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineHost* host) {
  if (routine.await_ready()) return {};
  const auto task = NewTask(host);
  // Read before `routine` is moved from below.
  task->leaf = routine._frame;
  task->leaf.promise().task = task.get();
  task->root = std::move(routine);
  Resume(task);
  return RoutineHandle(task);
}

RoutineHandle RoutineScheduler::Schedule(Action<> action, float seconds, std::optional<float> repeatSeconds,
                                         RoutineHost* host) {
  const auto task = NewTask(host);
  task->isCall = true;
  task->action = std::move(action);
  task->repeatSeconds = repeatSeconds;
  BeginWait(*task, Seconds(seconds));
  return RoutineHandle(task);
}

void RoutineScheduler::BeginWait(RoutineTask& task, Wait wait) const {
  const bool real = wait.kind == Wait::Kind::RealSeconds;
  task.dueTime = (real ? Time::UnscaledTimeExact() : Time::NowExact()) + wait.amount;
  // IsDue lets no wait for time or a condition end before the next frame: begun in frame 10, zero
  // seconds is due in frame 11 at the earliest, and three frames in frame 13.
  task.dueFrame = Time::FrameCount() + (wait.kind == Wait::Kind::Frames ? static_cast<int>(wait.amount) : 1);
  // Visit skips a task that began waiting in the current pass, so a wait for the end of the frame
  // begun in that very pass lasts until the next one.
  task.waitingSincePass = _pass;
  task.wait = std::move(wait);
}

// Taken by value, as erasing the host's entry must not free the task halfway through. May run
// twice for one task: a routine that stops itself is only marked, and Resume calls again to
// release its frames.
void RoutineScheduler::End(std::shared_ptr<RoutineTask> task) {
  task->ended = true;
  _awaitedTaskEnded |= task->awaited;
  if (RoutineHost* host = std::exchange(task->host, nullptr)) std::erase(host->_tasks, task);
  // One that is running keeps its frames until it next waits.
  if (task->executing) return;
  task->leaf = nullptr;
  task->wait = Wait();
  task->action = nullptr;
  task->root = Routine();
}

void RoutineScheduler::StopRoutinesOf(RoutineHost& host) {
  // A copy, since End erases from the host's own list.
  for (const auto& task : std::vector(host._tasks)) {
    if (!task->isCall) End(task);
  }
}

void RoutineScheduler::CancelCallsOf(RoutineHost& host, const Action<>* action) {
  for (const auto& task : std::vector(host._tasks)) {
    if (task->isCall && (!action || task->action == *action)) End(task);
  }
}

void RoutineScheduler::Run(Pass pass) {
  ++_pass;
  for (size_t i = 0, count = _tasks.size(); i < count; ++i) {
    Visit(i, pass);
    if (pass != Pass::FixedStep) ResumeWaiters();
  }
  std::erase_if(_tasks, [](const auto& task) { return task->ended; });
}

void RoutineScheduler::Visit(size_t index, Pass pass) {
  if (_tasks[index]->ended || _tasks[index]->waitingSincePass == _pass) return;
  // A copy of the pointer, as running the task may start others and reallocate the list.
  const auto task = _tasks[index];
  const RoutineHost* const host = task->host;
  try {
    // An orphan's condition may read the dead object, so it is not asked.
    if (!OutermostOrphan(*task) && !IsDue(*task, pass)) return;
  } catch (...) {
    ReportCaught("a routine's condition", host);
    End(task);
  }
  // Ended if the condition threw, or if it stopped the task itself.
  if (task->ended) return;
  if (task->isCall) {
    Call(task);
  } else {
    Resume(task);
  }
}

bool RoutineScheduler::IsDue(RoutineTask& task, Pass pass) const {
  const bool frameReached = pass == Pass::Frame && Time::FrameCount() >= task.dueFrame;
  switch (task.wait.kind) {
    case Wait::Kind::FixedStep: return pass == Pass::FixedStep;
    case Wait::Kind::EndOfFrame: return pass == Pass::EndOfFrame;
    case Wait::Kind::Frames: return frameReached;
    case Wait::Kind::Seconds: return frameReached && Time::NowExact() + kTimeTolerance >= task.dueTime;
    case Wait::Kind::RealSeconds: return frameReached && Time::UnscaledTimeExact() + kTimeTolerance >= task.dueTime;
    case Wait::Kind::Condition:
    case Wait::Kind::OtherRoutine: return frameReached && task.wait.condition();
  }
  return false;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
  // Skips the orphan and all it was awaiting, and goes on with its caller. If the orphan is the
  // root there is no caller, and the task ends.
  if (const Routine::Frame orphan = OutermostOrphan(*task)) task->leaf = orphan.promise().caller;
  if (!task->leaf) return End(task);

  // Read now, because a routine that stops itself clears the task's host.
  const RoutineHost* const host = task->host;
  task->executing = true;
  task->leaf.resume();
  task->executing = false;

  const bool done = task->root._frame.done();
  try {
    if (done) task->root.await_resume();
  } catch (...) {
    ReportCaught("a routine", host);
  }
  if (done || task->ended) End(task);
}

void RoutineScheduler::Call(const std::shared_ptr<RoutineTask>& task) {
  // End clears the task's action, so a copy is run.
  const Action<> action = task->action;
  const RoutineHost* const host = task->host;
  // Settled before the action runs, so that one which cancels itself has the last word. With a
  // repeat of 0.5 s, a call due at 10.0 and made at 10.02 is next due at 10.5; made at 13.0, it is
  // due at 13.0, so the next frame makes it.
  if (task->repeatSeconds && !action.Expired()) {
    // Counted from when it was due, so that it does not drift; calls missed in a stall are not made up.
    task->dueTime = std::max(task->dueTime + *task->repeatSeconds, Time::NowExact());
  } else {
    End(task);
  }
  try {
    action();
  } catch (...) {
    ReportCaught("a delayed call", host);
  }
}

void RoutineScheduler::ResumeWaiters() {
  // Resuming a waiter may end a task that another awaits, which sets the flag again. A chain of
  // waiters thus unwinds within one pass.
  while (std::exchange(_awaitedTaskEnded, false)) {
    for (size_t i = 0; i < _tasks.size(); ++i) {
      const auto task = _tasks[i];
      if (!task->ended && task->wait.kind == Wait::Kind::OtherRoutine && task->wait.condition()) Resume(task);
    }
  }
}

void RoutineScheduler::Clear() {
  // Destroying a routine's frames runs the destructors of its locals, which may start new tasks,
  // so this repeats until none are left.
  while (!_tasks.empty()) {
    for (const auto& task : std::exchange(_tasks, {})) End(task);
  }
}

}  // namespace velmora
