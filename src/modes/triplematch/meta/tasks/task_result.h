#pragma once

namespace velmora {

// The answer of a lobby popup check: whether the chain must wait for what the check started, and whether that is a
// popup window.
struct TaskResult {
  bool result = false;
  bool isWindow = false;

  static const TaskResult False;
  static const TaskResult NoWindow;
  static const TaskResult Window;

  friend bool operator==(const TaskResult&, const TaskResult&) = default;
};
inline constexpr TaskResult TaskResult::False{false, false};
inline constexpr TaskResult TaskResult::NoWindow{true, false};
inline constexpr TaskResult TaskResult::Window{true, true};

}  // namespace velmora
