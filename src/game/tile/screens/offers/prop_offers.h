#pragma once

#include <array>
#include <string>

#include "configs/core/table.h"
#include "configs/rows/global_rows.h"
#include "game/tile/screens/base/level_popup.h"

namespace velmora {

// After a video of the placement: takes its next bonus, shows it in the reward window and adds it to the wallet.
void GrantVideoBonus(const std::string& placement);

// Sells a prop that has run out, alone or as a pack, and offers a video beside. The level waits meanwhile.
class UIPopupPurchasePropController : public LevelPopup {
 public:
  // A pack's id is its prop's plus this.
  static constexpr int kPackIdOffset = 3;

  static void Offer(int propId);
  // The rows of the boost table for the single prop and for the pack.
  void InitData(int propId0, int propId1);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void RefreshWatchView();
  void OnBtnBuy(size_t offer);
  void OnBtnWatchAdd();
  void OnVideoAnswer(bool watched);
  void OnBtnClose();

  std::array<RowPtr<TableBoost>, 2> _boosts;
  std::string _placement;
  // The video pays coins, not the prop.
  bool _isCoinAd = false;
};

// Describes one pack of props, for coins or a video.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIGameGetPropsController : public LevelPopup {
 public:
  static constexpr auto kPath = "UIGame/UIGameGetProps";

  void InitData(int propId);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void OnBtnBuy();
  void Watch(const std::string& placement);
  void OnBtnClose();

  RowPtr<TableBoost> _boost;
};

}  // namespace velmora
