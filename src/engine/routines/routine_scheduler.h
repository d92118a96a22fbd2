#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/routines/routine.h"

namespace velmora {

// A wait of 0.1 s is over after six frames of 1/60 s, whichever way the sums were rounded.
inline constexpr double kTimeTolerance = 1e-5;

// A started routine with the routines it is awaiting inline, or a delayed call.
struct RoutineTask {
  Routine root;
  // The innermost routine, which is the one to resume.
  Routine::Frame leaf;
  RoutineHost* host = nullptr;

  Wait wait;
  double dueTime = 0;
  int dueFrame = 0;
  uint64_t waitingSincePass = 0;

  bool isCall = false;
  Action<> action;
  std::optional<float> repeatSeconds;

  bool executing = false;
  bool ended = false;
  bool awaited = false;
};

// Resumes routines and makes delayed calls, in the order they were started.
class RoutineScheduler {
 public:
  enum class Pass { FixedStep, Frame, EndOfFrame };

  static RoutineScheduler& Instance();

  // The host may be null.
  RoutineHandle Start(Routine routine, RoutineHost* host);
  RoutineHandle Schedule(Action<> action, float seconds, std::optional<float> repeatSeconds, RoutineHost* host);
  void BeginWait(RoutineTask& task, Wait wait) const;
  void End(std::shared_ptr<RoutineTask> task);
  void StopRoutinesOf(RoutineHost& host);
  // All of them when `action` is null.
  void CancelCallsOf(RoutineHost& host, const Action<>* action);

  void Run(Pass pass);
  void Clear();
  // Routines and delayed calls not yet ended.
  size_t Count() const { return _tasks.size(); }

 private:
  std::shared_ptr<RoutineTask> NewTask(RoutineHost* host);
  bool IsDue(RoutineTask& task, Pass pass) const;
  void Visit(size_t index, Pass pass);
  void Resume(const std::shared_ptr<RoutineTask>& task);
  void Call(const std::shared_ptr<RoutineTask>& task);
  void ResumeWaiters();
  static void ReportCaught(std::string_view what, const RoutineHost* host);

  std::vector<std::shared_ptr<RoutineTask>> _tasks;
  uint64_t _pass = 0;
  bool _awaitedTaskEnded = false;
};

}  // namespace velmora
