#pragma once

#include "framework/events/event_dispatcher.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class BaseEvent;

// Shows the energy item with its countdown, and sells a refill.
class UIItemEnergy : public UIWindowForRcOnly {
 public:
  static Ref<UIItemEnergy> Open();
  bool IsTouchBgClose() const override { return true; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override { RefreshCountdown(); }
  void Refresh();
  void RefreshCountdown();
  void OnItemUpdate(const BaseEvent& event);
  void OnBuyClick();

  bool _wasUnlimited = false;
  // Whether a refill is waited for, so that its time is known.
  bool _waitKnown = false;
  EventSubscriptions _listening;
};

}  // namespace velmora
