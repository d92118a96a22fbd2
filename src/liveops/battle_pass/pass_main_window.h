#pragma once

#include <memory>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_bubble.h"
#include "liveops/battle_pass/pass_config.h"
#include "liveops/battle_pass/pass_traits.h"
#include "ui/lists/table_view_tm.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Layout;
class LocalizeTextMeshProUGUI;
class PassActivity;
class PassRewardCell;
class Slider;

// The pass as a list: a title, a cell for each level with its free and gold reward, and the final gold chest. Above
// it the level in progress, whose bar replays the levels gained since the last look; below it collect-all and the
// gold pass offer. What is claimed while it is open is shown again, merged, when it closes.
class PassMainWindow : public UIWindowController {
 public:
  PassActivity& Pass() const;
  const PassTraits& Traits() const { return _traits; }

  // One bubble at a time: a tap while one shows only closes it.
  void ShowBubble(Ref<Node> target);
  void HideBubble();
  void ShowRewardUI(ResList rewards, Action<> callback);
  void MoveToFirst();
  void RefreshUI();
  void RefCurRewardProgress();
  void InitItemCells();
  // One 0.5 s segment for each level from `cur` to `finalLv`, the first from `from`.
  void PlaySliderAnim(int from, int cur, int finalLv);
  int GetFirstShowIndex() const;
  void ReftItemsSibling();
  Ref<TableView_TM> Table() const { return _tableViewTM; }

 protected:
  explicit PassMainWindow(const PassTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

  void OnClickHelp();
  void OnClick_Close();
  void OnClickBuyGoldPass();
  void OnClickCollectAllReward();
  void OnBuySuccess();
  void OnBuyFail();
  void OnClaimedReward();
  void Reload();
  Routine HideTheOfferAtTheEnd();
  bool GuidesApply() const;
  // The first free reward waits and its guide has not been seen: the guide starts at this opening.
  bool FreeIconGuideDue() const;
  void ShowSegment(int value, int need);

  int GetRow() const { return static_cast<int>(_rewardList.size()) + 1; }
  float GetCellSize(int index) const;
  TableView_TM::Cell GetCell(int index);
  void OnCellInit(TableView_TM::Cell cell, int index);
  void OnCellMove(TableView_TM::Cell cell, int index);

  const PassTraits& _traits;
  Rows<PassReward> _rewardList;
  std::shared_ptr<Layout> _tableViewItemObj;
  Ref<TableView_TM> _tableViewTM;
  std::vector<Ref<PassRewardCell>> cells;
  int _firstShowIndex = 0;
  PassBubble _bubble;
  Tween textTween;
  Tween barTween;
  Ref<Slider> _slider;
  Ref<LocalizeTextMeshProUGUI> _counterText;
  Ref<LocalizeTextMeshProUGUI> _levelText;
  bool _closing = false;
  EventSubscriptions _listening;
};

class UIBattlePassMainController : public PassMainWindow {
 public:
  UIBattlePassMainController() : PassMainWindow(kBattlePass) {}
};

class UIBattleCatPassMainController : public PassMainWindow {
 public:
  UIBattleCatPassMainController() : PassMainWindow(kBattleCatPass) {}
};

}  // namespace velmora
