#pragma once

#include <string>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Text;

namespace ResultLists {

// The pass's points of this level, when it adds any.
void AddPassEntry(std::vector<RcRewardItemData>& list);
// The special items of the level, each with its count, in the order the strip registered them.
void AddCollectedItems(std::vector<RcRewardItemData>& list);
// Lays the entries out in one row of four, and a second row beyond; `tallHeight` is the window's height then.
// Returns the nodes made.
std::vector<Ref<Node>> Layout(Node& window, const std::vector<RcRewardItemData>& list, float tallHeight);

}  // namespace ResultLists

// A won level: stars by the time left, the items it brought, and the result kept for the lobby's steps.
class IFRcWinController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UISettlementSuccess";
  static constexpr float kTallHeight = 1171;
  static void Open();
  // Readies its first opening in a quiet frame of play, its star times shown.
  static void Prepare();

  const std::vector<RcRewardItemData>& RewardList() const { return _rewardList; }
  void CloseOnClick();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  std::vector<RcRewardItemData> _rewardList;
};

// The cell of a pre-level boost: selected, locked, bought or unlimited.
class IFTMatchBoostItem : public Component {
 public:
  // Locked below the item's level, else its count or its mark; with `guided`, the cell is the target of the boosts'
  // guide too, as a window's own cells are and a stand-in's are not.
  void Init(int itemId, bool guided = true);
  void RefreshBoostItem();

 protected:
  void Update() override;

 private:
  void OnClick();
  bool Selected() const;

  int _itemId = 0;
  bool _isLighting = false;
  bool _isClock = false;
  bool _itemIsInfinite = false;
  Ref<Text> _infiniteTimeText;
};

// A ticket that was picked up. Tapped, it leaves its place on the screen for its target in a curved flight of a second,
// and calls back as it lands. No screen of the mode makes one: whoever places it gives it its target.
class IFTicket : public Component {
 public:
  void Init(Ref<Node> to, Action<> cb);

 protected:
  void Awake() override;

 private:
  void OnClick();
  Routine Fly();

  Ref<Button> _button;
  Ref<Animator> _ani;
  Ref<Node> _childRoot;
  Ref<Node> _to;
  Action<> _cb;
};

// A lost level: try again for a life, with boosts picked for the retry, or go back to the lobby.
class IFRcFailController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UISettlementFail";
  struct IFRcFailData : UIWindowData {
    unsigned FailReason = 0;
  };
  static void Open(unsigned failReason);

  void TryAgainOnClick();
  void CloseOnClick();
  unsigned FailReason() const { return _failReason; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void RefreshBoost(const BaseEvent&);

  unsigned _failReason = 0;
  Ref<IFTMatchBoostItem> item1, item2;
  EventSubscriptions _listening;
};

// Asks before a running level is left, and lists what leaving loses.
class IFRcLevelInterruptController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UISettlementInterrupt";
  static constexpr float kTallHeight = 975;
  struct Param : UIWindowData {
    Action<bool> handleClick;
  };
  static void Open(Action<bool> handleClick);

  void CloseOnClick();
  void QuitOnClick();
  const std::vector<RcRewardItemData>& LoseItemDatas() const { return loseItemDatas; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  Action<bool> _handleClick;
  std::vector<std::string> checkedList;
  std::vector<RcRewardItemData> loseItemDatas;
  std::vector<Ref<Node>> loseItems;
};

// Stops the level for music and sound switches, and offers to quit.
class IFRcLevelPauseController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UISuspend";
  static void Open();

  bool UseFixedSort() const override { return true; }
  std::string FixedSortName() const override { return "Effect"; }
  int FixedSortOrder() const override { return 100; }

  void OnClickClose();
  void OnClickMusic();
  void OnClickSound();
  void OnClickQuit();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnOpenWindowCompleted() override;

 private:
  void ShowSwitches();
  void EnableButtons(bool enabled);
};

}  // namespace velmora
