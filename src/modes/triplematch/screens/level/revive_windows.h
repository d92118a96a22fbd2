#pragma once

#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

// What the time-out and the full-bar revive windows do differently.
struct ReviveTraits {
  std::string_view path;
  // The revive rows' type, also the offer's show reason: 1 time-out, 2 full bar.
  int type;
  std::string_view fallbackPlacement;
  // The group of the play and watch buttons, and the play text under the play button.
  std::string_view buttonGroup;
  std::string_view playText;
  std::string_view freeTextTerm;
  // Whether a free continue counts as a revive taken.
  bool freeContinueCounts;
};

// The offer to go on when the level is lost: for coins, for free after buying an offer shown here, by a video, or
// give up after a confirmation. Reports through its data whether the player goes on.
class IFRcReviveController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kFirstPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAMEFAIL_COINS";
  static constexpr auto kBase = "Root/Root2/layout2/BGL_ReplaceDiff/";
  static constexpr float kTouchBlockSeconds = 1.5f;

  // The time-out and the full-bar window take the same data: all either needs is whom to tell whether the player went
  // on (true) or gave up.
  struct Data : UIWindowData {
    Action<bool> handleClick;
  };

  bool CanFreeRevive() const { return canFreeRevive; }
  int ShowReviveType() const { return showReviveType; }
  const std::string& ConstPlaceId() const { return constPlaceId; }

 protected:
  explicit IFRcReviveController(const ReviveTraits& traits) : _traits(traits) {}

  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnDestroy() override;
  void OnRectChanged() override;

 private:
  RowPtr<Rc::Revive> Row() const;
  std::string Node(std::string_view path) const { return std::string(kBase) + std::string(path); }
  std::string ButtonPath(std::string_view path) const {
    return std::string(kBase) + std::string(_traits.buttonGroup) + std::string(path);
  }
  void ShowRewards(const Rc::Revive& row);
  void RefreshWatchView();
  void OnWatch();
  void OnVideo(bool watched, std::string placement);
  void OnContinue();
  void Revive(bool countIt);
  void OnGiveUp();
  // Hides the offer while the question whether to quit stands over it, whichever way the question ends.
  Routine StandAsideForTheQuestion();
  void OnFreeContinue(const BaseEvent&);
  Routine BannerFit();
  // Stands the offer above the banner along the screen's foot, smaller where the room there is too short for it.
  void FitAboveBanner();

  const ReviveTraits& _traits;
  // The offer's scale as its layout gave it; set once it has been fitted.
  std::optional<Vec3> _laidScale;
  Action<bool> _handleClick;
  RoutineHandle _standingAside;
  int showReviveType = 0;
  bool canFreeRevive = false;
  bool isAdPlay = false;
  std::string constPlaceId;
  EventSubscriptions _listening;
};

class IFRcTimeOutController : public IFRcReviveController {
 public:
  static const ReviveTraits kTraits;
  IFRcTimeOutController() : IFRcReviveController(kTraits) {}
  static void Open(Action<bool> handleClick);
};

class IFRcSpaceOutController : public IFRcReviveController {
 public:
  static const ReviveTraits kTraits;
  IFRcSpaceOutController() : IFRcReviveController(kTraits) {}
  static void Open(Action<bool> handleClick);
};

}  // namespace velmora
