#include "modes/triplematch/activities/level_offers.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"

namespace velmora {
namespace {

constexpr int kPassOffer = 2;

WeeklyChallengeController* Weekly() {
  return WeeklyChallengeController::HasInstance() ? &WeeklyChallengeController::Instance() : nullptr;
}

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

  bool LobbyViewsBusy() override {
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    if (!lobby) return false;
    const Ref<Node> node = lobby->OwnNode().Find(RcWeeklyChallengeGate::kNode);
    const Ref<RcWeeklyChallengeGate> gate = node ? node->Get<RcWeeklyChallengeGate>() : nullptr;
    return gate && gate->InAction();
  }

  bool WeeklyUnlocked() override { return Weekly() && Weekly()->model().IsUnlock(); }
  int WeeklyCollectItemId() override {
    const auto week = Weekly() ? Weekly()->model().GetCurWeeklyChallengeCfg() : nullptr;
    return week ? week->CollectItemId : 0;
  }
  float WeeklyProgress() override { return Weekly() ? Weekly()->model().GetCurLevelProgress() : 0; }
  std::string WeeklyTimeLeft() override { return Weekly() ? Weekly()->model().GetCurWeekLeftTimeString() : ""; }

  bool PassAddsPoints() override { return RcBattlePass::Model::Instance().CanAddPoint(); }
  int PassPoints() override { return RcBattlePass::Model::Instance().GetAddNum(); }
  void PassEnterLevel(int difficulty) override { RcBattlePass::Model::Instance().SetEnterDifficult(difficulty); }
};

}  // namespace

void RegisterActivityLevelOffers() { tripleMatchLevelOffers.Emplace<ActivityLevelOffers>(); }

}  // namespace velmora
