#pragma once

#include <memory>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class CanvasGroup;
class ChestShowQiPao;
class LocalizeTextMeshProUGUI;
class P_SandyTreasureBase;
class P_SandyTreasureBoxBase;
class P_SandyTreasureChestItemBase;
class Slider;
class BaseEvent;

// Invites the player to the open treasure (show type 1), or tells the level at which it opens (0).
class SandTreasurePop : public UIWindowController {
 protected:
  explicit SandTreasurePop(const SandTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void OnClickPlayBtn();
  void OnClickCloseBtn();
  Routine CloseAfterHide(bool play);
  void OnPlay();
  void ShowState();
  bool Ended() const;

  SandTreasureActivity& Treasure() const { return SandTreasureActivity::Of(_traits); }

  const SandTraits& _traits;
  Ref<Animator> animator;
  bool isPlayingAnim = false;
  int showType = 0;
  // The home's queue opened it.
  bool isPop = false;
  // Where the popup shows the time left.
  Ref<LocalizeTextMeshProUGUI> _timeText;
  float updaRate = 1;
  bool stopUpdate = false;
  // The end of the run that the popup was opened in, in server milliseconds.
  int64_t _runEnd = 0;
};

// The rules, from the main window.
class SandTreasurePopInfo : public UIWindowController {
 protected:
  explicit SandTreasurePopInfo(const SandTraits&) {}

 private:
  void PrivateAwake() override;
  void OnClickCloseBtn();
  Routine CloseAfterHide();

  Ref<Animator> animator;
  bool isPlayingAnim = false;
};

// The treasure's entry on the lobby's left side bar: the time left, and the shovels of a counted win, played on the
// way home.
class SandTreasureButton : public Aux_ItemBase {
 public:
  // Nothing while the entrance is not to show.
  static Ref<Component> CreateHomeUI(const SandTraits& traits, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  explicit SandTreasureButton(const SandTraits& traits) : _traits(traits) {}

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void UpdateTimer();
  void OnBackHome();

  SandTreasureActivity& Treasure() const { return SandTreasureActivity::Of(_traits); }

  const SandTraits& _traits;
  Ref<Animator> iconAni;
  Ref<LocalizeTextMeshProUGUI> _textTime, _text;
  float _interval = 1;
  float _lastTime = 0;
};

// The treasure itself: the layer's box of silhouettes above its sand, the shovels, the time left and the five chests.
// A tap on the sand digs; a found item flies into the box; a passed layer opens its box, lights its chest and slides
// the next, larger layer in; after the last a banner grows. The first visit has a guide of three steps.
class SandTreasureMain : public UIWindowController {
 public:
  static constexpr float unlockItemFlyTime = 0.6f;
  static constexpr float unlockProgressAniTime = 1;
  static constexpr float finishAniTime = 0.5f;
  static constexpr float tipsAniTime = 0.3f;
  static constexpr float tipsStayAniTime = 0.3f;
  // How far to the side a board waits before it slides in.
  static constexpr float kSlideOut = 888;

  int GuideState() const { return curGuideState; }

 protected:
  explicit SandTreasureMain(const SandTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;
  void Update() override;

  void FitPlay();
  void InitViewInfo();
  void UpdateInfo(int layer);
  void UpdateChestShow();
  void UpdateSliderShow();
  void UpdateShovelShow();
  void UpdateViewTimer();

  void OnSandyTreasureGridItemClick(bool isUnLockItem);
  void OnSandyTreasureGridItemAni(bool isUnLockItem, SandItem* item);
  void OnSandyTreasureUnlockItem(SandItem& item);
  bool CheckProgress();
  Routine DisposePassCurProgress();
  void OnSandyTreasureChestItemClick(const BaseEvent& event);
  void OnSandyTreasureChestGetReward(const BaseEvent& event);
  void OnSandyTreasureShowTips(const BaseEvent& event);
  Routine CheckGuideNextFrame();
  void CheckGuide();
  void DisposeGuide();

  void OnClickInfoButton();
  void OnClick_CloseButton();
  void OnClickCountBtn();
  void OnClickGuideBtn();
  Routine CloseAfterHide();

  Ref<P_SandyTreasureBoxBase> GetBox(bool isCur) const { return (showType == 1) == isCur ? box1 : box2; }
  Ref<P_SandyTreasureBase> GetSandy(bool isCur) const { return (showType == 1) == isCur ? sandy1 : sandy2; }
  void ChangeShowType() { showType = showType == 1 ? 2 : 1; }
  SandTreasureActivity& Treasure() const { return SandTreasureActivity::Of(_traits); }
  StorageSandyTreasureActivity& Record() const;

  const SandTraits& _traits;
  Ref<Animator> animator;
  bool isPlayingAnim = false;
  Ref<P_SandyTreasureBoxBase> box1, box2;
  Ref<P_SandyTreasureBase> sandy1, sandy2;
  std::vector<Ref<P_SandyTreasureChestItemBase>> chests;
  Ref<ChestShowQiPao> chestShowQiPao;
  Ref<CanvasGroup> boxCanvasGroup, sandyCanvasGroup, tipsCanvasGroup;
  Ref<Node> _boxPar, _sandyPar, _chestPar, _countBG, _countQiPao, _boxRewardShowPar, _itemAniPar;
  Ref<Node> _complete, _completeEffect, _tipsPar, _guidePar, _guideTempPar, _guildHead, _mask;
  Ref<Node> _guide[3];
  Ref<Node> _play;
  float _fittedHeight = 0;
  Ref<Slider> _rewardSlider;
  Ref<LocalizeTextMeshProUGUI> _timeText, _countText, _tipInfo;
  std::vector<RoutineHandle> _animationRoutines;
  std::vector<Tween> tweens;
  Tween tipShowTween, tipStayTween, tipHideTween;
  RoutineHandle _guideCheck;
  std::shared_ptr<SandItems> curItemDatas;
  bool curProgressIsComplete = false;
  ResList getResData;
  int showType = 1;
  int curGuideState = 0;
  Ref<Node> curGuideTempObj;
  float updaRate = 1;
  bool stopUpdate = false;
  // The end of the run whose boards the window shows, in server milliseconds.
  int64_t _runEnd = 0;
  int _pressFrame = -1;
  EventSubscriptions _listening;
};

// The tile mode's windows.
class SandyTreasurePopController : public SandTreasurePop {
 public:
  SandyTreasurePopController() : SandTreasurePop(kTileSandTreasure) {}
};
class SandyTreasurePopInfoController : public SandTreasurePopInfo {
 public:
  SandyTreasurePopInfoController() : SandTreasurePopInfo(kTileSandTreasure) {}
};
class SandyTreasureButtonController : public SandTreasureButton {
 public:
  SandyTreasureButtonController() : SandTreasureButton(kTileSandTreasure) {}
};
class SandyTreasureMainController : public SandTreasureMain {
 public:
  SandyTreasureMainController() : SandTreasureMain(kTileSandTreasure) {}
};

}  // namespace velmora
