/*
 * Registers the exhibits of rewards, chests, items and energy, under names that begin with
 * "economy-". They go through the local Add, which gives the player the starting items before the
 * exhibit's own steps run, so spending and item bars have something to work on. The longer waits
 * let chests and rows of rewards finish appearing.
 */
#include "app/rewards/small_windows.h"
#include "configs/m3_config_manager.h"
#include "drive/gallery/exhibits.h"
#include "economy/fx/res_bar.h"
#include "economy/fx/ui_item_energy.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/rewards/chest_windows.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/reward_modal.h"
#include "economy/rewards/reward_preview_controller.h"
#include "economy/rewards/ui_item_box.h"
#include "engine/scene/rect_transform.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// With the items that a new player has.
void Add(Gallery& gallery, const std::string& name, Action<Driver&> show) {
  // The steps are copied into the outer lambda, which may run after Add has returned. The item
  // configuration is loaded before the starting items are claimed. Steps that have no use for the
  // driver may leave the parameter out.
  gallery.AddAlone("economy-" + name, [show](Driver& game) {
    ItemModel::Instance().InitCfg();
    ItemAutoClaimModel::Instance().ClaimInitItem();
    show(game);
  });
}

void AddRewardWindows(Gallery& gallery) {
  Add(gallery, "CommonGetReward", [] {
    // The list holds pairs of id and amount parted by semicolons: here 250 of 101, 2 of 1 and 1800
    // of 302.
    CommonGetRewardController::Show(ResData::ParseList("101,250;1,2;302,1800"))->ShowAndBindingDailySignDouble();
  });
  Add(gallery, "CommonGetReward-many", [](Driver& game) {
    CommonGetRewardController::Show(
        ResData::ParseList("2,1;3,2;7,1;401,1;1003,9;2001,50;601,1;1202,900;50012,2;50029,2;50304,1;50901,1"));
    game.Wait(2.5);
  });
  Add(gallery, "CommonGetRewardBox", [](Driver& game) {
    CommonGetRewardBoxController::Show(ResData::ParseList("101,500;201,12;1,1;2,1;3,1"),
                                       CommonGetRewardBoxController::kPlainChest);
    game.Wait(3);
  });
  Add(gallery, "UIGameGetReward", [](Driver& game) {
    UIGameGetRewardController::Show(RewardModal::GetStageChestReward(3), ChestType::Stage);
    game.Wait(3.5);
  });
  Add(gallery, "RewardPreview",
      [] { RewardPreviewController::ShowTip(ResData::ParseList("101,120;3,1;302,3600"), nullptr); });
  Add(gallery, "UIMainRewardItem", [] {
    TableGoldenTileConfig step;
    // The same pairing in a flat list, id and then amount: 150 of 101.
    step.bonusList = {101, 150};
    UIManager::Instance().OpenWindow<UIMainRewardItemController>(UINameConst::UIMainRewardItem)->UpdateUIInfo(step);
  });
  Add(gallery, "UIPopupCompensate", [] { UIManager::Instance().OpenWindow(UINameConst::UIPopupCompensate); });
  Add(gallery, "UIPopupBox", [] { UIManager::Instance().OpenWindow(UINameConst::UIPopupBox); });
  Add(gallery, "UICurrentCoins", [] { UIManager::Instance().OpenWindow(UINameConst::UICurrentCoins); });
}

void AddItemWindows(Gallery& gallery) {
  Add(gallery, "UIItemEnergy", [] {
    // Spent before the window opens, so that it shows an amount already lowered by 3.
    ItemModel::Instance().Cost(ToInt(ResourceId::Energy), 3);
    UIItemEnergy::Open();
  });
  // Nothing opens a window by name here; spending the coins is the whole step.
  Add(gallery, "UICurrencyExchange", [] { ItemModel::Instance().Cost(ToInt(ResourceId::Coin), 25); });
  Add(gallery, "UIItemBox", [](Driver& game) {
    UIItemBox::Data data;
    data.boxType = UIItemBox::BoxType::BoxRacingRed;
    data.BoxNum = 2;
    // Ids and amounts are matched by position, 200 of 50001 down to 1 of 7003, so both lists need
    // the same length.
    data.ItemIds = {50001, 50010, 50029, 7003};
    data.ItemNums = {200, 2, 2, 1};
    UIItemBox::Open(data);
    game.Wait(3);
  });
  Add(gallery, "ItemBar", [] {
    float x = -240;
    for (const ResourceId id : {ResourceId::TMTicket, ResourceId::TMCash, ResourceId::TMStar}) {
      // std::exchange hands over the old x and stores the next, which places the three bars at
      // -240, 0 and 240.
      ResBar::LoadItemBar(UIRoot::Instance().mRoot, ResBarData{.Id = ToInt(id)})
          ->GetRect()
          ->SetAnchoredX(std::exchange(x, x + 240));
    }
  });
}

}  // namespace

void AddEconomyExhibits(Gallery& gallery) {
  Add(gallery, "UIBuyEnergy", [] { UIBuyEnergyController::Open(); });
  AddRewardWindows(gallery);
  AddItemWindows(gallery);
}

}  // namespace velmora
