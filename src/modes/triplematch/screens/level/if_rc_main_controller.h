#pragma once

#include <optional>
#include <utility>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Animator;
class CanvasGroup;
class Text;

// One target of the level: its item and how many are still to take.
struct UITMatchMainTaskItem {
  int Cnt = 0;
  RowPtr<Rc::ItemRc> ItemRcCfg;
  Ref<Node> Obj;
};

// The level's heads-up display: title, countdown, targets, booster bar, the side tally of special items and the
// low-space tag. Its countdown runs the level out of time, and its targets decide the win.
class IFRcMainController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UITMatchMain";
  static constexpr auto kGuidePauseKey = "Guide";
  static constexpr float kAddTimeSeconds = 2;
  static constexpr float kTagSeconds = 0.2f;
  static constexpr int kTagBackMs = 1000;
  static constexpr int kLowSpaceCount = 6;
  static constexpr float kCellSlideSeconds = 0.1f;
  static constexpr float kCellFlipSeconds = 0.2f;

  static Ref<IFRcMainController> Open();
  // Readies the HUD's first frame, in a quiet frame before the level shows: its layout read, and its letters and
  // atlases drawn unseen on a stand-in dressed as the HUD shows itself before its level starts. Nothing while it is
  // open.
  static void Prepare();
  // The open HUD, or null.
  static Ref<IFRcMainController> Opened();

  UIWindowType WindowType() const override { return UIWindowType::Fixed; }
  bool EffectUIAnimation() const override { return false; }

  void FrozenTime(float seconds);
  bool IsFrozen() const { return _frozen; }
  void AddTime(float seconds);
  void SetMagnetEffectState(bool active);
  void SetBroomEffectState(bool active);
  void SetWindmillEffectState(bool active);

  bool TimeEnabled() const { return _timeEnable; }
  bool IsPaused() const { return !_pause.empty(); }
  int PauseCount(const std::string& key) const;
  bool LowSpace() const { return lowSpace; }

  std::vector<UITMatchMainTaskItem> Tasks;
  // The booster bar, index by index.
  std::vector<int> ids;
  std::vector<std::string> names;
  std::vector<int> unlocks;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A window resized mid-level: the banner beneath has another height in the interface's units.
  void RefitBannerRoom();
  // Countdown.
  void OnGameStart(const BaseEvent&);
  Routine PrepareWinWindow();
  void OnGameFinish(const BaseEvent&) { _timeEnable = false; }
  void OnTimePause(const BaseEvent& event);
  bool ClockRuns() const;
  void ShowTime(float seconds);
  void RefreshWarning();
  Routine RunFreeze(float seconds);

  // Targets.
  void BuildTasks();
  void OnTriple(const BaseEvent& event);
  Routine Disappear(Ref<Node> cell);
  float CellWidth() const;
  void MoveCellsToSlots();

  // Booster bar.
  void SetUpBoosters();
  void RefreshBooster(int id);
  void UseBooster(int index);
  // Every target met, or the level won or lost: what is left is its end's showing.
  bool IsSettled() const;
  void OnItemChange(const BaseEvent& event);
  Ref<Node> BoosterButton(int index) const;

  // Low-space tag.
  void SetUpTag();
  // Over the bar, wherever the level's box stands it.
  void PlaceTag();
  void KeepBoostersOffTheBar();
  // Where the low-space tag stands in its mask, whose foot is its pivot: wholly above the foot while it shows, wholly
  // below it while hidden.
  Vec3 TagPlace(bool shown) const;
  void MoveTag(bool shown);
  void OnCollectorChange(const BaseEvent& event);
  void OnLowSpaceTip(const BaseEvent&);
  Routine TagBack();
  void PlaceAtCollector(Node& node, Vec3 world) const;

  void EffectState(const char* path, const char* state, bool active);

  std::map<std::string, int> _pause;
  bool _frozen = false;
  // The interface's size when the level's box was last fitted to it.
  Vec2 _laidFor{0};
  // Where the booster row stands as laid out for the screen, and its size, before it steps down off the bar.
  std::optional<std::pair<float, Vec3>> _boostersLaidAt;
  // The room made along the foot for the banner, whose height in the interface's units goes with the screen's shape.
  float _bannerRoom = 0;
  bool _timeEnable = false;
  bool _destoryTime = false;
  bool lowSpace = false;
  bool destoryLowSpace = false;
  bool _started = false;
  // The last target's count has reached 0: the level is won once its cell has gone.
  bool _targetsMet = false;
  Ref<Text> _timeText;
  // The title, the countdown and the tally of special items.
  Ref<CanvasGroup> _top;
  int _shownSeconds = -1;
  Ref<Animator> _timeAnimator;
  Tween _tween;
  Ref<Node> itemFly;
  Ref<Node> propRoot;
  std::vector<int> _flyIds;
  Ref<Node> _cellTemplate;
  int _disappearing = 0;
  EventSubscriptions _listening;
};

}  // namespace velmora
