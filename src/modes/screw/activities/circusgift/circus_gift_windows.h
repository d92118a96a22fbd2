#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "configs/rows/global_rows.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/screens/home/sm_aux_item_base.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class Layout;
}

namespace velmora::ScrewScripts {

// The circus gift: the paid tier with its price and discount, and beside it the locked free tier that comes with it.
class CircusGiftMainController : public UIWindowController {
 public:
  static constexpr auto kPaidItem = "ScrewExport/ScrewMatch/Activities/SMCircusGift/Prefabs/p_CircusGiftItem";
  static constexpr auto kFreeItem = "ScrewExport/ScrewMatch/Activities/SMCircusGift/Prefabs/p_CircusGiftItemBlue";

  // Plays the window's hide, runs `then` (the reward window) and closes.
  void OnBuyCircusGiftSuccess(const RowPtr<velmora::TableShop>& tableShop, Action<> then);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

 private:
  void InitViewInfo();
  void FillTier(std::string_view container, const std::shared_ptr<Layout>& item,
                const RowPtr<SMCircusGift::Rewards>& tier, std::vector<Ref<Node>>& shown);
  void OnBuy();
  void OnClose();
  void RefreshTimer();
  static int64_t RewardsEnd();
  void PlayHide(Action<> then);

  std::shared_ptr<Layout> _paidItem, _freeItem;
  std::optional<CircusGiftModel> _model;
  std::vector<Ref<Node>> _paidItems, _freeItems;
  bool _isPlayingAnim = false;
  bool _hiding = false;
  std::vector<Action<>> _afterHide;
  float _updaRate = 1;
  bool _stopUpdate = false;
  // The end of the reward time of the run that the window was opened in.
  int64_t _runEnd = 0;
};

// The offer's entry on the screw home's right side bar, with the time left, while it can be bought.
class CircusGiftButtonController : public SMAux_ItemBase {
 public:
  // Nothing while the entry would not show.
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();

  float _lastTime = 0;
};

}  // namespace velmora::ScrewScripts
