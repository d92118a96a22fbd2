#pragma once

#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_config.h"
#include "liveops/battle_pass/pass_model.h"
#include "liveops/battle_pass/pass_traits.h"
#include "ui/lists/table_view_tm.h"

namespace velmora {

class PassActivity;
class PassMainWindow;

// A cell of the pass's list: by its index the title, a level with its free and gold reward, or the final gold chest.
// A tap claims what is claimable; a locked reward shakes and tells what unlocks it, or shows what its chest holds.
class PassRewardCell : public TableViewCell_TM {
 public:
  // `maxLen` is the number of rows; the cell at that index is the final chest.
  void SetData(int maxLen, RowPtr<PassReward> configData, int idx);
  void SetParentView(PassMainWindow* battlePassController);
  RowPtr<PassReward> GetItemInfo() const { return curConf; }
  Ref<Node> GetFreeBtnRect() const;
  void SetSibling(int index);

  void OnClickFreeBtn();
  void OnClickGoldBtn();
  void OnCyclicClaimButtonClicked();

  static std::string_view GetAnimClipName(RewardState state);

  int CellIndex = 0;

 protected:
  explicit PassRewardCell(const PassTraits& traits) : _traits(traits) {}

 private:
  void Awake() override;

  PassActivity& Pass() const;
  void OnRefresh();
  void SetRewardData(const PassReward& row);
  void RefreshItemShow(Node& side, int id, int cnt, int chestIcon, bool received);
  void RefRewardState();
  void RefItemState();
  void RefreshCyclicBoxShow();
  void ShowLook(RewardState free, RewardState gold);
  void ShowBubble(Ref<Node> target, std::string_view term);
  void ShowRewardsBubble(Node& anchor, int claimedType, float offset);
  // The bubble below a cell in the upper part of the screen, above one further down.
  Ref<Node> BubbleOf(std::string_view side) const;
  void ClaimedFreeReward();
  void ClaimedGoldReward();

  const PassTraits& _traits;
  RowPtr<PassReward> curConf;
  bool isTitle = false;
  bool isLast = false;
  Ref<PassMainWindow> parentView;
  EventSubscriptions _listening;
};

class ActivityBattlePassItem : public PassRewardCell {
 public:
  ActivityBattlePassItem() : PassRewardCell(kBattlePass) {}
};

class ActivityBattleCatPassItem : public PassRewardCell {
 public:
  ActivityBattleCatPassItem() : PassRewardCell(kBattleCatPass) {}
};

}  // namespace velmora
