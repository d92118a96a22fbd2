/*
 * Stages the gallery's pictures of the mode's two gift offers and of their lobby entrances. Each
 * page first brings the game to a quiet lobby, closing whatever the lobby's chain opens by itself,
 * then opens its one window directly and gives it time to settle. The check and the close at the
 * end serve that loop and are also called by the other pages' ways into the lobby.
 */
#include "drive/gallery/exhibits.h"
#include "drive/tm_lobby.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager;
using Activity::TMThreeGiftPack::TMThreeGiftPackCollectController;
using Activity::TMThreeGiftPack::TMThreeGiftPackMainController;
namespace Ladder = Activity::RcRechargeGiftPack;

// The mode's lobby at a level where both offers run, once the lobby's own steps are done.
void InLobby(Driver& game) {
  // The pass's guide, which has pictures of its own, would come over the offers.
  TMatchLobby::SkipThePassGuides();
  // Set before the tab is tapped, so that the lobby comes up on a record that already says level
  // 8.
  RcModel::StorageTMatch().SetMainLevel(8);
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  // Closing one offer lets the chain go on to the next, so each round waits again until the chain
  // is idle or an offer is open. At most four rounds are made.
  for (int offers = 0; offers < 4; ++offers) {
    game.WaitUntil("the lobby's steps", [] {
      return !RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().IsRunning() || TMGiftOffered() ||
             TMGoldenPassOffered();
    });
    if (!TMGiftOffered() && !TMGoldenPassOffered()) break;
    CloseTMGiftOffers();
    CloseTMGoldenPassOffer();
    game.Wait(1);
  }
  // The pages open their windows without the chain, so both offers must be ready before any page
  // goes on.
  game.WaitUntil("the offers' files", [] {
    return ActivityTMThreeGiftPackManager::Instance().IsOpen() && Ladder::Model::Instance().IsValid();
  });
}

void OpenLadder(Driver& game, int bought) {
  InLobby(game);
  // Written before the window opens, so that it opens on this progress: 0 for an untouched ladder,
  // 2 for the midway page.
  Ladder::Model::Instance().data().SetBuyIndex(bought);
  Ladder::UIMain::Open();
  game.Wait(1.5);
}

}  // namespace

void AddTMGiftExhibits(Gallery& gallery) {
  gallery.Add("tm_gifts-TMThreeGiftPackMain", [](Driver& game) {
    InLobby(game);
    TMThreeGiftPackMainController::Show(nullptr);
    game.Wait(1.5);
  });
  gallery.Add("tm_gifts-TMThreeGiftPackCollect", [](Driver& game) {
    InLobby(game);
    // Without a model the window still gets its data, with a null reward in it.
    const auto model = ActivityTMThreeGiftPackManager::Instance().GetThreeGiftPackModel();
    TMThreeGiftPackCollectController::Show(
        std::make_shared<Activity::TMThreeGiftPack::TMThreeGiftPackCollectUIData>(model ? model->reward3 : nullptr));
    game.Wait(1.5);
  });
  gallery.Add("tm_gifts-UIRechargeGiftPack", [](Driver& game) { OpenLadder(game, 0); });
  gallery.Add("tm_gifts-UIRechargeGiftPack-midway", [](Driver& game) { OpenLadder(game, 2); });
  // The control centre places both in the lobby's left column, below the pass and the win streak.
  gallery.Add("tm_gifts-Entrances", [](Driver& game) {
    InLobby(game);
    game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMRechargeGiftPack", 5);
    game.Wait(1.5);
  });
}

bool TMGiftOffered() {
  if (!UIManagerForRcOnly::HasInstance()) return false;
  const UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  return windows.IsWindowOpened<TMThreeGiftPackMainController>() || windows.IsWindowOpened<Ladder::UIMain>();
}

// Tests each window by itself, so both are closed if both are open, and a call with neither open
// does nothing.
void CloseTMGiftOffers() {
  if (!UIManagerForRcOnly::HasInstance()) return;
  UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  if (windows.IsWindowOpened<TMThreeGiftPackMainController>()) windows.CloseWindow<TMThreeGiftPackMainController>();
  if (windows.IsWindowOpened<Ladder::UIMain>()) windows.CloseWindow<Ladder::UIMain>();
}

}  // namespace velmora
