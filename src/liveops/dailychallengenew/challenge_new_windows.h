#pragma once

#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/timing/date_time.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/dailychallengenew/challenge_new_config.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Slider;

// A day of the month's grid: done, missed, today or yet to come, and whether it is chosen.
class DailyChallengeNewMainItem : public Component {
 public:
  void InitItem(const ChallengeNew::LevelDate& row);
  void SetVisible(bool visible);
  void SetSelected(bool selected);
  int DateId() const { return dateId; }

 private:
  void Awake() override;
  void OnClickRoot();

  int dateId = 0;
};

// The calendar: a month of days, the month's four boxes along the bar of its won days, and what the chosen day offers.
class DailyChallengeNewMainController : public UIWindowController {
 public:
  static void Show(bool isPop, const Args& args = {});

  void AddRewardList(const ChallengeNew::RewardsDaily& row);
  void RefrshSelectItem();
  const std::vector<Ref<DailyChallengeNewMainItem>>& Items() const { return items; }
  DateTime ShownMonth() const { return curShowMonth; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void InitDateItem();
  void ChangeDatePage(int monthKey);
  void UpdateSlider(int dayKey);
  void ReachPoint(int dayKey, int point);
  void OpenBoxReward(int index, const Ref<Node>& box);
  void EnterLv();
  bool ShowNext(int monthKey) const;
  bool ShowPrev(int monthKey) const;
  void MoveMonth(int months);
  void OnClick_PlayButton();
  void OnClickBuyButton();
  void OnClickRvButton();
  void OnClick_CloseButton();
  Ref<Node> Point(int index) const;

  DateTime curShowMonth;
  DateTime nowDate;
  bool isLevelComplete = false;
  ResList rewardList;
  std::vector<Ref<DailyChallengeNewMainItem>> items;
  std::vector<int> boxRewardList;
  Ref<Slider> _slider;
  // Where the buy button stands beside the video button.
  float buyPairedX = 0;
};

// One month box: its rewards, paid by its button.
class DailyChallengeNewCollectController : public UIWindowController {
 public:
  static void Show(bool isPop, const Args& args);

  // One reward of the box.
  class CollectItem : public Component {
   public:
    void SetData(const ResData& reward);
  };

  void SetUIData(int boxKey);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickCollectBtn();

  int collectReward = 0;
  RowPtr<ChallengeNew::RewardsDaily> rewardConf;
  Ref<Node> tempItem;
};

// The calendar's entry on the lobby's right side bar.
class DailyChallengeNewInletController : public Aux_ItemBase {
 public:
  // Nothing while the calendar is off.
  static Ref<Component> CreateHomeUI(Node* parent);
  // The lobby's own place for it, filled from the entry's layout.
  static Ref<Component> JoinLobby(Node* place);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
};

void RegisterDailyChallengeNewWindows();

}  // namespace velmora
