#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_traits.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/windows/ui_window.h"

// The small windows of a pass: the gold pass offer, the rules, and the gold pass reward window.
namespace velmora {

class BaseEvent;
class LocalizeTextMeshProUGUI;
class PassActivity;

// Shows the pass's time left in `text` (if given) once a second until it has run out, and then the end text until a
// later run starts, which closes the window.
Routine CountDownToEnd(Ref<UIWindowController> window, Ref<LocalizeTextMeshProUGUI> text, const PassActivity& pass);

// What the gold pass pays over the whole pass, its price and the time left. It buys through the shop, and closes
// when the shop reports the pass's row paid.
class PassBuyWindow : public UIWindowController {
 protected:
  explicit PassBuyWindow(const PassTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

  PassActivity& Pass() const;
  void RefreshRewardUI();
  void FillRewardSlots(Node& slots);
  void OnConfirmButtonClicked();
  void OnCloseButtonClicked();
  void OnBuySuccess(const BaseEvent& evt);

  const PassTraits& _traits;
  int shopId = -1;
  EventSubscriptions _listening;
};

class UIBattlePassBuyController : public PassBuyWindow {
 public:
  UIBattlePassBuyController() : PassBuyWindow(kBattlePass) {}
};

class UIBattleCatPassBuyController : public PassBuyWindow {
 public:
  UIBattleCatPassBuyController() : PassBuyWindow(kBattleCatPass) {}
};

// The rules. It ignores its close button for a moment, so that a hurried tap does not dismiss it unread.
class PassPermitWindow : public UIWindowController {
 public:
  static constexpr float kClosableAfter = 1.7f;

 private:
  void PrivateAwake() override;
  void Update() override { _time -= Time::DeltaTime(); }
  void OnCloseButton();

  float _time = kClosableAfter;
};

class UIBattlePassPermitController : public PassPermitWindow {};
class UIBattleCatPassPermitController : public PassPermitWindow {};

// Up to seven rewards around a graded chest: the player opens the chest, then takes the rewards.
class UIGoldPassRewardController : public UIWindowController {
 public:
  struct RcItemData {
    int id = 0;
    int cnt = 0;
  };

  struct ACBattlePassGetRewardPars : UIWindowData {
    bool autoAddReward = true;
    Action<> closeAction;
    bool fly = true;
    ItemChangeReasonArgs itemChangeReasonArgs;
    int boxType = 0;
    std::vector<RcItemData> itemDatas;
    // The atlas of the chest's grades; the 3D mode's pass has its own, and its own layout.
    std::string atlas = "BattlePass";
  };

  static Ref<UIGoldPassRewardController> Open(std::shared_ptr<ACBattlePassGetRewardPars> data);
  static Ref<UIGoldPassRewardController> Open(std::shared_ptr<ACBattlePassGetRewardPars> data, std::string_view layout);
  // The slots that n rewards take, in reward order.
  static std::vector<int> ShowOrder(int count);

  void ClaimOnClick();
  void ContinueOnClick();
  void SetBoxSprite(int boxType);

 private:
  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  // Whether this call paid the rewards.
  bool PayOnce();

  std::shared_ptr<ACBattlePassGetRewardPars> ParsData;
  std::vector<Ref<Node>> ItemViews;
  bool _paid = false;
};

}  // namespace velmora
