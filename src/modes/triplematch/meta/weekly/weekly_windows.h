#pragma once

#include <memory>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/meta/weekly/weekly_views.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

// Which week the lock window shows the grand reward of, and whether it says at which level the challenge opens.
struct RcWeeklyChallengePars : UIWindowData {
  int expectWeekId = 0;
  bool disableUnlockText = false;
};

// The week's steps from the last at the top down to the first, with the grand reward and the time left. Left open while
// the week ends, it shows the next week whole once that starts, and closes when none follows (offline the next week
// waits for the server's clock, and the gate says that it comes).
class RcWeeklyChallenge : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UISevenChallenge/UIWeekChallenge";
  static Ref<RcWeeklyChallenge> Open(const UIWindowDataPtr& data = {});

  const std::vector<Ref<Node>>& Rows() const { return _rows; }
  Ref<Node> Content() const { return _content; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show();
  void FollowTheWeek();
  void FillRow(Node& row, int step, const Rc::WeeklyChallengeReward& reward, const Rc::WeeklyChallenge* week);
  static Routine ScrollTo(Ref<RcWeeklyChallenge> self, int index);

  Ref<Node> _content, _template1, _template2;
  Ref<LocalizeTextMeshProUGUI> _time;
  std::vector<Ref<Node>> _rows;
  float _tick = 0;
  int _week = 0;
  EventSubscriptions _listening;
};

// How the week works, with its bar and time left. It follows the weeks as the weekly window does.
class RcWeeklyChallengeHelp : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UISevenChallenge/UIWeekChallengeHelp";
  static Ref<RcWeeklyChallengeHelp> Open(const UIWindowDataPtr& data = {});

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show();
  void FollowTheWeek();

  Ref<LocalizeTextMeshProUGUI> _time;
  float _tick = 0;
  int _week = 0;
  EventSubscriptions _listening;
};

// The grand reward of a week that cannot be played yet.
class RcWeeklyChallengeLock : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UISevenChallenge/UIWeekChallengeLock";
  static Ref<RcWeeklyChallengeLock> Open(std::shared_ptr<RcWeeklyChallengePars> pars);

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

}  // namespace velmora
