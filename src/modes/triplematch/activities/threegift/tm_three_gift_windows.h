#pragma once

#include <memory>

#include "liveops/threegiftpack/three_gift_panel.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class RectTransform;

namespace Activity::TMThreeGiftPack {

struct TMThreeGiftPackMainUIData : UIWindowData {
  explicit TMThreeGiftPackMainUIData(int type = 0) : Type(type) {}
  // Where the window was opened from.
  int Type = 0;
};

struct TMThreeGiftPackCollectUIData : UIWindowData {
  explicit TMThreeGiftPackCollectUIData(ThreeGiftPackOffer::Pack pack) : data(std::move(pack)) {}
  ThreeGiftPackOffer::Pack data;
};

// The panel has played the window's hide: it goes at once, without a second animation, and then `then` runs.
void CloseAfterHide(UIWindowForRcOnly& window, Action<> then);

// The offer window in the mode's own layer.
class TMThreeGiftPackMainController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto UIPrefabPath = "TMThreeGiftPack/Prefabs/TMThreeGiftPackMain";
  // Without data, as from the entrance and the lobby.
  static void Show(std::shared_ptr<TMThreeGiftPackMainUIData> data);

  // Marks the bought pack, plays the hide, closes the window and then runs `callback`.
  void OnBuyThreeGiftPackSuccess(const RowPtr<TableShop>& tableShop, Action<> callback) {
    _panel.OnBuySuccess(tableShop, std::move(callback));
  }
  int SourceType() const { return _panel.SourceType(); }

 protected:
  void PrivateAwake() override { _panel.Bind(); }
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;

 private:
  ThreeGiftPackPanel _panel{*this, [this](Action<> then) { CloseAfterHide(*this, std::move(then)); }};
};

// What a purchase gave. No flow of the mode opens it; a tap flies the items in the lobby.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class TMThreeGiftPackCollectController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto UIPrefabPath = "TMThreeGiftPack/Prefabs/TMThreeGiftPackCollect";
  static void Show(std::shared_ptr<TMThreeGiftPackCollectUIData> data);

 protected:
  void PrivateAwake() override { _panel.Bind(); }
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  ThreeGiftCollectPanel _panel{*this, [this](Action<> then) { CloseAfterHide(*this, std::move(then)); }};
};

// The offer's button in the lobby, with the time left. It hides once the offer is bought or not open.
class UIEntrance : public ActivityEntrance<UIEntrance> {
 public:
  static constexpr auto kAsset = "ZoderurAzedozo/RcSystem/Entrance/Prefabs/UIPopupTMThreeGiftPackPack";
  static ActivityModel& EntranceModel();

 protected:
  void UpdateTime() override;
  void OnClick() override;
};

}  // namespace Activity::TMThreeGiftPack
}  // namespace velmora
