#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/ref.h"

namespace velmora {

class Component;
class HookList;
class Node;

// Where other systems take their turn in a frame. Input comes first; Physics follows each FixedUpdate; Animators lies
// between the tweens and LateUpdate; Layout and Draw come before the end-of-frame routines.
enum class FramePhase { Input, Physics, Animators, Layout, Draw };

// The frame loop. Whatever a hook, routine, tween or system throws is reported as an engine error, and the frame goes
// on.
class Engine {
 public:
  static Engine& Instance();

  // One frame, at the Clock's present reading.
  void RunFrame();
  // Moves the hand-stepped clock on, then runs one frame.
  void Step(double seconds = 1.0 / 60);
  bool InFrame() const { return _inFrame; }

  // Systems of one phase run in the order they were added, and stay through a Reset. One equal to a system already
  // there (the same function or Bind) is not added again.
  void AddSystem(FramePhase phase, Action<> system);
  void RemoveSystem(FramePhase phase, const Action<>& system);
  // Runs the work at the start of the next frame. The only call that is safe from any thread.
  void Post(std::function<void()> work);

  // Each tells the components on active nodes, then the listeners, when the state changes.
  void SetFocused(bool focused);
  void SetPaused(bool paused);
  bool IsFocused() const { return _focused; }
  bool IsPaused() const { return _paused; }
  // Asks whoever runs the frames to stop and call Shutdown.
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }
  // Runs OnQuit everywhere, then destroys everything.
  void Shutdown();
  // True from the first OnQuit, and while everything is being destroyed.
  bool IsQuitting() const { return _quitting; }
  // Destroys every node, routine and tween and starts the frames' time afresh.
  void Reset();

  std::span<Node* const> Roots() const { return _roots; }

  Multicast<bool> focusChanged;
  Multicast<bool> pauseChanged;
  Multicast<> quitting;
  // After everything is destroyed, for systems that keep state of their own.
  Multicast<> wasReset;

 private:
  friend class Component;
  friend class Node;

  struct Inbox;
  struct TimedDestruction {
    Ref<Node> node;
    double time;
  };
  static constexpr size_t kPhaseCount = 5;

  Engine();

  HookList& Hooks(int hook);
  void RunPosted();
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunHooks(int hook, void (Component::*method)(), const char* name);
  void Broadcast(const char* name, const Action<Component&>& tell);
  void DestroyDoomed();
  void FreeRetired();

  std::vector<Node*> _roots;
  std::vector<std::unique_ptr<HookList>> _hooks;
  std::array<std::vector<Action<>>, kPhaseCount> _systems;
  std::unique_ptr<Inbox> _inbox;
  std::vector<Ref<Object>> _doomed;
  std::vector<TimedDestruction> _timed;
  std::vector<Object*> _retired;
  bool _inFrame = false;
  bool _focused = true;
  bool _paused = false;
  bool _quitRequested = false;
  bool _quitting = false;
};

}  // namespace velmora
