/*
 * Shows a waiting window that counts down each frame, then runs a callback and closes itself. Open
 * passes the times in as window data and sets the callback afterwards; the back key reads the
 * window's state through a small port.
 */
#include "modes/triplematch/screens/ui_waiting_controller.h"

#include "engine/timing/time.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

Ref<UIWaitingController> UIWaitingController::Open(float timeout, float delay, Action<> onTimeout) {
  auto data = std::make_shared<Data>();
  data->timeout = timeout;
  data->delay = delay;
  const auto window = UIManagerForRcOnly::Instance().OpenWindow<UIWaitingController>(kPath, data);
  // Must follow OpenWindow, because OnOpenWindow clears the callback.
  if (window) window->_onTimeout = std::move(onTimeout);
  return window;
}

void UIWaitingController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  // Restarts what the layout animates.
  OwnNode().SetActive(false);
  OwnNode().SetActive(true);
}

void UIWaitingController::OnOpenWindow(const UIWindowDataPtr& data) {
  // Missing data, or data of another type, gives the defaults: 10 seconds and no delay.
  const auto* wait = dynamic_cast<const Data*>(data.get());
  _timeout = wait ? wait->timeout : kDefaultTimeout;
  _delay = wait ? wait->delay : 0;
  _onTimeout = nullptr;
}

void UIWaitingController::Update() {
  if (!IsWindowOpened() || !IsOpening()) return;
  _timeout -= Time::DeltaTime();
  if (_timeout > 0) return;
  // Taken out first, so that a callback which opens a new wait keeps it.
  std::exchange(_onTimeout, nullptr)();
  // The callback may have closed this window or restarted it with a fresh time, so both are tested
  // again.
  if (IsWindowOpened() && _timeout <= 0) CloseWindowWithinUIMgr(/*destroy=*/true);
}

void RegisterRcBusyWindow() {
  struct Busy : RcBusyWindowPort {
    bool IsOpen() const override { return UIManagerForRcOnly::Instance().IsWindowOpened<UIWaitingController>(); }
  };
  rcBusyWindow.Emplace<Busy>();
}

}  // namespace velmora
