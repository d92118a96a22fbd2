#pragma once

#include <functional>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "liveops/battle_pass/pass_inlet.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_reward_cell.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/battle_pass/pass_windows.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class PassActivity;
}

namespace velmora::ScrewScripts {

// The screw mode's pass; its windows go by the names of their layouts in the screw scope.
//
// The screw mode's pass: won screw levels climb the ladder, and its gold pass, sold in the screw store, also lifts
// the lives' cap and fills them.
extern const PassTraits kScrewPass;
PassActivity& ScrewPass();

class UIBattlePassMainController : public PassMainWindow {
 public:
  UIBattlePassMainController() : PassMainWindow(kScrewPass) {}
};

class ActivityBattlePassItem : public PassRewardCell {
 public:
  ActivityBattlePassItem() : PassRewardCell(kScrewPass) {}
};

class SMUIBattlePassBuyController : public PassBuyWindow {
 public:
  SMUIBattlePassBuyController() : PassBuyWindow(kScrewPass) {}
};

class UIBattlePassPermitController : public PassPermitWindow {};

class SMBattlePassInletController : public PassInlet {
 public:
  SMBattlePassInletController() : PassInlet(kScrewPass) {}
};

// The chest that opens over a claim: a row's small chest in its own sprites, or the big final box, with up to three
// rewards in the first row and the rest in the second. The rewards were paid as they were claimed.
class BattlePassRewardBoxController : public UIWindowController {
 public:
  static constexpr auto kPath = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/BattlePassRewardBox";
  static constexpr auto kItemPath = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/BattlePassRewardBoxItem";

  static void RegisterUI(UIWindowLayer layer, UIWindowType type);
  // [show type, chest icon id, rewards, follow-up]; those missing keep 0, 0, none and none.
  static void Show(const Args& objs);

  int ShowType() const { return showType; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickCollectBtn();

  bool isPlayingAnim = false;
  int showType = 0;
  int chestIconId = 0;
  ResList rewardList;
  Action<> _onCloseCallBack;
};

// Shown once the gold pass is bought: a tap anywhere closes it.
class UIBattlePassBuyRewardController : public UIWindowController {
 private:
  void PrivateAwake() override;
};

// The gold pass's offer inside the screw failure window.
class UIReviveGoldPass : public Component {
 public:
  static constexpr auto kPath = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIReviveGoldPass";
};

// Its activity, config module, windows, home popup, lives' cap and the offers of the failure window and the store.
void RegisterScrewPass();

}  // namespace velmora::ScrewScripts
