#pragma once

#include "framework/core/singleton.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Image;

// A spinner that blocks the interface until it is closed or its time is up.
class WaitingController : public UIWindow {
 public:
  static constexpr float kDefaultTimeOut = 30;

  // The time-out counts game time. The delay, during which it blocks unseen, counts real time.
  static void Open(float timeout, float delay, Action<> onTimeout);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void Update() override;
  Routine Appear(float delay);
  void SetBackgroundAlpha(float alpha);

  Ref<Node> _spinner;
  Ref<Image> _background;
  float _originAlpha = 0;
  float _tick = 0;
  float _timeOut = kDefaultTimeOut;
  Action<> _finishAction;
  // Tells one wait from the next, which may come from this one's time-out.
  int _wait = 0;
};

// Waits are not counted: one close ends them all.
class WaitingManager : public Singleton<WaitingManager> {
 public:
  void OpenWindow(float timeOut = WaitingController::kDefaultTimeOut, float delayTime = 0, Action<> onTimeout = {});
  void CloseWindow();
};

}  // namespace velmora
