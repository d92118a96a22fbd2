/*
 * Runs two separate checks after each frame and reports what they find. One adds up the time that
 * taps have been blocked with nothing to explain it; the other samples the amount of live work and
 * looks for a window of samples that only rises. Each has its own flag, set when it reports and
 * cleared when its condition ends, so one long stall gives one report. Both end in Report, which
 * keeps the latest text and raises the engine error.
 */
#include "drive/stall_watch.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/engine.h"
#include "engine/tweens/tween.h"
#include "engine/tweens/tween_runner.h"
#include "engine/tweens/tween_state.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/rc_loading.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// Why taps reach nothing, or empty when they would: the event system is off, or the interface's root lets no touch
// through.
std::string_view InputSwitchedOff() {
  if (!EventSystem::IsDelivering()) return "the event system is off";
  // With no interface root there is no touch block or canvas group to ask, so input counts as on.
  if (!UIRoot::HasInstance()) return {};
  const UIRoot& root = UIRoot::Instance();
  if (root.IsInputDisable()) return "the touch block is up";
  const Ref<CanvasGroup> group = root.mRootCanvas ? root.mRootCanvas->OwnNode().Get<CanvasGroup>() : nullptr;
  if (group && !group->Interactable()) return "the interface takes no touch";
  return {};
}

bool WindowShows(std::string_view path) {
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(path);
  return window && window->OwnNode().ActiveInHierarchy();
}

// What takes input for a moment of its own, and gives it back when it ends.
std::string_view WhatHoldsInput() {
  // Until the window manager exists, blocked input is put down to the start and is not timed as a
  // stall.
  if (!UIManager::HasInstance()) return "the start";
  if (WindowShows(UINameConst::UIGuidePortrait)) return "a guide";
  if (MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide()) return "a guide";
  for (const char* transition : {UINameConst::LoadingTransition, UINameConst::UITransition}) {
    // Being open is enough here, while the guide's portrait above must also be active in the
    // hierarchy.
    if (UIManager::Instance().GetOpenedWindowByPath(transition)) return "a transition";
  }
  // Won rewards fly home one after another, a room shows itself finished: each moves on the screen on its way to an
  // end, as an idle sparkle that loops for ever does not.
  if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UICommonFly)) return "rewards flying";
  // A paused tween does not count, or it could excuse blocked input for as long as it stayed
  // paused. One with neither a subject nor a target is passed over as well.
  const auto moving = [](const TweenState& tween) {
    return tween.IsAlive() && tween.playing && !tween.IsEndless() && !tween.IsComplete() &&
           (tween.subject.Address() || tween.target.Address());
  };
  if (!TweenRunner::Instance().Select(moving).empty()) return "something on its way";
  if (UIManagerForRcOnly::HasInstance()) {
    const UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
    if (windows.GetOpenedWindow<RcLoadingTransMgr>() || windows.GetOpenedWindow<RcUILoading>()) return "a transition";
  }
  return {};
}

int64_t CountNodes(const Node& node) {
  int64_t count = 1;
  for (const Node* child : node.ChildSpan()) count += CountNodes(*child);
  return count;
}

}  // namespace

StallWatch::Work StallWatch::CountWork() {
  Work work;
  for (const Node* root : Engine::Instance().Roots()) work.nodes += CountNodes(*root);
  work.routines = static_cast<int64_t>(RoutineScheduler::Instance().Count());
  work.tweens = Tweens::ActiveCount();
  return work;
}

void StallWatch::AfterFrame(double frameSeconds) {
  WatchInput(frameSeconds);
  WatchWork(frameSeconds);
}

void StallWatch::WatchInput(double frameSeconds) {
  const std::string_view why = InputSwitchedOff();
  // The search for an excuse, which goes through the tweens, runs only in frames where input is
  // blocked.
  const bool off = !why.empty() && WhatHoldsInput().empty();
  if (!off) {
    _onSeconds += frameSeconds;
    // The blocked time outlives a short return of input: 6 s off, half a second on and 5 s off add
    // up to 11 s and are reported. Only a full second on clears it and lets the next stall be
    // reported.
    if (_onSeconds >= kInputBackSeconds) _offSeconds = 0, _inputReported = false;
    return;
  }
  // A single blocked frame starts the second of restored input over again.
  _onSeconds = 0;
  _offSeconds += frameSeconds;
  if (_offSeconds > kLongestInputOffSeconds && !_inputReported) {
    _inputReported = true;
    std::string windows;
    if (UIManager::HasInstance()) {
      for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
        if (window && window->OwnNode().ActiveInHierarchy())
          windows += (windows.empty() ? "" : ", ") + window->OwnNode().Name();
      }
    }
    Report(
        fmt::format("input has been switched off for {:.0f} s with no guide, lesson or transition on the screen "
                    "({}; windows open: {}; guide waiting: {})",
                    _offSeconds, why, windows.empty() ? "none" : windows,
                    GuideSubSystem::HasInstance() && GuideSubSystem::Instance().Current()
                        ? GuideSubSystem::Instance().Current()->guideId
                        : "none"));
  }
}

void StallWatch::WatchWork(double frameSeconds) {
  _sinceCount += frameSeconds;
  if (_sinceCount < kSecondsBetweenCounts) return;
  // Starting again from zero drops what ran over the interval, so a long frame delays later counts
  // and never causes two at once.
  _sinceCount = 0;
  _counts.push_back(CountWork());
  // The window slides: the oldest count leaves as the thirty-first comes in, and nothing is judged
  // before there are thirty.
  if (std::ssize(_counts) > kRisingCounts) _counts.pop_front();
  std::string grows;
  if (std::ssize(_counts) == kRisingCounts) {
    for (const auto& [name, field] : {std::pair{"nodes", &Work::nodes}, std::pair{"routines", &Work::routines},
                                      std::pair{"tweens", &Work::tweens}}) {
      // The search is for a neighbouring pair in which the later count is not higher. Finding none
      // means a strict rise, so 100, 101, 101 does not qualify.
      const bool rising = std::ranges::adjacent_find(_counts, [field](const Work& a, const Work& b) {
                            return b.*field <= a.*field;
                          }) == _counts.end();
      if (rising)
        grows += fmt::format("{}{} from {} to {}", grows.empty() ? "" : ", ", name, _counts.front().*field,
                             _counts.back().*field);
    }
  }
  // The flag is shared by the three counts: while one keeps rising, another that joins it brings
  // no second report. The flag clears once none of them rises through the whole window.
  if (grows.empty()) {
    _workReported = false;
  } else if (!_workReported) {
    _workReported = true;
    // Thirty counts have 29 gaps between them, so the text says 290 s.
    Report(fmt::format("a frame's work has grown at every count for {:.0f} s: {}",
                       (kRisingCounts - 1) * kSecondsBetweenCounts, grows));
  }
}

void StallWatch::Report(std::string what) {
  _lastReport = what;
  EngineErrors::Report(what);
}

}  // namespace velmora
