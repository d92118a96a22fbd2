/*
 * Passes each task from _tasks, where the worker executes the head, to _finished, where Update
 * picks it up for OnFinish. _terminate asks the worker to end and _threadEnded answers that it
 * has; a restart waits for that answer, so two workers do not overlap.
 */
#include "framework/threads/async_task_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/timing/time.h"
#include "framework/core/debug_util.h"

namespace velmora {

AsyncTaskManager::~AsyncTaskManager() {
  _terminate = true;
  if (_thread.joinable()) _thread.join();
}

void AsyncTaskManager::AddTask(std::shared_ptr<Task> task) {
  if (!task) return;
  {
    const std::lock_guard lock(_lock);
    _tasks.push_back(std::move(task));
  }
  // _terminate is true before the first start as well as after a stop, and _starting keeps several
  // calls in a row from launching several routines.
  if (_terminate && !_starting) _starting = StartRoutine(StartThread());
}

void AsyncTaskManager::StopThread() {
  _terminate = true;
  DebugUtil::Log("StopThread");
}

void AsyncTaskManager::Update() {
  if (!_terminate) WatchIdleTime();
  const std::shared_ptr<Task> task = TakeFinished();
  if (!task) return;
  try {
    task->OnFinish();
  } catch (const std::exception& error) {
    DebugUtil::ReportException("Task.OnFinish: ", error);
  }
}

Routine AsyncTaskManager::StartThread() {
  do {
    co_await NextFrame();
  } while (!_threadEnded);
  if (_thread.joinable()) _thread.join();

  _idleTime = 0;
  // Cleared before the thread exists, since Work would leave at once on seeing it true.
  _terminate = false;
  _threadEnded = false;
  _thread = std::thread(&AsyncTaskManager::Work, this);
  DebugUtil::Log("StartThread");
}

void AsyncTaskManager::Work() {
  using Duration = std::chrono::steady_clock::duration;
  constexpr Duration kPass = std::chrono::milliseconds(16);
  constexpr Duration kShortestRest = std::chrono::milliseconds(1);

  while (!_terminate) {
    const auto start = std::chrono::steady_clock::now();
    ExecuteNext();
    // A 5 ms task leaves about 11 ms of rest; a 40 ms one gives -24, raised to 1.
    std::this_thread::sleep_for(std::max(kPass - (std::chrono::steady_clock::now() - start), kShortestRest));
  }
  _threadEnded = true;
}

void AsyncTaskManager::ExecuteNext() {
  std::unique_lock lock(_lock);
  if (_tasks.empty()) return;
  // The reference holds without the lock: push_back on a deque does not move its elements, and
  // only the worker pops the head.
  Task& task = *_tasks.front();
  lock.unlock();
  try {
    task.Execute();
  } catch (...) {
    task.exception = std::current_exception();
  }
  lock.lock();
  _finished.push_back(std::move(_tasks.front()));
  _tasks.pop_front();
}

void AsyncTaskManager::WatchIdleTime() {
  constexpr float kIdleLimitSeconds = 300;

  const std::lock_guard lock(_lock);
  // The task being executed is still in _tasks, so a long one does not count as idle.
  _idleTime = _tasks.empty() && _finished.empty() ? _idleTime + Time::DeltaTime() : 0;
  if (_idleTime >= kIdleLimitSeconds) StopThread();
}

std::shared_ptr<Task> AsyncTaskManager::TakeFinished() {
  const std::lock_guard lock(_lock);
  if (_finished.empty()) return nullptr;
  std::shared_ptr<Task> task = std::move(_finished.front());
  _finished.pop_front();
  return task;
}

}  // namespace velmora
