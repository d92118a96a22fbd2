#pragma once

#include <map>
#include <vector>

#include "engine/routines/routine.h"
#include "home/sidebars/aux_item_base.h"
#include "ui/tools/game_ui_component.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Button;
class Image;
class LocalizeTextMeshProUGUI;
class ScrollView;
class Slider;
struct LevelRushData;

// One step of the strip: locked or reached, its number, its box, and the bar to the next step. A reached box that is
// not claimed opens by itself.
class LevelRushPreviewItemController : public GameUIComponent {
 public:
  void Refresh(LevelRushData* step, int index, bool isEnd);
  void RefreshRewardBox();
  // After its bar has filled: the box, then the reached look.
  void RefreshWithAction();
  Routine RunUpdateProgressAction();
  void ExecuteInGameOpenReward();
  void OnPreviewClick();

 private:
  void PrivateAwake() override;
  void OnDestroy() override;
  Routine OpenSoon();
  Routine OpenAfterDisappear();

  LevelRushData* _levelRushData = nullptr;
  int _idx = 0;
  Ref<Node> _lockObj, _unlockObj, _rewardObj, _lockBoxObj, _unlockBoxObj;
  Ref<LocalizeTextMeshProUGUI> _textLock, _textUnLock;
  Ref<Animator> _animator;
  Ref<Button> _button;
  Ref<Slider> _sliderNextProgress;
  RoutineHandle _opening;
};

// The track as a strip that scrolls sideways, in the main window and in the level's result windows.
class LevelRushPreviewController : public GameUIComponent {
 public:
  void Refresh();
  // Refreshes, and keeps the steps to animate between when the preview next shows.
  void RefreshInGame(int from, int to);
  Routine UpdateProgress(int from, int to);
  void SetScrollEnable(bool enable);

 private:
  void PrivateAwake() override;
  void OnEnable() override;

  std::vector<Ref<LevelRushPreviewItemController>> _items;
  std::map<int, Ref<LevelRushPreviewItemController>> _itemDict;
  int _from = 0, _to = 0;
  Ref<ScrollView> _scrollRect;
  Ref<Image> _image;
  Ref<Node> _contextTrans, _itemTemplate;
  Ref<Slider> _sliderProgress;
};

// The rush's window: the strip, the time left, play, and a box for a video.
class UIPopupLevelRushMainController : public UIWindowController {
 public:
  void Refresh();
  void RefreshState();
  void ExecuteInGameOpenReward();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnPlayClick();
  void OnCloseClick();
  void OnWatchRvClick();
  void AutoCollectReward(bool afterVideo);
  Routine UpdateTimer();
  Routine CloseAfterDisappear(bool openBox);

  Ref<Animator> _animator;
  Ref<LocalizeTextMeshProUGUI> _timerText;
  Ref<LevelRushPreviewController> _levelRushPreviewCtr;
  Ref<Node> _buttonPlay, _adGroup, _buttonWatchAd, _adLoading;
  RoutineHandle _timer, _autoCollect;
  bool _closing = false;
};

// The rush's entry on the lobby's left side bar: time left and how far the track is climbed.
class UIButtonLevelRush : public Aux_ItemBase {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  Routine UpdateTimer();

  Ref<LocalizeTextMeshProUGUI> _timerText, _rankText;
  Ref<Image> _sliderProgress;
  RoutineHandle updateTimer;
};

}  // namespace velmora
