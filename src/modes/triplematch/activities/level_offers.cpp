/*
 * Answers the level windows' questions about the mode's activities by passing each to the model
 * concerned: the battle pass, the win streak, the weekly challenge, the three-gift pack and the
 * revive pack. It keeps no state of its own, so each answer is as fresh as the model's. For a
 * revive offer, the type from ShowRevivePackType is what ShowReviveOffer needs to choose the
 * window.
 */
#include "modes/triplematch/activities/level_offers.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/meta/chests/yellow_hat.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"

namespace velmora {
namespace {

constexpr int kRevivePack = 1, kPassOffer = 2;

// Null while there is no controller. The weekly answers below test for this and give false, 0 or
// an empty string.
WeeklyChallengeController* Weekly() {
  return WeeklyChallengeController::HasInstance() ? &WeeklyChallengeController::Instance() : nullptr;
}

// What the level's windows ask of the mode's activities. The pass answers its own questions here; the offers of the
// lobby and the other activities add theirs, and the golden hatter keeps its answers.
struct ActivityLevelOffers : HatterLevelOffers {
  int ShowRevivePackType() override {
    // The revive model makes the choice; the pass only supplies a callback that says whether its
    // own offer can show.
    return TMatchReviveModel::Instance().GetShowRevivePackType(
        [] { return RcBattlePass::Model::Instance().ReviveCanShow(); });
  }

  // `type` must be one of the two codes above: the search for an existing cell matches each
  // exactly, but a new cell is the pass's for anything other than kRevivePack.
  void ShowReviveOffer(Node& host, int type, int showReason) override {
    // A window opened again keeps the cells it made, and shows the one of its turn.
    bool made = false;
    for (const Ref<Node>& child : host.Children()) {
      const auto pass = child->Get<RcBattlePass::UIBattlePassReviveGiftPack>();
      const auto pack = child->Get<UIReviveGiftPack>();
      if (!pass && !pack) continue;
      // A host can hold one cell of each kind from earlier turns. If both are there and the type
      // is kPassOffer, the pass's cell is shown and set up again with the new reason, while the
      // pack's is hidden. Children of other kinds are left alone.
      const bool due = pass ? type == kPassOffer : type == kRevivePack;
      child->SetActive(due);
      if (!due) continue;
      made = true;
      pass ? pass->Init(showReason) : pack->Init(showReason);
    }
    if (made) return;
    const bool ours = type == kRevivePack;
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(ours ? TMatchReviveModel::UIREVIVE_PATH
                                                                               : RcBattlePass::Model::UIREVIVE_PATH);
    // Without the layout the host simply stays without an offer.
    if (!layout) return;
    const Ref<Node> offer = layout->Instantiate(&host);
    if (ours) {
      // GetOrAdd takes the component that the layout may already carry, so there are never two on
      // the node.
      offer->GetOrAdd<UIReviveGiftPack>()->Init(showReason);
    } else {
      offer->GetOrAdd<RcBattlePass::UIBattlePassReviveGiftPack>()->Init(showReason);
    }
  }

  // Busy means that the lobby is open and its weekly gate is in action. A closed lobby, a missing
  // node or a node without the gate all count as idle.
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
    // 0 stands for no item, both without a controller and in a week without a config row.
    return week ? week->CollectItemId : 0;
  }
  float WeeklyProgress() override { return Weekly() ? Weekly()->model().GetCurLevelProgress() : 0; }
  std::string WeeklyTimeLeft() override { return Weekly() ? Weekly()->model().GetCurWeekLeftTimeString() : ""; }

  void AddReviveCount() override { RcWinStreak::Model::Instance().AddReviveCount(); }
  void AddUseBoostCount() override { RcWinStreak::Model::Instance().AddUseBoostCount(); }
  bool WinStreakRunning() override { return RcWinStreak::Model::Instance().IsInChallenge(); }
  int WinStreakLevel() override { return RcWinStreak::Model::Instance().CurrentLevel(); }
  int WinStreakMaxLevel() override { return RcWinStreak::Model::MaxLevel; }
  bool WinStreakPopsAfterWin() override { return RcWinStreak::Model::Instance().IsCanPopOnGameWin(); }
  void OpenWinStreak(int reason) override { RcWinStreak::UIMain::Open(static_cast<unsigned>(reason)); }

  bool ShowThreeGiftPack(int sourceType) override {
    return Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance().ShowThreeGiftPack(sourceType);
  }

  bool PassAddsPoints() override { return RcBattlePass::Model::Instance().CanAddPoint(); }
  int PassPoints() override { return RcBattlePass::Model::Instance().GetAddNum(); }
  void PassEnterLevel(int difficulty) override { RcBattlePass::Model::Instance().SetEnterDifficult(difficulty); }
};

}  // namespace

// Puts the answers into the port through which the level reaches them, so it has to run before a
// level window asks its first question.
void RegisterActivityLevelOffers() { tripleMatchLevelOffers.Emplace<ActivityLevelOffers>(); }

}  // namespace velmora
