#include "liveops/firstpaypack/register.h"

#include "app/backhome/home_popups.h"
#include "engine/scene/component_class.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "shop/ports.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

struct FirstPayPackShop final : FirstPayPackShopPort {
  std::optional<Push> GetPackPush() const override {
    const auto push = FirstPayPackConfigHandle::Instance().GetPackPush();
    if (!push) return std::nullopt;
    return Push{.FirstPayPackCd = push->FirstPayPackCd,
                .FirstPayPackChain = push->FirstPayPackChain,
                .FirstPayPackNum = push->FirstPayPackNum,
                .FirstPayPackLimit = push->FirstPayPackLimit};
  }
  std::optional<int> UnlockLevel(int packId) const override {
    const auto pack = FirstPayPackConfigHandle::Instance().GetPack(packId);
    return pack ? std::optional(pack->UnlockLevel) : std::nullopt;
  }
  ResList GetPackReward(int index) const override { return FirstPayPackConfigHandle::Instance().GetPackReward(index); }
  void BITileIcebreakPackGet() override { FirstPayPackConfigHandle::Instance().BITileIcebreakPackGet(); }
  void CloseWindow() override { UIManager::Instance().CloseWindow(FirstPayPackController::kPath); }
};

}  // namespace

void RegisterFirstPayPack() {
  RegisterConfigModule<FirstPayPackConfigManager>();
  firstPayPackShop.Emplace<FirstPayPackShop>();
  backHomePopups.Fill("FirstPayPackCanShowUI", [] { return FirstPayPackController::CanShowUI(); });
  RegisterComponents<FirstPayPackController>();
}

}  // namespace velmora
