/*
 * Registers the gallery's exhibits for the screw mode's offers: the three gift pack, circus gift,
 * sandy treasure, daily sign-in and ad wheel. Each callback lists the offers through
 * ListScrewOffers, directly or by way of Treasure, before it touches a model or a window. Progress
 * is then written into the stored records, the models that need it are initialised from them, and
 * the window is opened and given time to settle.
 */
#include <string>

#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "drive/screw_offers.h"
#include "drive/streaks.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

// Lists the offers and marks the join window and the guide as already seen, so that a treasure
// window can be shown without them. The reference is to the shared manager, so what a caller
// writes through it stays in the stored record.
SandTreasureActivity& Treasure(Driver& game) {
  ListScrewOffers(game);
  SandTreasureActivity& treasure = SMActivitySandyTreasureManager::Instance();
  treasure.StorageSandyTreasure().SetIsOpenActivityJoinUI(true);
  treasure.StorageSandyTreasure().SetGuideIsComplete(true);
  return treasure;
}

// Opens a window by its path and waits for it; the arguments are empty unless the caller gives
// some.
void Open(Driver& game, std::string_view path, const Args& args = {}) {
  UIManager::Instance().OpenWindow(path, args);
  game.Wait(1.5);
}

}  // namespace

void AddScrewOfferExhibits(Gallery& gallery) {
  gallery.Add("screwoffers-SMThreeGiftPackMain", [](Driver& game) {
    ListScrewOffers(game);
    Open(game, SMUINameConst::ThreeGiftPackMainPath);
  });
  gallery.Add("screwoffers-SMThreeGiftPackCollect", [](Driver& game) {
    ListScrewOffers(game);
    // The model can be null, in which case a null reward is passed to the window. The pack is not
    // bought here; its super reward is shown directly.
    const auto model = SMActivityThreeGiftPackManager::Instance().GetThreeGiftPackModel();
    UIManager::Instance().OpenWindow(SMActivityThreeGiftPackManager::Instance().Traits().collectWindow, true,
                                     {model ? model->superReward : nullptr});
    game.Wait(1);
  });
  gallery.Add("screwoffers-CircusGiftMain", [](Driver& game) {
    ListScrewOffers(game);
    Open(game, SMActivityCircusGiftManager::kMainWindow);
  });
  gallery.Add("screwoffers-SandyTreasureMain", [](Driver& game) {
    SandTreasureActivity& treasure = Treasure(game);
    // The shovels are put in the record before the digging: 12 shovels for 12 digs.
    treasure.StorageSandyTreasure().SetShovelNum(12);
    DigSome(treasure, 12);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add("screwoffers-SandyTreasureMain-layer5", [](Driver& game) {
    SandTreasureActivity& treasure = Treasure(game);
    StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
    // Progress counts from zero, so 4 is the fifth layer.
    record.SetCurProgerss(4);
    // Run after the layer is set and before the chest and the digs, so that the model is built for
    // layer five and not for the one before.
    treasure.Rules().InitModel();
    record.GetChestsIndex().Add(0);
    record.SetShovelNum(30);
    DigSome(treasure, 40);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  // The reward bubbles of the end chests lean inwards and stay on the screen.
  for (const int chest : {1, 5}) {
    gallery.Add("screwoffers-SandyTreasureMain-chest" + std::to_string(chest), [chest](Driver& game) {
      Treasure(game).OpenMain(false);
      game.Wait(1.5);
      // The chest number is captured by value because the loop variable is gone once the loop
      // ends. For chest 5 the tap goes to p_SandyTreasureChestItem5.
      game.Tap("SandyTreasureMain/p_SandyTreasureChestItem" + std::to_string(chest) + "/e_Btn");
      game.Wait(0.6);
    });
  }
  gallery.Add("screwoffers-SandyTreasurePop", [](Driver& game) {
    // The second argument is what sets this apart from the preview below: 1 here, 0 there.
    Treasure(game).OpenPop(false, 1);
    game.Wait(1);
  });
  gallery.Add("screwoffers-SandyTreasurePop-preview", [](Driver& game) {
    // Treasure is passed over here, since it would list the offers without the 4 and mark the join
    // window as seen.
    ListScrewOffers(game, 4);
    SMActivitySandyTreasureManager::Instance().OpenPop(false, 0);
    game.Wait(1);
  });
  gallery.Add("screwoffers-SandyTreasurePopInfo", [](Driver& game) {
    Treasure(game).OpenInfo();
    game.Wait(1);
  });
  gallery.Add("screwoffers-UIPopupDailySign", [](Driver& game) {
    ListScrewOffers(game);
    // The claimed days are stored before Init runs, and the event follows Init so that the model
    // is there to answer it.
    StorageManager::GetStorage<StorageSMHome>()->DailySignData().SetClaimDay(2);
    DailySignModel::Instance().Init();
    // The sign-in takes the days claimed as at a change of the clock.
    EventDispatcher::Instance().DispatchEventImmediately(EventEnum::ON_DEBUG_OFFSET_TIME);
    Open(game, SMUINameConst::UIPopupDailySign);
  });
  gallery.Add("screwoffers-UIADWheelRewardMain", [](Driver& game) {
    ListScrewOffers(game);
    SMADWheelRewardModel::Instance().Init();
    Open(game, SMADWheelRewardModel::kMainWindow);
  });
  // The screw home with every entry of these activities in its columns.
  gallery.Add("screwoffers-Home", [](Driver& game) {
    // Called for what it sets up; the reference it returns is not needed.
    Treasure(game);
    DailySignModel::Instance().Init();
    // The pointer is followed without a check, so the home must already exist when this exhibit
    // runs.
    UIHomeMainController& home = *UIHomeMainController::mainController;
    home.SwitchUI(UIType::SMHome, true);
    game.Wait(1.5);
  });
}

}  // namespace velmora
