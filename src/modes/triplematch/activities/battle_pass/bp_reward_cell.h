#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "ui/lists/table_view_tm.h"

namespace velmora {

class Animator;
class Slider;

namespace RcBattlePass {

// One row of the pass's list: the title, a level with its free and golden slot, or the loop reward after the last
// level. It claims: a single item at once, floating up from its slot; a box through the box window, which pays when
// it closes.
class UIRewardCellTM : public TableViewCell_TM {
 public:
  void SetData(RowPtr<Config::Rewards> configData, int idx, GoldenPassScrollStatus scrollStatus, int curShowIndex);
  void SetParentView(Ref<UIMain> ui) { parentView = std::move(ui); }
  void RegisterGuide();
  void PlaySelectAni();
  void PlayUnselectAni();

  // The delay before a level that the replay has just reached turns, for the cell at `idx`.
  static float ReachDelay(int showIndex, int curShowIndex, int idx);
  const std::array<GoldenPassRewardStatus, 2>& Status() const { return _rewardStatusList; }

  void OnClaimedButtonClicked(int claimedType);
  void OnCyclicClaimButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlaySlotStates();
  void ShowBadges();
  void RunReachTransition();
  void RefreshItemShow(int itemId, int cnt, Node& itemView, SpritePtr sprite);
  void RefreshCyclicBoxShow();
  bool IsBubbleShowDown() const;
  void ShowBubble(const Ref<Node>& target, std::string_view term);
  void ShowRewardsBubble(Node& slot, int claimedType);
  void ShowTextBubble(Node& slot, std::string_view term);
  void ShowOpenBox(std::vector<std::pair<int, int>> itemDatas, int claimedType, int boxType);
  void OnLevelBadgeClicked();
  void OnLoopRowClicked();
  void OnTitleGoldClicked();
  void OnBought(const BaseEvent& event);
  void Shake();
  Routine WaitToPlayAni(Ref<Animator> animator, std::string aniName);

  RowPtr<Config::Rewards> config;
  int index = 0;
  bool isTitle = false;
  bool isLast = false;
  int showIndex = 0;
  std::array<GoldenPassRewardStatus, 2> _rewardStatusList{};
  bool canClaimCyclic = false;
  Ref<UIMain> parentView;
  Tween transitionTween;
  Tween segmentTween;
  Ref<Node> _root, _root2, _root3, _free, _gold;
  Ref<Slider> _segment;
  EventSubscriptions _listening;
};

}  // namespace RcBattlePass
}  // namespace velmora
