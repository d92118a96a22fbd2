#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/wiring.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Layout;

// What the tile mode's first-purchase window and the screw mode's differ in: where the pack comes from, the shop that
// sells it, the analytics and the names of the animations.
struct FirstPayPackWindowTraits {
  // The pack at the record's place in the chain, or null.
  RowPtr<FirstPayPack::Pack> (*currentPack)();
  std::string (*price)(int shopItemId);
  void (*purchase)(int shopItemId);
  void (*biOpen)();
  void (*biClick)();
  // A paid purchase of any row closes the window, where the mode's shop does not close it itself. Empty: none.
  std::string_view paidEvent;
  std::string_view itemLayout;
  std::string_view hideState;
  std::string_view itemOpenState;
  // Whether the hide also plays the closing sound after the button's own.
  bool hideSound = true;
  // An item's amount as the mode writes it: each mode leaves its own coins, keys and lives without the "x".
  std::string (ResData::*amount)() const = &ResData::GetResNumShow;
};

// The first-purchase pack: its items in two rows, the extra items that drop in after a moment, and the discount
// label that turns to its final value. It buys through the shop; the shop pays the pack out.
class FirstPayPackWindow : public UIWindowController {
 public:
  // Tiles per row: all of one or two in the top row, else the first n / 2.
  static int TopRowCount(int items) { return items <= 2 ? items : items / 2; }

 protected:
  explicit FirstPayPackWindow(const FirstPayPackWindowTraits& traits) : _traits(traits) {}

  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void InitViewInfo();
  void PlayExtraItems();
  Ref<Node> MakeItem(Node* parent, const ResData& reward);
  void OnPay();
  void OnClose();
  void OnPaid();

  const FirstPayPackWindowTraits& _traits;
  std::shared_ptr<Layout> _tempItem;
  // Where the layout sets the top row, above the lower one.
  Vec3 _topRowAt{0};
  RowPtr<FirstPayPack::Pack> _curPack;
  std::vector<Tween> _tweens;
  bool _isPlayingAnim = false;
  EventSubscriptions _listening;
};

// The tile mode's. The shop closes it once the pack is paid.
class FirstPayPackController : public FirstPayPackWindow {
 public:
  static constexpr auto kPath = "UI/Activities/FirstPayPack/Prefabs/FirstPayPack";
  static const FirstPayPackWindowTraits kTraits;

  // The popup on the way home, when the shop's rules let the pack show.
  static bool CanShowUI();

  FirstPayPackController() : FirstPayPackWindow(kTraits) {}
};

// What the screw mode's first-purchase window needs of the screw shop.
struct ScrewPackShopPort {
  virtual ~ScrewPackShopPort() = default;
  // The screw shop's price text of its row.
  virtual std::string GetPrice(int /*shopItemId*/) const { return {}; }
  virtual void Purchase(int /*shopItemId*/) {}
};
inline Port<ScrewPackShopPort> screwPackShop{"ScrewPackShop"};

namespace ScrewScripts {

// The screw mode's. Any paid purchase of the screw shop closes it.
class SMFirstPayPackController : public FirstPayPackWindow {
 public:
  static constexpr auto kPath = "ScrewExport/ScrewMatch/Activities/SMFirstPayPack/Prefabs/SMFirstPayPack";
  static const FirstPayPackWindowTraits kTraits;

  SMFirstPayPackController() : FirstPayPackWindow(kTraits) {}
};

}  // namespace ScrewScripts
}  // namespace velmora
