/*
 * Adds the windows of the offers: the three-gift packs, the endless lines and treasure, and the
 * first-pay packs. All but the screw mode's pack list every offer first, so that the managers have
 * a running offer to show. A wait after opening lets the window come to rest.
 */
#include "drive/offers.h"
#include "drive/gallery/exhibits.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

void Open(Driver& game, std::string_view path, const Args& args = {}) {
  ListEveryOffer(game);
  UIManager::Instance().OpenWindow(path, args);
  game.Wait(1);
}

void ShowFirstPayPack(Driver& game, int place) {
  ListEveryOffer(game);
  // Written to the stored record before the window opens, as the window is not told the place by
  // an argument.
  StorageManager::GetStorage<StorageHome>()->FirstPayPackData().SetCurShowPackIndex(place);
  UIManager::Instance().OpenWindow(FirstPayPackController::kPath);
  // The extra items drop in and the badge turns.
  game.Wait(2.5);
}

}  // namespace

void AddOfferExhibits(Gallery& gallery) {
  for (ActivityThreeGiftPackManager* offer :
       {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
    // The names are taken from the traits while the gallery is being built, before any game has
    // started; the lambdas read the traits again when they run.
    const std::string name(offer->Traits().mainWindow.substr(offer->Traits().mainWindow.rfind('/') + 1));
    gallery.Add("offers-" + name, [offer](Driver& game) { Open(game, offer->Traits().mainWindow); });
    const std::string collect(offer->Traits().collectWindow.substr(offer->Traits().collectWindow.rfind('/') + 1));
    gallery.Add("offers-" + collect, [offer](Driver& game) {
      ListEveryOffer(game);
      // Asked for only once the offers are listed. Without a model the window gets a null reward.
      const auto model = offer->GetThreeGiftPackModel();
      UIManager::Instance().OpenWindow(offer->Traits().collectWindow, true, {model ? model->superReward : nullptr});
      game.Wait(1);
    });
  }
  gallery.Add("offers-UIEndless2SeaMain", [](Driver& game) {
    // Listed here so that the count is set on a running offer. Open lists the offers again, and
    // the picture relies on that leaving the count at 3.
    ListEveryOffer(game);
    EndlessLineOffer::Sea().SetRewardCount(3);
    Open(game, EndlessLineOffer::Sea().Traits().mainWindow);
  });
  gallery.Add("offers-Endless2SeaCollect",
              [](Driver& game) { Open(game, EndlessLineOffer::Sea().Traits().collectWindow, {1}); });
  gallery.Add("offers-UIEndlessMusicMain",
              [](Driver& game) { Open(game, EndlessLineOffer::Music().Traits().mainWindow); });
  gallery.Add("offers-EndlessTreasureMain", [](Driver& game) {
    Open(game, ActivityEndlessManager::UIMain);
    game.Wait(1.5);
  });
  gallery.Add("offers-EndlessTreasureMain-later", [](Driver& game) {
    ListEveryOffer(game);
    ResList paid;
    ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
    // Opened through the manager beforehand, so that the window comes up with these three chests
    // behind it.
    for (int id : {301, 302, 303}) treasure.TryOpenChest(id, paid, nullptr);
    Open(game, ActivityEndlessManager::UIMain);
    game.Wait(1.5);
  });
  gallery.Add("offers-FirstPayPack", [](Driver& game) { ShowFirstPayPack(game, 0); });
  gallery.Add("offers-FirstPayPack-extras", [](Driver& game) { ShowFirstPayPack(game, 2); });
  gallery.Add("offers-SMFirstPayPack", [](Driver& game) {
    UIManager::Instance().OpenWindow(ScrewScripts::SMFirstPayPackController::kPath);
    game.Wait(2.5);
  });
}

}  // namespace velmora
