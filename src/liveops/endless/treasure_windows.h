#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/endless/treasure_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class EndlessTreasureMainController;
class Image;
class LocalizeTextMeshProUGUI;
class Layout;
class ScrollView;

// An icon and an amount: in a step, in the reward display and in a box's list of contents.
class EndlessTreasureMainRewardCell : public Component {
 public:
  void Refresh(const ResData& reward);
};

// A step of the line: its reward or box, its lock, its free or price button and an arrow to the next step.
class EndlessTreasureRewardCellController : public Component {
 public:
  // Binds the cell to a step, at `viewIndex` among the snake's cells. True when the step is claimed, and the cell
  // hidden.
  bool Refresh(const ActivityEndlessManager::Step& step, int index, bool isEnd, int viewIndex, bool justBuy,
               EndlessTreasureMainController& window);
  void RefreshState(bool buy);
  void RefreshTagState(bool justBuy);
  // Keeps its place among the content's children that the snake needs with `activeCount` cells shown, and its arrow.
  void ResetAll(int activeCount);
  // The reward preview of the cell's rewards, at its box.
  void OnBoxClick();
  // Has the open window rebuild its line with the slide.
  void AnimStep();
  // The purchase of this cell's box has been taken.
  void OnIapPayedSuccess();
  void PlayHide(Action<> onEnd);
  Ref<Node> GetFlyTarget() const;
  Vec3 GetIconPos() const;
  int Index() const { return _rewardLineIdx; }
  int ViewIndex() const { return _curScrollViewIndex; }
  const ActivityEndlessManager::Step& Step() const { return _rewardLine; }

 protected:
  void Awake() override;

 private:
  void OnclickToReward();
  void OnPayBox();
  void ShowBoxDetail();
  void DealWitchArrowNeedShow(int count);

  ActivityEndlessManager::Step _rewardLine;
  int _rewardLineIdx = 0;
  int _curScrollViewIndex = 0;
  bool islastOne = false;
  bool _areadyGeted = false;
  Ref<EndlessTreasureMainController> _window;
  ResList _resDatas;
};

// The endless treasure: three plates on a stage, and below them the line of steps as a two-column snake. The current
// step's reward is shuffled onto a plate drawn when the shuffle starts; a claim reveals that plate and the reward flies
// into its step. Every claim wins.
class EndlessTreasureMainController : public UIWindowController {
 public:
  enum class RandomState { Select, DoSpinEnd, RewardAniPlaying, Finish };
  static constexpr float kCellWidth = 380;
  static constexpr float kCellHeight = 300;

  // Content coordinates of place q of the snake: left to right on even rows, right to left on odd ones.
  static Vec2 SnakePosition(int place);
  // The place among the grid's children of the snake's cell p: the two cells of every odd row trade places.
  static int ViewIndex(int place);

  void OnClickReward(const ActivityEndlessManager::Step& step);
  void InitBoxShowRewardsOnCell(Node& group, int id);
  void InitScrollView(bool refresh);
  // The placeholder, then the cells of claimed steps, at the end of the content.
  void SetAllPos();
  int GetItemCount() const { return _activeItemCount; }
  // A bought box has been paid: open it. The manager routes the purchase here while the window is open.
  void OnIapPaid(Node* buyingCell);
  // After a claim's flies, a box opening or a failed purchase: the buttons take taps again.
  void BackStats();
  void ScheduleBackStats();
  // Shuffles the current step again: draws the winning plate anew and spins.
  void RePlayStartAnimation();
  RandomState State() const { return _rdState; }
  int CurPlayIndex() const { return _curPlayIndex; }

  bool canClick = true;
  bool waitIapFinish = false;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Start() override;
  void Update() override;

 private:
  void InitData();
  void ShowTimeLeft();
  void RefreshUI();
  void RefreshIap();
  void SetAllRewardImage();
  void InitBoxShowRewards();
  Routine StartAfterOpening();
  Routine UnbendTitleUntilNextFrame();
  void CheckNow();
  void PlayStartAni();
  Routine Shuffle(int plate);
  Routine Respin();
  void ShowSingleAnim(Vec3 from, Action<> then);
  Routine ScrollReset(float duration);
  Routine MoveToTransformRewarded(int winner, Ref<Node> target);
  void OpenBox();
  Routine FlyBoxReward();
  void HoldTouches(bool hold);
  void RefreshRewaradState(bool win);
  void RefreshGetRewardFinishUI();
  void PlayScoll();
  void OnCloseClick();
  void OnRestartClick();
  void OnIAPItemPaidFailed();

  ActivityEndlessManager& _manager = ActivityEndlessManager::Instance();
  std::shared_ptr<Layout> _cellLayout;
  std::shared_ptr<Layout> _rewardCellLayout;
  ActivityEndlessManager::Step _curRewardLine;
  int _curPlayIndex = 0;
  RandomState _rdState = RandomState::Select;
  ResList _resData;
  std::vector<Ref<EndlessTreasureRewardCellController>> _items;
  int _activeItemCount = 0;
  std::array<Ref<Image>, 3> _randomImageList;
  std::array<Vec3, 3> _randomPosList{};
  std::vector<Ref<EndlessTreasureMainRewardCell>> _rewardCells;
  bool _popboxDetail = false;
  float _curPos = 1;
  Ref<ScrollView> _scroll;
  Ref<Node> _content;
  Ref<Node> _temp;
  RoutineHandle _textBending;
  // Whether a flight holds the touches: closing the window mid-flight stops it, and gives them back.
  bool _holdsTouches = false;
  Tween _backStats;
  Tween _nextShuffle;
  float _timer = 0;
  int64_t _timerKey = INT64_MIN;
  EventSubscriptions _listening;
};

// The offer's entry on the lobby's right side bar, with the time left; a tap opens the line.
class EndlessTreasureButtonController : public Aux_ItemBase {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;

 private:
  Routine UpdateTimer();

  static inline bool gHasSendBi = false;
  Ref<LocalizeTextMeshProUGUI> _timerText;
  Ref<Node> _tipsObj;
  RoutineHandle _updateTimer;
};

}  // namespace velmora
