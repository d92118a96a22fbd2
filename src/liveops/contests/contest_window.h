#pragma once

#include <string>
#include <string_view>

#include "ui/windows/ui_window.h"

namespace velmora {

// The base of a contest's windows. Each closes by playing a state of its animator, ignores its buttons meanwhile, and
// runs what follows before it disappears.
class ContestWindow : public UIWindowController {
 public:
  bool IsClosing() const { return _closing; }

 protected:
  // Plays the button's sound (unless told not to) and the state, then runs `beforeClose` and destroys the window.
  // Ignored while closing. It is kept beside CloseWithAnimator, which runs its callback after the window has gone and
  // takes no heed of a close already under way.
  void CloseWithState(std::string state, Action<> beforeClose = {}, bool buttonSound = true);
  // Writes the text at once and then every second for as long as time is left; then it says that the contest has
  // ended and runs `atEnd`. The window closes once the contest's next run starts.
  void ShowLeftTime(std::string_view path, Callback<int64_t()> millisecondsLeft, Callback<std::string()> text,
                    Action<> atEnd = {});

 private:
  Routine TickLeftTime(std::string path, Callback<int64_t()> millisecondsLeft, Callback<std::string()> text,
                       Action<> atEnd);

  bool _closing = false;
  RoutineHandle _leftTime;
};

}  // namespace velmora
