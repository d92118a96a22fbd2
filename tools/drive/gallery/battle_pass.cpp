/*
 * Registers the pictures of the two passes' windows and of the window that hands out pass rewards.
 * Midway() opens a season, sets its wins and overwrites the claim flags in the stored record; the
 * lambdas then open a window and wait for it to come to rest. The record is written before the
 * window opens, so that the window starts from that state. Both passes go through the same code,
 * told apart by their PassTraits.
 */
#include "drive/gallery/exhibits.h"
#include "drive/passes.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/battle_pass/pass_windows.h"
#include "storage/records/activities/pass_records.h"

namespace velmora {
namespace {

// A season some days in: levels 1 to 3 claimed, levels 4 to 6 waiting, with the gold pass or without.
void Midway(Driver& game, const PassTraits& traits, bool gold) {
  constexpr int kWins = 19;
  // Level n has bit n: levels 1, 2 and 3 make 2 + 4 + 8 = 14, and bit 0 stays clear.
  constexpr uint64_t kFirstThreeClaimed = 0b1110;
  PassActivity& pass = OpenPassSeason(game, traits);
  SetPassWins(game, traits, kWins);
  StorageBattlePassActivity& record = pass.StorageBattlePass();
  record.SetFreeStates(kFirstThreeClaimed);
  // Without the gold pass nothing on the gold side can have been claimed, so its flags are all
  // cleared.
  record.SetGoldStates(gold ? kFirstThreeClaimed : 0);
  record.SetIsBuy(gold);
  // The bar replays the gains since the last look: the picture shows where it comes to rest.
  record.SetLastOpenPassCount(kWins);
}

// The lambdas keep `traits` by reference, so what is passed here must outlive them; a temporary
// would not do.
void AddMain(Gallery& gallery, std::string_view name, const PassTraits& traits) {
  const std::string prefix = "battle_pass-" + std::string(name);
  gallery.Add(prefix, [&traits](Driver& game) {
    Midway(game, traits, false);
    PassActivity::Of(traits).OpenView();
    game.Wait(1.5);
  });
  gallery.Add(prefix + "-gold", [&traits](Driver& game) {
    Midway(game, traits, true);
    PassActivity::Of(traits).OpenView();
    game.Wait(1.5);
  });
  gallery.Add(prefix + "-chest", [&traits](Driver& game) {
    PassActivity& pass = OpenPassSeason(game, traits);
    const auto& ladder = pass.GetRewardList();
    // The win count of the ladder's last step, so that every level is reached. The ladder must not
    // be empty, as back() is read from it.
    SetPassWins(game, traits, ladder.back()->UnlockLevelNum);
    pass.StorageBattlePass().SetIsBuy(true);
    pass.StorageBattlePass().SetFreeStates(~uint64_t{0});
    // All flags are set but one: the XOR clears the flag just past the top level. With a top level
    // of 30, that is the flag for 31, which leaves the chest as the only reward still unclaimed.
    pass.StorageBattlePass().SetGoldStates(~uint64_t{0} ^
                                           StorageBattlePassActivity::RewardBit(pass.Model().GetMaxLevel() + 1));
    pass.StorageBattlePass().SetLastOpenPassCount(ladder.back()->UnlockLevelNum);
    pass.OpenView();
    game.Wait(1.5);
  });
}

}  // namespace

void AddBattlePassExhibits(Gallery& gallery) {
  AddMain(gallery, "UIBattlePassMain", kBattlePass);
  AddMain(gallery, "UIBattleCatPassMain", kBattleCatPass);
  gallery.Add("battle_pass-entrances", [](Driver& game) {
    // Both seasons run side by side here, the first without its gold pass and the second with it,
    // and no window is opened.
    Midway(game, kBattlePass, false);
    Midway(game, kBattleCatPass, true);
    game.Wait(1.5);
  });
  gallery.Add("battle_pass-UIBattlePassBuy", [](Driver& game) {
    Midway(game, kBattlePass, false);
    PassActivity::Of(kBattlePass).OpenBuyWindow();
    game.Wait(1);
  });
  gallery.Add("battle_pass-UIBattleCatPassBuy", [](Driver& game) {
    Midway(game, kBattleCatPass, false);
    PassActivity::Of(kBattleCatPass).OpenBuyWindow();
    game.Wait(1);
  });
  gallery.Add("battle_pass-UIBattlePassPermit", [](Driver& game) {
    Midway(game, kBattlePass, false);
    PassActivity::Of(kBattlePass).OpenView();
    game.Tap("UIBattlePassMain/DescribeButton");
    game.Wait(1);
  });
  gallery.Add("battle_pass-UIBattleCatPassPermit", [](Driver& game) {
    Midway(game, kBattleCatPass, false);
    PassActivity::Of(kBattleCatPass).OpenView();
    game.Tap("UIBattleCatPassMain/DescribeButton");
    game.Wait(1);
  });
  gallery.AddAlone("battle_pass-UIGoldPassReward", [](Driver& game) {
    // The rewards are handed straight to the window as pairs of id and amount, so no season has to
    // be opened for this picture.
    auto data = std::make_shared<UIGoldPassRewardController::ACBattlePassGetRewardPars>();
    data->boxType = 2;
    data->itemDatas = {{101, 500}, {201, 5}, {1, 2}, {3, 2}, {302, 3600}};
    UIGoldPassRewardController::Open(data);
    game.Wait(0.6);
    game.Tap("UIGoldPassReward/ClaimButton");
    game.Wait(1.2);
  });
}

}  // namespace velmora
