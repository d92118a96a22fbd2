#pragma once

#include <string>
#include <vector>

#include "configs/core/table.h"
#include "engine/core/callback.h"
#include "framework/core/singleton.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"

namespace velmora {

class Button;
class Image;
class LocalizeTextMeshProUGUI;
class StorageReviveGiftPack_TM;
struct TableShop;

// Which paid pack a revive window offers: a price tier from 1 to 3 that rises with each purchase and falls after
// shows left unbought, a cool-down between shows, and the choice between this pack and the pass's offer.
class TMatchReviveModel : public Singleton<TMatchReviveModel> {
 public:
  static constexpr auto UIREVIVE_PATH = "ZoderurAzedozo/RcMain/UIRcMain/UIReviveGift";
  // Announced once the bought items have reached their bars.
  static constexpr auto kBuySuccessEvent = "BuyReviveGiftPackSuccess";
  static constexpr int kDefaultGroup = 100;

  // Read from the profile at each use, so that a profile loaded anew is the one counted.
  StorageReviveGiftPack_TM& storage() const;

  // The row of the player's revive group; looked up again while there is none.
  RowPtr<TMatchLevel::ReviveMapping> GetReviveCfg();
  // A pack of the current tier, drawn afresh at each call; 0 without one.
  int GetCurrentShowGiftPackId();
  RowPtr<Rc::ReviveGiftPackRc> GetCurrentShowPack();
  RowPtr<TableShop> GetCurrentShopConfig();
  RowPtr<Rc::ReviveGiftPackRc> GetRevivePackByShopId(int shopId) const;

  void SetShowTime();
  void AddNotBuyTimes();
  void CheckDownBuyLevel();
  void CheckUpBuyLevel();
  bool IsUnLock();
  bool CanShow();
  // 1 this pack, 2 the pass's offer (when `passCanShow` says so), 0 none, by the priority row.
  int GetShowRevivePackType(const Callback<bool()>& passCanShow);
  std::string GetPrice(int shopId) const;
  void Purchase(int shopId);
  void ClearOnBuySuccess() {}
  // A purchase: the unbought shows start again and the tier goes up.
  void BuySuccess6();
  void DebugReset();

 private:
  RowPtr<TMatchLevel::ReviveMapping> _reviveCfg;
};

// The revive pack inside a revive window: coins and items at a price. Once paid, the items fly to their bars and the
// window hears that it may revive.
class UIReviveGiftPack : public Component {
 public:
  // 1 from the time-out window, 2 from the full bar's.
  void Init(int showReason);
  void OnBuy();

  const std::vector<Ref<Node>>& ItemCells() const { return _items; }
  RowPtr<Rc::ReviveGiftPackRc> Pack() const { return _reviveGiftpack; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill();
  void FitTheItems();
  void OnPaid(const BaseEvent& event);
  void OnSuccess();

  std::vector<Ref<Node>> _items;
  Ref<Button> _buyButton;
  Ref<LocalizeTextMeshProUGUI> _buyText, _coinText, _desText, _tagText;
  Ref<Node> _tag, _itemTemplate, _itemsGroup;
  Ref<Image> _typeImage;
  RowPtr<Rc::ReviveGiftPackRc> _reviveGiftpack;
  RowPtr<TableShop> _shopConfig;
  int _showReason = 0;
  bool _buySuccess = false;
  bool _shown = false;
  EventSubscriptions _listening;
};

}  // namespace velmora
