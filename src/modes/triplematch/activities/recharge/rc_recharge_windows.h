#pragma once

#include <memory>
#include <vector>

#include "engine/data/enum_names.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "modes/triplematch/activities/recharge/rc_recharge_config.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Animator;
class LocalizeTextMeshProUGUI;
class RectTransform;
class Slider;
class Text;

namespace TMatchLevel {
struct Recharge;
}

namespace Activity::RcRechargeGiftPack {

NAMED_ENUM(BundleCellState, Lock = 0, Unlock = 1, Puzzle = 2);

// A slot of the ladder: its pack's price, amount, items and discount, and the looks of a later, the current and a
// bought pack.
class UIBundleCell {
 public:
  UIBundleCell(Node& root, RowPtr<Config::Base> config);

  void Refresh(BundleCellState state);
  // The turn-over after a purchase; resumes when it has played.
  Routine PlayBuySuccessAni();
  void PlayUnlockAni();
  // Null outside the list.
  Ref<Node> GetItemTr(int index) const;

  const RowPtr<Config::Base>& BaseConfig() const { return _config; }
  BundleCellState State() const { return _state; }
  Node* Root() const { return _root.Get(); }
  // Where the purchase's items fly from.
  Node* CoinTr() const { return _coinTr.Get(); }

 private:
  void FitTheRewards();

  Ref<Node> _root;
  RowPtr<Config::Base> _config;
  Ref<Animator> _animator;
  Ref<Text> _buyPriceText;
  Ref<Text> _buyPriceText2;
  Ref<Node> _tagGroup;
  Ref<LocalizeTextMeshProUGUI> _tagNumberText;
  Ref<LocalizeTextMeshProUGUI> _coinText;
  Ref<Node> _coinTr;
  Ref<Node> _rewardGroup;
  Ref<Node> _itemTemplate;
  Ref<Node> _lockButton;
  std::vector<Ref<Node>> _itemList;
  BundleCellState _state = BundleCellState::Lock;
};

// The ladder: four slots in order, a bar with an icon for each pack and the final reward at its end, the time left.
// Only the slot of the next pack buys; a purchase made here turns its slot over, moves the bar on and opens the next.
class UIMain : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcContinueCharge/Prefabs/UIRechargeGiftPack";
  static constexpr float GroupCount = 4.0f;

  static void Open();
  static Ref<UIMain> Get();
  static void Close();
  std::vector<std::string> TaskCheckName() const override { return {"TMatchRechargeGiftPack"}; }

  const std::vector<std::shared_ptr<UIBundleCell>>& Cells() const { return _cells; }
  bool IsPlayingAnimation() const { return isPlayingAnimation; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnCellBuy(int index);
  void OnBuyClick(int shopId);
  void OnClose();
  void OnPaid(const BaseEvent& event);
  Routine PlayPurchase(std::shared_ptr<UIBundleCell> cell);
  void FlyBarIcon(Node& icon, Node& target, Action<> onArrive);
  void RefreshTimer();
  static int64_t RewardsEnd();

  std::vector<std::shared_ptr<UIBundleCell>> _cells;
  Ref<LocalizeTextMeshProUGUI> _finalRewardText;
  Ref<Node> _flyTips;
  Ref<Node> _giftGroup;
  Ref<Slider> _progressSlider;
  RowPtr<TMatchLevel::Recharge> _rechargeConfig;
  float _tick = 0;
  // The end of the reward phase of the run that the window was opened in.
  int64_t _runEnd = 0;
  Ref<LocalizeTextMeshProUGUI> _timerText;
  Ref<LocalizeTextMeshProUGUI> _tipsText;
  bool isDestroy = false;
  bool isPlayingAnimation = false;
  int unlockIndex = 0;
  EventSubscriptions _listening;
};

// The ladder's button in the lobby, with the time left.
class UIEntrance : public ActivityEntrance<UIEntrance> {
 public:
  static constexpr auto kAsset = "ZoderurAzedozo/RcSystem/Entrance/Prefabs/Entrance_TMRechargeGiftPack";
  static constexpr bool kFirstInRow = true, kReportsShown = true;
  static bool IsShow();
  static ActivityModel& EntranceModel();

 protected:
  void UpdateTime() override;
  void OnClick() override;
};

}  // namespace Activity::RcRechargeGiftPack
}  // namespace velmora
