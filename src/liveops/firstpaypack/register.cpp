/*
 * Plugs the first-purchase pack into the program through one call: a check of its config table,
 * the config module, the port the shop talks to, the home popup and the windows of both modes. The
 * port's adapter keeps no state; it passes each request on to the config handle or the window
 * manager.
 */
#include "liveops/firstpaypack/register.h"

#include "app/home_popups.h"
#include "configs/table_checks.h"
#include "engine/scene/component_class.h"
#include "liveops/core/config_hub/module_checks.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "shop/core/ports.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

void CheckFirstPayModule(const Json& table) {
  using namespace ModuleChecks;
  // Both modes' pack sheets have the same columns, so one loop checks items against their counts
  // in each.
  for (const char* packs : {"pack", "sm_pack"}) {
    RequirePairs(table, packs, "BundleItemList", "BundleItemCountList");
    RequirePairs(table, packs, "ExtraBundleItemList", "ExtraBundleItemCountList");
  }
  RequirePairs(table, "packpush", "FirstPayPackChain", "FirstPayPackNum");
  RequirePairs(table, "sm_packpush", "FirstPayPackChain", "FirstPayPackNum");
  // Each mode's chain is checked against that mode's own pack sheet.
  RequireNamed(table, "packpush", "FirstPayPackChain", "pack", "PackId");
  RequireNamed(table, "sm_packpush", "FirstPayPackChain", "sm_pack", "PackId");
}

}  // namespace

namespace {

struct FirstPayPackShop final : FirstPayPackShopPort {
  std::optional<Push> GetPackPush() const override {
    return FirstPayPack::PushOf<Push>(FirstPayPackConfigHandle::Instance().GetPackPush().get());
  }
  std::optional<int> UnlockLevel(int packId) const override {
    const auto pack = FirstPayPackConfigHandle::Instance().GetPack(packId);
    // An unknown pack gives no level at all, so the caller can tell it from a pack whose
    // UnlockLevel is 0.
    return pack ? std::optional(pack->UnlockLevel) : std::nullopt;
  }
  ResList GetPackReward(int index) const override { return FirstPayPackConfigHandle::Instance().GetPackReward(index); }
  void BITileIcebreakPackGet() override { FirstPayPackConfigHandle::Instance().BITileIcebreakPackGet(); }
  // Names the tile mode's window alone; the screw mode's has a different path.
  void CloseWindow() override { UIManager::Instance().CloseWindow(FirstPayPackController::kPath); }
};

}  // namespace

void RegisterFirstPayPack() {
  TableChecks::RegisterFile("Configs/UserGroup/firstpaypack", &CheckFirstPayModule);
  RegisterConfigModule<FirstPayPackConfigManager>();
  firstPayPackShop.Emplace<FirstPayPackShop>();
  backHomePopups.Fill("FirstPayPackCanShowUI", [] { return FirstPayPackController::CanShowUI(); });
  RegisterComponents<FirstPayPackController>();
  RegisterScrewWindows<ScrewScripts::SMFirstPayPackController>();
}

}  // namespace velmora
