#pragma once

#include <vector>

#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// A screw level's pause: the sound switches, the level, the player's id and the version, to go on or to quit.
class UIQuitGameController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void ShowSwitches();
  void OnCloseBtn();
  void OnQuitBtn();

  bool closing = false;
};

// The last word before a level is left: what the player loses, and a replay for one life.
class UISettlementInterruptController : public UIWindowController {
 public:
  enum class DetainmentType { Retention = 0, Enery = 1 };
  enum class RetentionDetainmentType { WeeklyChallengeItem = 0, StreakBallon = 1, BullsEye = 2, WinStreak = 3 };
  struct ViewData {
    bool showQuitBtn = false;
    DetainmentType detainmentType = DetainmentType::Enery;
    std::vector<RetentionDetainmentType> retentionTypes;
  };

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseBtn();
  void OnQuitBtn();
  void OnRePlayBtn();

  ViewData viewData;
  bool closing = false;
  // Where the layout sets the replay button's word, beside its price.
  Vec2 replayTextAt;
};

}  // namespace velmora::ScrewScripts
