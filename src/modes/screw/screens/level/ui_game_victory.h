#pragma once

#include <vector>

#include "economy/core/resource_id.h"
#include "engine/core/ordered_map.h"
#include "engine/tweens/tween.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// A won screw level: pays its coins at once, shows the way to the next obstacle, and offers a video that pays them
// again. Closing it goes on to the next push level, or home.
class UIGameVictoryController : public UIWindowController {
 public:
  static constexpr auto kRvPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_COIN_SCREW";

  int GoldCoins() const { return goldCoinCount; }
  int RvCoins() const { return videoCoinCount; }

  void CloseWindow(bool isRV);
  // Pays the running level's win as the window does on opening: its coins, and its screws to the weekly hunt.
  static VictoryPaid PayWin();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void SetData();
  void SetView();
  void RefreshView();
  void AddRes();
  void OnContinueBtn();
  void OnClickBtnRvCoin();
  void FlyCoins();
  bool CanOfferVideo() const;
  // Closes the room of the next obstacle's row and of the video button when they do not show.
  void FitToShown();
  Routine PrepareNextLevel();

  int levelId = 0;
  bool isDifficult = false;
  bool isPushLevel = false;
  int goldCoinCount = 0;
  int decorationCoinCount = 0;
  int videoCoinCount = 0;
  OrderedMap<ResourceId, int> winRes;
  bool isPlayRVCoinAni = false;
  bool isClosing = false;
  // The window's height and its parts' places as laid out, before FitToShown.
  std::vector<Vec2> laidOut;
  std::vector<Tween> _tweens;
};

}  // namespace velmora::ScrewScripts
