#include "liveops/contests/contest_window.h"

#include "engine/animation/animator.h"
#include "liveops/core/activities/activity_clock.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"

namespace velmora {

void ContestWindow::CloseWithState(std::string state, Action<> beforeClose, bool buttonSound) {
  if (_closing) return;
  _closing = true;
  if (buttonSound) AudioManager::Instance().PlaySound("sfx_button_m");
  auto close = [this, beforeClose = std::move(beforeClose)] {
    _closing = false;
    CloseWindowWithinUIMgr(true, beforeClose);
  };
  CloseAfterAnimation(std::move(state), std::move(close), false);
}

void ContestWindow::ShowLeftTime(std::string_view path, Callback<int64_t()> millisecondsLeft,
                                 Callback<std::string()> text, Action<> atEnd) {
  StopRoutine(_leftTime);
  _leftTime =
      StartRoutine(TickLeftTime(std::string(path), std::move(millisecondsLeft), std::move(text), std::move(atEnd)));
}

Routine ContestWindow::TickLeftTime(std::string path, Callback<int64_t()> millisecondsLeft,
                                    Callback<std::string()> text, Action<> atEnd) {
  // What the window shows belongs to its run: once the next starts, which a clock moved far ahead may bring between
  // two seconds, the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  const auto endOfRun = [&] { return static_cast<int64_t>(ActivityClock::Now()) + millisecondsLeft(); };
  const int64_t end = endOfRun();
  while (millisecondsLeft() > 0) {
    if (endOfRun() > end + kLaterRunMs) {
      CloseWindowWithinUIMgr(true);
      co_return;
    }
    SetText(path, text());
    co_await Seconds(1);
  }
  // The last second's text would stay, however long ago the contest ended.
  SetText(path, Localized("UI_bp_end"));
  if (atEnd) atEnd();
  while (millisecondsLeft() <= 0) co_await Seconds(1);
  CloseWindowWithinUIMgr(true);
}

}  // namespace velmora
