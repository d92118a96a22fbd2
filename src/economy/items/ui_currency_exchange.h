#pragma once

#include <string>

#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

struct UICurrencyExchangeData : UIWindowData {
  int itemId = 0;
  // How many are missing.
  int itemCount = 0;
  Action<> onFinish;
  // A text key.
  std::string title;
};

// The "not enough" window. It makes up missing coins, and for anything else leads to the store.
class UICurrencyExchange : public UIWindowForRcOnly {
 public:
  static constexpr auto RES_PATH = "Common/Prefabs/UICurrencyExchange";

  static Ref<UICurrencyExchange> Open(UICurrencyExchangeData data);
  bool IsTouchBgClose() const override { return true; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnExchangeClick();

  UICurrencyExchangeData _data;
};

}  // namespace velmora
