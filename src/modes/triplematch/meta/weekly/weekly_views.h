#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "modes/triplematch/core/config/weekly_config.h"
#include "modes/triplematch/core/windows/rc_item_view.h"

namespace velmora {

class Image;
class Slider;

// A weekly reward as its views show it: the buff reward stands as the week's item with the buff beside it.
struct UitRcWeeklyChallengeItemPars : RcItemViewPars {
  std::optional<RcItemData> buffData;
};

// One weekly reward: its amount badge, the buff's "double" badge with its duration, and a grey look while offline.
class RcWeeklyChallengeItem : public RcItemView {
 public:
  void Refresh(const RcItemViewPars& pars) override;
  void SetColor(bool gray);

 protected:
  void Awake() override;

 private:
  Ref<Node> coin, doubleGroup, countlessImage;
  Ref<LocalizeTextMeshProUGUI> coinNumberText, doubleNumberText;
  // The pictures that go grey, each with the colour that its layout gives it: the amount's and the buff's pills are
  // tinted, and lit again they take their tint back rather than white.
  std::vector<std::pair<Ref<Image>, Color>> _plainColors;
  Color grayColor{0.5f, 0.5f, 0.5f, 1};
  Color infiniteTextColor = Color{1, 1, 1, 1}, doubleNumberTextColor = Color{1, 1, 1, 1},
        coinNumberTextColor = Color{1, 1, 1, 1};
};

// The week's bar: its item with the buff's mark and time, the count of the current step and that step's reward.
class RcWeeklyChallengePrgs : public Component {
 public:
  void Refresh();
  void RefreshHasBuff();
  void UpdateTime();
  void SetLevelProgress();
  static UitRcWeeklyChallengeItemPars CreateViewParam(const Rc::WeeklyChallengeReward& row,
                                                      const Rc::WeeklyChallenge* week);
  void SetColor(bool gray);

  Ref<velmora::Slider> Slider;
  Ref<LocalizeTextMeshProUGUI> PlanText;
  Ref<RcWeeklyChallengeItem> RewardView;
  Ref<Node> RewardGroup() const { return _rewardGroup; }
  bool HasBuff = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Find();

  Ref<Image> _background, _fill, TargetIcon;
  Ref<Node> TargetIconGroup, _rewardGroup;
  Ref<LocalizeTextMeshProUGUI> TargetIconBuffTime;
  Color _grayColor{0.5f, 0.5f, 0.5f, 1};
  float _tick = 0;
  bool _found = false;
};

}  // namespace velmora
