#pragma once

#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/manager.h"

namespace velmora {

// Work for the AsyncTaskManager. Tasks run in the order they were added, whatever they say of themselves.
class Task {
 public:
  enum class Priority { Low, Normal, High };

  virtual ~Task() = default;

  virtual Priority GetPriority() const = 0;
  virtual bool ThreadSafe() const = 0;
  // On the worker thread.
  virtual void Execute() = 0;
  // On the main thread, also when Execute threw.
  virtual void OnFinish() = 0;

  std::exception_ptr exception;
};

// Runs tasks one at a time on a worker thread and finishes them on the main thread, one a frame. The worker starts on
// demand and stops after five idle minutes. Call it from the main thread.
class AsyncTaskManager : public Manager<AsyncTaskManager> {
 public:
  ~AsyncTaskManager() override;

  void AddTask(std::shared_ptr<Task> task);
  // The worker ends after its current pass.
  void StopThread();
  bool IsWorking() const { return !_terminate; }

 protected:
  void Update() override;

 private:
  Routine StartThread();
  void Work();
  void ExecuteNext();
  void WatchIdleTime();
  std::shared_ptr<Task> TakeFinished();

  std::mutex _lock;
  // The head stays in the queue while it is executed.
  std::deque<std::shared_ptr<Task>> _tasks;
  std::deque<std::shared_ptr<Task>> _finished;
  std::atomic<bool> _terminate = true;
  std::atomic<bool> _threadEnded = true;
  std::thread _thread;
  RoutineHandle _starting;
  float _idleTime = 0;
};

}  // namespace velmora
