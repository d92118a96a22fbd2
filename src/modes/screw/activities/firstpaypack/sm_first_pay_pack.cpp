/*
 * Plugs the screw mode's first-purchase packs into the screw shop and the home's popup queue.
 * Registration puts an adapter over the shared pack config into the screwFirstPayPack port,
 * through which the push, unlock levels and rewards are read, and fills the pack window's popup
 * slot with its check. The adapter holds no state, so each call reads the config again.
 */
#include "modes/screw/activities/firstpaypack/sm_first_pay_pack.h"

#include "app/scenes/scene_fsm.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

struct ScrewFirstPayPacks : ScrewFirstPayPackPort {
  std::optional<Push> GetPackPush() const override {
    return FirstPayPack::PushOf<Push>(FirstPayPackConfigHandle::Instance().GetSMPackPush().get());
  }
  std::optional<int> UnlockLevel(int packId) const override {
    // An id without a pack gives nullopt, which a caller can tell apart from an unlock level of 0.
    const auto pack = FirstPayPackConfigHandle::Instance().GetSMPack(packId);
    return pack ? std::optional(pack->UnlockLevel) : std::nullopt;
  }
  ResList GetPackReward(int index) const override {
    return FirstPayPackConfigHandle::Instance().GetSMPackReward(index);
  }
  void SendPackGet() override { FirstPayPackConfigHandle::Instance().BIScrewIcebreakPackGet(); }
};

// At home, when the screw shop's rules let the pack show; the check counts the showing.
bool CanShowUI() { return SceneFsm::Instance().IsInHome() && ShopModel::Instance().CanFirstPayPackShow(); }

}  // namespace

void RegisterSMFirstPayPack() {
  screwFirstPayPack.Emplace<ScrewFirstPayPacks>();
  HomePopupSlots().Fill(SMUINameConst::UISMFirstPayPack, {&CanShowUI});
}

}  // namespace velmora::ScrewScripts
