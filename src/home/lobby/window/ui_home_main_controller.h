#pragma once

#include <array>
#include <map>

#include "economy/core/resource_id.h"
#include "engine/core/ordered_map.h"
#include "home/lobby/lobby_kinds.h"
#include "home/lobby/super_main_controller.h"
#include "home/lobby/window/bubble_data.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class BaseEvent;
class LocalizeTextMeshProUGUI;
class Main_SMHomeController;

// The screen between levels. It shows one view at a time, with the tabs, bars and buttons that go with it. It is never
// closed for a level, only moved away. Its static functions do nothing, or give nothing, while there is no lobby.
class UIHomeMainController : public UIWindowController {
 public:
  using UIType = velmora::UIType;
  using AuxUIType = velmora::AuxUIType;
  using LeftAuxItemBaseSortType = velmora::LeftAuxItemBaseSortType;
  using RightAuxItemBaseSortType = velmora::RightAuxItemBaseSortType;
  using SMLeftAuxItemBaseSortType = velmora::SMLeftAuxItemBaseSortType;
  using SMRightAuxItemBaseSortType = velmora::SMRightAuxItemBaseSortType;

  METHODS(UIHomeMainController, OnSwitchClick, CheckCanShowTm);

  static constexpr Vec2 showPosition = SuperMainController::showPosition;
  static constexpr Vec2 hidePosition = SuperMainController::hidePosition;

  static inline Ref<UIHomeMainController> mainController;
  // The player has only just arrived, and the tabs and the screw home's Play do not answer yet.
  static bool IsBackHomeing();

  // Showing. ShowUI opens the window if need be. Without `isAnim` neither calls back.
  static void ShowUI(bool isAnim, bool isImmediately = false, Action<> endCall = {});
  static void HideUI(bool isAnim, bool isImmediately = false, Action<> endCall = {});
  static void OnSetIsEnterHome(bool isBacking);

  // Views and side bars
  void SwitchUI(UIType type, bool playAnim);
  void OnForceBackToMainHome();
  // What the tile tab's tap does, for a mode's home that leads back to the tiles.
  void OpenTheTileHome() { OnTileTabClick(); }
  bool IsRoomUIShow() const { return curUIType == UIType::Room; }
  Ref<SuperMainController> GetMainController(UIType type) const { return _mainControllers.ValueOr(type); }
  static Ref<SuperMainController> GetAuxController(AuxUIType type);
  static Ref<Node> GetMainToggleTransform(UIType type);
  static void UpdateAuixControllers();
  static void UpdateWeeklyChallenge();
  Routine HandleWeeklyChallenge();

  // Currency bars
  static void MoneyAnim(ResourceId resId, int subNum, float time);
  static void InitMoney(ResourceId resId, int money);
  static void PlayResBarAnim(ResourceId resId);
  static void PlaySMWeeklyChallengeResAnim();
  // Shows the bar that keys of this kind are about to fly to.
  static void FlyKey(ResourceId resId);
  static Ref<Node> GetMoneyImage();
  static Ref<Node> GetSMMoneyImage();
  static Ref<Node> GetGoldImage();
  static Ref<Node> GetStarImage(ResourceId resId);
  static Ref<LocalizeTextMeshProUGUI> GetMoneyText();
  static Ref<LocalizeTextMeshProUGUI> GetSMMoneyText();
  static Ref<LocalizeTextMeshProUGUI> GetStarText(ResourceId resId);
  // Lift the bars above a window, or by some steps, and put them back.
  void SetSortingOrder(const UIWindow* window);
  void UpdateSortingOrder(int delta);
  void RestoreSortingOrder() { SetBarsOrder(_resSortingOrder); }

  // Flights and effects
  Vec3 FlyPos() const { return Child("Root/FlyPos")->LocalPosition(); }
  Ref<Node> GetAnimationParent() const;
  static Ref<Node> GetRootTransform();
  static void PlayUnLockRoomEffect(float delay);
  static void SceneBlurEnabel(bool enabled);

  // Labels and hints
  void UpdateLevelText();
  void RefreshKeyState();
  void RefrshTipsIcon();
  void RefrshAsmrReminder(bool show);
  void InitBubbleData(std::string_view path, UIType type);
  static void UpdateBubbles();
  static void UpdateRoomBubbles();
  static void HideBubbles();
  static bool CanShowRcBtnGuide();
  void CheckCanShowTm();
  // The triple-match lobby gives the tabs back once its own steps have run.
  void AllowTabChange() { _isNotCanChangeTab = false; }
  bool CanChangeTab() const { return !_isNotCanChangeTab; }

  // Between the main rooms and the collect room.
  void OnSwitchClick();

  // In the room and album views the key steps back as their own buttons do: a piece's style panel closes first, then
  // the view goes back to the home. In the home itself it is the scene's to answer.
  bool OnBack() override;

  UIType curUIType = UIType::None;

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AddViews();
  void AddSideBars();
  void AddListeners();
  void InitAnimGroups();
  void ShowStartView();
  // Both columns shrink alike, so that their entries stay one size.
  struct ColumnPair {
    Ref<SuperMainController> left, right;
  };
  static void FitColumns(const ColumnPair& columns);
  Ref<Main_SMHomeController> ScrewHome() const;

  void ShowOnlyCurrentView();
  void RefreshAsmrEntry();
  void RefreshTabs();
  void FollowWindowOrder();
  void SetBarsOrder(int order);
  void ShowKeyBars(bool keys, bool collectKeys);

  void ShowDailyDecorationHint();
  void UpdateDecorationRedPoint(bool show);
  void UpdateMoreGamesRedPoint();
  void ShowSettingsRedPoint(bool show);
  void OnUpdateRedPoint(const BaseEvent& event);

  void BindButtons();
  void RegisterGuideTargets();
  void StartFirstGuides();
  // These click, switch with animation, and vibrate. The second is false while the tabs do not answer.
  void GoTo(UIType type);
  bool TryTab(UIType type);
  // A tab that shows the room, tapped over the mode's island or the screw home while the room is put away, waits for
  // the room to come back behind them, taps held meanwhile, and then takes the tap: true while it waits.
  bool WaitsForTheRoom(void (UIHomeMainController::*click)());
  void OnPlayClick();
  void OnTileTabClick();
  void OnScrewTabClick();
  void OnTripleMatchTabClick();
  void OnDecorationClick();
  void OnBackHomeClick();
  void OnAsmrClick();
  void OnTripleMatchShortcutClick();

  OrderedMap<UIType, Ref<SuperMainController>> _mainControllers;
  OrderedMap<AuxUIType, Ref<SuperMainController>> _auxiliaryControllers;
  // The tile game's columns and the screw mode's, fitted each frame.
  std::array<ColumnPair, 2> _fittedColumns;
  std::map<UIType, BubbleData> _bubbleDatas;
  // The triple-match lobby has taken over, and has tabs of its own.
  // When the arrival ends, in unscaled seconds. A moment rather than a timer: a scene passage kills the tweens, and a
  // killed timer would leave the tabs locked.
  static inline double arrivalEnds = 0;
  bool _isNotCanChangeTab = false;
  bool _bringingRoomBack = false;
  int _resSortingOrder = 0;
};

}  // namespace velmora
