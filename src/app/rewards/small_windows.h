#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/tweens/tween.h"
#include "ui/windows/ui_window.h"

namespace velmora {

struct TableGoldenTileConfig;

// The coins held, over the windows that sell something during a level. It fades with the revive window while the player
// holds that aside.
class UICurrentCoinsController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void UserDataUpdate();
  void FadeTo(float alpha);

  Tween _fade;
};

// The reward that the golden-tile collection leads to.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIMainRewardItemController : public UIWindowController {
 public:
  // Shows that of the present step.
  void UpdateUI();
  void UpdateUIInfo(const TableGoldenTileConfig& rewardConfig);
  // These move the picture from the window to the world's origin, or to the target.
  void RewardBoxShow(float moveTime) { RewardBoxHide(Vec3(0), moveTime); }
  void RewardBoxHide(Vec3 targetPos, float moveTime);

  Action<> onClickEnd;

 private:
  void PrivateAwake() override;
  void ShowReward(const ResData& reward);
};

// Gives the first two rewards of the setting "compensate_item".
// The compensation's rewards by slot, from its setting "id,count;id,count": entry k goes to slot k, so a slot stays
// empty for an entry that is, and only the first two count. An entry that cannot be read ends the list.
std::vector<std::pair<int, ResData>> CompensationSlots(std::string_view setting);

// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupCompensateController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnClaim();

  ResList _rewards;
};

// Tells how many stars the next star chest needs, and offers a level.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupBoxController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnPlayButton();
};

}  // namespace velmora
