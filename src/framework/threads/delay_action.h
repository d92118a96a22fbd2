#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora {

// Debounces and throttles on timer threads, by the machine's own clock. Game code wants DelayActionManager instead,
// whose actions run on the main thread.
class DelayAction {
 public:
  using Work = std::function<void()>;

  // Carries a call over to a thread of its own.
  class Invoker {
   public:
    virtual ~Invoker() = default;
    virtual bool InvokeRequired() const = 0;
    // Returns once the action has run.
    virtual void Invoke(const Work& action) = 0;
  };

  DelayAction();

  // Runs the first action of a burst, on a timer thread, once the key has been quiet for the time.
  static void Debounce(const std::string& key, int timeMs, Work action);
  // Runs the action now, unless one ran under the key within the time.
  static void Throttle(const std::string& key, int timeMs, const Work& action);
  static void InvokeAction(const Work& action, Invoker* invoker);

  void Debounce(const std::string& key, int timeMs, std::shared_ptr<Invoker> invoker, Work action);
  void Throttle(const std::string& key, int timeMs, const std::shared_ptr<Invoker>& invoker, const Work& action);

 private:
  struct Timers;

  // Shared with the timer threads, which may outlive this object.
  std::shared_ptr<Timers> _timers;
};

}  // namespace velmora
