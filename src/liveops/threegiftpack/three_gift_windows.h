#pragma once

#include <array>
#include <vector>

#include "configs/rows/global_rows.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/threegiftpack/three_gift_offer.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class ActivityThreeGiftPackManager;
class Animator;
class Layout;

// The offer window: three packs side by side, and the super pack below them. It buys through the shop and waits for
// nothing; the manager tells it of a purchase once the pack is in the wallet.
class ThreeGiftPackMainController : public UIWindowController {
 public:
  // Marks the bought pack, plays the window's hide, closes it and then runs `then` (the collect window).
  void OnBuyThreeGiftPackSuccess(const RowPtr<TableShop>& tableShop, Action<> then);

  int SourceType() const { return _sourceType; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

 private:
  static constexpr std::array<std::string_view, 3> kTiers = {"Root/Low", "Root/Centre", "Root/High"};

  void InitViewInfo();
  void FillTier(int tier, const ThreeGiftPackOffer::Pack& pack);
  void OnBuy(int pack);
  void OnClose();
  void RefreshTimer();
  void PlayHide(Action<> then);

  ActivityThreeGiftPackManager* _manager = nullptr;
  std::shared_ptr<Layout> _tempItem;
  std::optional<ThreeGiftPackModel> _model;
  std::array<std::vector<Ref<Node>>, 3> _rewardItems;
  int _sourceType = 0;
  bool _isPlayingAnim = false;
  float _updaRate = 1;
  bool _stopUpdate = false;
};

// The same window of the bee gift packs.
class ThreeGiftPackBeeMainController : public ThreeGiftPackMainController {};

// What a purchase gave, in two rows. A tap anywhere closes it.
class ThreeGiftPackCollectController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnCollect();

  ActivityThreeGiftPackManager* _manager = nullptr;
  std::shared_ptr<Layout> _tempItem;
  ThreeGiftPackOffer::Pack _rewardsThree;
  bool _isPlayingAnim = false;
};

class ThreeGiftPackBeeCollectController : public ThreeGiftPackCollectController {};

// The offer's entry on the lobby's right side bar, with the time left. It shows while the offer can be bought.
class ThreeGiftPackButtonController : public Aux_ItemBase {
 public:
  // Nothing while the entry would not show.
  static Ref<Component> CreateHomeUI(ActivityThreeGiftPackManager& manager, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  ActivityThreeGiftPackManager* _manager = nullptr;
  float _lastTime = 0;
};

}  // namespace velmora
