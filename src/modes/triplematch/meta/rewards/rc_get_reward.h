#pragma once

#include <string_view>
#include <vector>

#include "modes/triplematch/core/windows/rc_item_view.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class Button;

// What the reward window shows: one to three items, and whether its continue button credits and flies them.
struct RcGetRewardPars : UIWindowData {
  std::vector<RcItemData> itemDatas;
  bool autoAddReward = true;
  bool fly = true;
  ItemChangeReasonArgs itemChangeReasonArgs;
  Action<> closeAction;
};

// The mode's reward window: the claim button plays the opening, continue credits, flies and closes.
// No flow opens the plain window, only its variants: see "What play does not open" in docs/architecture.md.
class RcGetReward : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "IfRcCommon/TMatchCommonReward";
  static Ref<RcGetReward> Open(std::shared_ptr<RcGetRewardPars> data);

  virtual bool hasBox() const { return false; }

  const std::vector<Ref<RcItemView>>& ItemViews() const { return _itemViews; }
  void ClaimOnClick();
  void ContinueOnClick();

 protected:
  template <class T>
  static Ref<T> OpenAs(std::string_view path, std::shared_ptr<RcGetRewardPars> data);

  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;
  // Whether this call paid the items.
  bool PayOnce();

  Ref<Button> ClaimButton, continueButton;
  Ref<Node> RewardRoot;
  std::shared_ptr<RcGetRewardPars> ParsData;

 private:
  std::vector<Ref<RcItemView>> _itemViews;
  bool _paid = false;
};

// The star chest's opening.
class RcGetStarsReward : public RcGetReward {
 public:
  static constexpr auto kPath = "IfRcCommon/TMatchStarsReward";
  static Ref<RcGetStarsReward> Open(std::shared_ptr<RcGetRewardPars> data);
  bool hasBox() const override { return true; }
};

// The level chest's opening.
class RcGetGradeReward : public RcGetReward {
 public:
  static constexpr auto kPath = "IfRcCommon/TMatchGradeReward";
  static Ref<RcGetGradeReward> Open(std::shared_ptr<RcGetRewardPars> data);
  bool hasBox() const override { return true; }
};

}  // namespace velmora
