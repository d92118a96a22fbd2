#include "modes/triplematch/activities/level_offers.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/screens/level/level_offers_port.h"

namespace velmora {
namespace {

constexpr int kPassOffer = 2;

// What the level's windows ask of the mode's activities. The pass answers its own questions here; the offers of the
// lobby and the other activities add theirs.
struct ActivityLevelOffers : TMatchLevelOffersPort {
  // TODO(modes/triplematch/meta): the revive gift pack's turn (1) comes first when the mode's revive pack choice gives
  // it.
  int ShowRevivePackType() override { return RcBattlePass::Model::Instance().ReviveCanShow() ? kPassOffer : 0; }

  void ShowReviveOffer(Node& host, int type, int showReason) override {
    if (type != kPassOffer) return;
    // A window opened again keeps the cell it made.
    for (const Ref<Node>& child : host.Children()) {
      if (const auto made = child->Get<RcBattlePass::UIBattlePassReviveGiftPack>()) return made->Init(showReason);
    }
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(RcBattlePass::Model::UIREVIVE_PATH);
    if (!layout) return;
    const Ref<Node> offer = layout->Instantiate(&host);
    offer->GetOrAdd<RcBattlePass::UIBattlePassReviveGiftPack>()->Init(showReason);
  }

  bool PassAddsPoints() override { return RcBattlePass::Model::Instance().CanAddPoint(); }
  int PassPoints() override { return RcBattlePass::Model::Instance().GetAddNum(); }
  void PassEnterLevel(int difficulty) override { RcBattlePass::Model::Instance().SetEnterDifficult(difficulty); }
};

}  // namespace

void RegisterActivityLevelOffers() { tripleMatchLevelOffers.Emplace<ActivityLevelOffers>(); }

}  // namespace velmora
