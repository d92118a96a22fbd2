#pragma once

#include <span>

#include "home/lobby/super_main_controller.h"

namespace velmora {

class UIResourcesGroupController;

// A game's home, with currency bars of its own.
class HomeWithBars : public SuperMainController {
 public:
  void Show() override;
  void MoneyAnim(ResourceId resId, int subNum, float time) override;
  void InitMoney(ResourceId resId, int money) override;

 protected:
  static constexpr auto kBars = "TopGroup/ResourcesGroup";

  // May be empty.
  Ref<UIResourcesGroupController> _groupController;
};

// The tile game's home.
class Main_HomeController : public HomeWithBars {
 public:
  void Hide() override;

 private:
  void Awake() override;
};

// The screw game's home. Its backdrop covers the whole screen, so the home's room is put away while it shows, through
// the screw levels played from it, and is back before it goes.
class Main_SMHomeController : public HomeWithBars {
 public:
  // Beyond the last level the loop table repeats; without one, the last level does.
  static int RealLevelId(int level, int lastLevelId, std::span<const int> loopLevelIds);

  void Show() override;
  void Hide() override;
  void UpdateWeeklyChallenge();
  void PlayWeeklyChallengeResAnim();
  Ref<Node> WeeklyChallengeWidget() const { return Child("TopGroup/SevenChallenge"); }

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnPlayClick();
  static Routine PutRoomAwayOnceBuilt();

  bool _isShow = false;
  RoutineHandle _puttingRoomAway;
};

// The way into the triple-match lobby, which has windows of its own.
// The mode's island covers the whole screen, so the home's room is put away while it shows, and is back before it
// goes.
class Main_TMHomeController : public SuperMainController {
 public:
  void Show() override;
  void Hide() override;

 private:
  static Routine PutRoomAwayOnceCovered();

  bool _isShow = false;
  RoutineHandle _puttingRoomAway;
};

}  // namespace velmora
