#pragma once

#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Image;
class Slider;
class Text;

// The golden hatter's tiers with their rewards, the reached ones marked, and a slider at the current one.
class IFRcYellowHat : public Component {
 public:
  static constexpr float kHelpRatio1 = 0.318f, kHelpRatio2 = 0.656f;

  void SetSliderValue(float r1, float r2);

 protected:
  void Awake() override;

 private:
  int _winCnt = 0;
};

// The golden hatter explained.
class IFRcYwllowHatHelp : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UILevelPuffHelp";
  static void Open();
  // Readies the renderer for its first opening.
  static void Prepare();

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

// The weekly challenge's part of the prepare window: its item, its progress and the week's time left.
class IFRcLevelPrepareWeeklyChallenge : public Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();
  void UpdateTimes();

  float _tick = 0;
  bool isUnlock = false;
  bool hasBuff = false;
};

// Between the lobby and a level: its number and difficulty, the boosts to take, and the lives it costs.
class IFRcLevelPrepareView : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UILevelPreparation";
  static constexpr int kBuffItemId = 50304;
  static void TryToOpen();
  static void Open();
  // For the lobby that shows the level button: readies the window's first opening as soon as its pictures are in hand.
  static Routine PrepareWhenReady();

  void PlayOnClick();
  void CloseOnClick();
  void GoldenHatterHelpOnClick() { IFRcYwllowHatHelp::Open(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void RefreshBoost(const BaseEvent&);

  Ref<IFTMatchBoostItem> item1, item2;
  EventSubscriptions _listening;
};

}  // namespace velmora
