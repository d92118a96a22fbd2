#pragma once

#include <vector>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Image;
class LocalizeTextMeshProUGUI;

// The sign-in's entry in the lobby's left column: it shows while a day can be claimed.
class DailySignButtonController : public Aux_ItemBase {
 public:
  static Ref<DailySignButtonController> Create(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;

 private:
  void OnUpdate(const BaseEvent&) { UpdateUI(); }

  EventSubscriptions _listening;
};

// One day of the week: its rewards, large on a popular day, with a tip for a room's piece.
class DailySignItem : public Component {
 public:
  void SetData(RowPtr<TableDailySign> row);
  void RefreshUI(const ResList& rewards);
  void Refresh();

 protected:
  void Awake() override;

 private:
  void OnHelpClock();
  void FitTitle();

  RowPtr<TableDailySign> _data;
  ResData rewardData;
  Ref<Image> _bigIcon;
  Ref<LocalizeTextMeshProUGUI> _bigText;
  Ref<Image> _normalIcon;
  Ref<LocalizeTextMeshProUGUI> _normalText;
  Ref<Node> _select;
  Ref<Node> _finish;
  Ref<Node> _canReceive;
  Ref<Node> _normal;
  Ref<Node> _help;
};

class UIPopupDailySignController : public UIWindowController {
 public:
  // Pops the window once a local day while a row can be claimed.
  static bool CanShowUI();

  void RefreshUI();
  void RefreshState(bool isAdFinish);
  void ClaimBonus();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void Initialize();
  void OnUpdate(const BaseEvent&) { RefreshUI(); }

  Ref<Node> _adGroup;
  Ref<Node> _claimButton;
  Ref<Node> _completeButton;
  Ref<Node> _finishText;
  std::vector<Ref<DailySignItem>> dayItems;
  EventSubscriptions _listening;
};

}  // namespace velmora
