#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"

namespace velmora {

enum class AsyncType { AsyncQueue, SyncQueue };

// Moves work between threads; callable from any. Work given while there is no QueueManager is dropped.
namespace Async {

using AsyncFunction = std::function<void()>;

// At most four run at once, and the rest wait their turn. An exception is reported and goes no further.
void RunOnAsyncThread(AsyncFunction act);
// In the next frame, in the order given.
void RunOnMainThread(AsyncFunction act);
void Enqueue(AsyncType type, AsyncFunction act);
void Sleep(int millisecondsTimeout);

}  // namespace Async

namespace AsyncUtils = Async;

// Keeps the two queues of Async open and runs the main thread's. Work still waiting when it goes is never run.
class QueueManager : public Component {
 public:
  // Called once as the app starts.
  static void InitAsyncObject();
  static Ref<QueueManager> Instance();

 protected:
  void Awake() override;
  void Update() override;
  void OnQuit() override { DestroyNow(GetNode()); }
  void OnDestroy() override;
};

// An example of use: two workers that report through the queues about once a second, for as long as it lives.
class AsyncDemo : public Component {
 protected:
  void Start() override;

 private:
  std::shared_ptr<void> _alive = std::make_shared<bool>();
};

}  // namespace velmora
