#pragma once

#include <vector>

#include "economy/wallet/res_data.h"
#include "framework/events/event_dispatcher.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// One day of the sign-in window: its title, its rewards, and whether it is claimed, claimable or the next.
class DailySignItem : public Component {
 public:
  // A missing row leaves the day as it was.
  void SetData(const RowPtr<DailySignRows::DailySign>& row);
  void RefreshUI();

 private:
  void FitTitle(bool besideTheGift);

  RowPtr<DailySignRows::DailySign> _data;
  ResList rewardDatas;
};

// The seven days side by side, with the claim button while a day can be claimed and a line of text otherwise.
class UIPopupDailySignController : public UIWindowController {
 public:
  // `isReOpen`: after a claim, once the player has taken its rewards.
  static void Open(bool isReOpen);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void Redraw();
  void OnClose();
  void OnClaim();

  std::vector<Ref<DailySignItem>> dayItems;
  bool isReOpen = false;
  bool _closing = false;
  EventSubscriptions _listening;
};

}  // namespace velmora::ScrewScripts
