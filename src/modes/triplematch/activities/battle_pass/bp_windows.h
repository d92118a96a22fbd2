#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_bubble.h"
#include "modes/triplematch/activities/battle_pass/bp_config.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "ui/lists/table_view_tm.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class Animator;
class Image;
class Layout;
class LocalizeTextMeshProUGUI;
class RectTransform;
class Slider;

namespace RcBattlePass {

class UIRewardCellTM;

// Where the purchase window was opened from: 0 the pass, the store or the lobby; 1 and 2 the revive windows of a
// time-out and of a full bar, to which it returns once paid.
struct BuyGoldenTicketParams : UIWindowData {
  explicit BuyGoldenTicketParams(int source = 0) : sourceType(source) {}
  int sourceType = 0;
};

NAMED_ENUM(GoldenPassScrollStatus, Enter = 0, AutoScroll = 1, Normal = 2);

// The pass as a list: a title row, a row for each level with its free and golden slot, and the loop reward. On opening
// it replays the points won since the last look, level by level, and then scrolls to the first row that wants a tap.
class UIMain : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "RcBattlePass/Prefabs/UIBattlePassMain";
  static constexpr float kTitleHeight = 178, kLevelHeight = 230, kLoopHeight = 408;
  static void Open();

  void ShowBubble(Ref<Node> target);
  void HideBubble();
  void SetScrollEnabled();
  GoldenPassScrollStatus ScrollStatus() const { return _scrollStatus; }
  int CurShowLevel() const { return curShowLevel; }
  int FirstShowIndex() const { return firstShowIndex; }
  bool IsShowingProAni() const { return isShowingProAni; }
  Ref<TableView_TM> Table() const { return _tableViewTM; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool LevelUp();
  void ShowProgressAni();
  void ShowAddAni(int curLevel, float time);
  Routine RefreshTableViewAndScroll();
  int GetFirstShowIndex() const;
  void InitItemCells();
  void OnCellInit(TableView_TM::Cell cell, int index);
  TableView_TM::Cell GetCell(int index);
  float GetCellSize(int index) const;
  void OnCellMove(TableView_TM::Cell cell, int index);
  void RefreshProgress(const BaseEvent& event);
  void OnBuySuccess(const BaseEvent& event);
  void RefreshBuyGroup();
  void OnBuyClick();
  void OnCloseClick();
  void ShowCounter(int value, int target);
  bool GuideShowing() const;
  RowPtr<Config::Rewards> RowOfLevel(int level) const;

  Rows<Config::Rewards> rewardsList;
  GoldenPassScrollStatus _scrollStatus = GoldenPassScrollStatus::Enter;
  bool needPlayScrollAni = false;
  int curShowLevel = 0;
  int firstShowIndex = 0;
  bool isShowingProAni = false;
  Ref<UIRewardCellTM> _enterSelectCellTM;
  bool stopUpdate = false;
  PassBubble _bubble;
  Tween t;
  Tween barTween;
  std::shared_ptr<Layout> tableViewItemObj;
  Ref<TableView_TM> _tableViewTM;
  Ref<Node> buyGroup;
  Ref<Slider> _slider;
  Ref<LocalizeTextMeshProUGUI> _counterText;
  Ref<LocalizeTextMeshProUGUI> _levelText;
  Ref<Node> upVfx;
  Ref<LocalizeTextMeshProUGUI> _timeText;
  EventSubscriptions _listening;
};

// The rules. A hurried tap in its first moments does not close it.
class UIHelp : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "RcBattlePass/Prefabs/UIBattlePassHelp";
  static constexpr float kClosableAfter = 2.5f;
  static void Open();

 protected:
  void PrivateAwake() override;
  void Update() override;

 private:
  void OnClose();
  float _countdown = kClosableAfter;
};

// Everything that the golden rewards of all levels add up to, the price and the time left; it buys through the shop.
class UIBuyGoldenTicket : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "RcBattlePass/Prefabs/UIBattlePassBuy";
  static void Open(std::shared_ptr<BuyGoldenTicketParams> data);

  int SourceType() const { return sourceType; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;

 private:
  void RefreshRewardUI();
  void OnPurchaseClick();
  void OnPaid(const BaseEvent& event);
  // When the pass ends, in server milliseconds: now, once it has passed.
  static int64_t RunEnd();

  int shopId = 0;
  int sourceType = 0;
  // The end of the pass that the window was opened in.
  int64_t _runEnd = 0;
  EventSubscriptions _listening;
};

// Thanks for a purchase from the lobby side; a tap after its first second closes it and the purchase window.
class UIBuyGoldenReward : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "RcBattlePass/Prefabs/UIBattlePassBuyReward";
  static void Open();

 protected:
  void PrivateAwake() override;
  void Update() override;

 private:
  void OnTap();
  float time = 1;
};

// The golden pass's offer inside a revive window; it hides after any purchase of the pass.
class UIBattlePassReviveGiftPack : public Component {
 public:
  // 1 from the time-out window, 2 from the full bar's.
  void Init(int showReason);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBuy();
  void OnBought(const BaseEvent& event);

  int _showReason = 0;
  EventSubscriptions _listening;
};

// The pass's button in the lobby: a ring that fills toward the next level, a countdown, a claim badge, and the points
// of a won level popping up.
class UIEntrance : public Activity::ActivityEntrance<UIEntrance> {
 public:
  static constexpr auto kAsset = "ZoderurAzedozo/RcSystem/Entrance/Prefabs/Entrance_TMBattlePass";
  static constexpr bool kFirstInRow = true, kReportsShown = true;
  static bool IsShow();
  static Activity::ActivityModel& EntranceModel();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void UpdateTime() override;
  void OnClick() override;

 private:
  void Refresh();
  void UpdateProgress(bool isAni);
  void RefreshBadge();
  void OnLobbyRefresh(const BaseEvent& event);
  void OnBought(const BaseEvent& event);
  void OnClaimed(const BaseEvent& event);
  void OnGuideTrigger(const BaseEvent& event);
  void OnResultExecute(const BaseEvent& event);
  Routine PopPoints(int points);

  Ref<Animator> _addItems;
  Ref<Node> _claimButton;
  Ref<Image> _fill;
  bool _isShow = false;
  Tween _fillTween;
  EventSubscriptions _listening;
};

}  // namespace RcBattlePass
}  // namespace velmora
