#pragma once

#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

// The mode's busy screen: it blocks touches until it is closed or its time is up. While it is up, the windows that
// close by the back key ignore it.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIWaitingController : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "Basic/UIWaiting";
  static constexpr float kDefaultTimeout = 10;

  struct Data : UIWindowData {
    float timeout = kDefaultTimeout;
    float delay = 0;
  };

  // The time-out counts game time. The delay is kept and has no effect.
  static Ref<UIWaitingController> Open(float timeout, float delay, Action<> onTimeout);

  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Waiting; }
  bool EffectUIAnimation() const override { return false; }
  bool IsUsedInTaskChokedEvent() const override { return false; }

  float Timeout() const { return _timeout; }
  float Delay() const { return _delay; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void Update() override;

  float _timeout = kDefaultTimeout;
  float _delay = 0;
  Action<> _onTimeout;
};

// Answers the back key's question whether the mode is busy.
void RegisterRcBusyWindow();

}  // namespace velmora
