#include "app/modes.h"
#include "app/scenes/scene_fsm.h"
#include "economy/items/item_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/common_rewards.h"
#include "engine/data/format.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/level_data_model.h"
#include "liveops/core/activities/activity_helper.h"
#include "network/analytics/game_bi_manager.h"
#include "shop/core/ports.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kLateRechargeBonus = 500;

std::string_view WhereThePlayerIs() {
  const SceneFsm& scenes = SceneFsm::Instance();
  if (scenes.GetCurStatusTypeNewFunc() == StatusType::TM) return "TMgame";
  if (scenes.GetCurrSceneType() != StatusType::Game) return "Home";
  const LevelDataModel& level = LevelDataModel::Instance();
  if (level.IsDungeonLevel()) return "Dungeon";
  return level.IsLevelEnum(LevelEnum::ChallengeNew) ? "DailyNew" : "Tilegame";
}

// Analytics heard of a payment given again when its goods first came.
void AddToHistory(const TableShop& row, ShopModel::Delivery delivery) {
  if (BookPurchase(ShopRows::Record(), row, ShopIds::Has(ShopIds::kRemoveAds, row.id)) &&
      !ShopModel::GivenAgain(delivery))
    ShopModel::OnIapSucceedSendBI(row);
}

ResList TakeBundle(const TableShop& row) {
  BookBundle(ShopRows::Record(), row);
  return ShopRows::BundleRewards(row.id);
}

// Does what the row's type asks, and gives what is left to put into the wallet.
ResList Redeem(const TableShop& row) {
  using namespace ShopProductType;
  switch (row.productType) {
    case kCoins: return {ResData(ResourceId::Coin, TableShopExpansion::Amount(row))};
    case kBundle: return TakeBundle(row);
    case kStartPack: return shopPayout->TakeStartPack(row);
    case kFirstPayPack:
      return firstPayPackShop->GetPackReward(
          StorageManager::GetStorage<StorageHome>()->FirstPayPackData().CurShowPackIndex());
    case kPiggyBank: shopPayout->AddIapPiggyReward(); break;
    case kRemoveAds: ShopRows::Record().SetGotNoAds(true); break;
    case kActivity: ActivityHelper::OnPurchased(row.id); break;
    default: break;
  }
  return {};
}

}  // namespace

void ShopModel::GetIPAReward(const Row& shopConfig, const std::string& transactionID, Delivery delivery) {
  const TableShop& row = *shopConfig;
  AddToHistory(row, delivery);
  ShopRows::Record().SetLastPurchase(row.price);
  _biPara.productId = row.product_id;
  _biPara.transactionId = transactionID;

  // The goods come before any window, so that nothing that goes wrong on the screen can cost them.
  const ResList rewards = Redeem(row);
  for (const ResData& reward : rewards) {
    CommonUtils::AddReward(reward.id, reward.count,
                           {ItemChangeReason::Iap, std::string(EnumName(reward.id)), row.product_id, transactionID});
  }
  shopPayout->RetireOffer(row);
  if (!rewards.empty()) CommonGetRewardController::Show(rewards);
}

void ShopModel::GetIPARewardRc(const Row& shopConfig, const std::string& transactionID, Delivery delivery) {
  const int id = shopConfig->id;
  AddToHistory(*shopConfig, delivery);
  ModePort& mode = ModeOf(GameMode::TripleMatch);
  mode.CountPurchase(id);
  // Given again, the goods come to the home as a late delivery's do.
  mode.SendShopReward(shopConfig, shopConfig->productType != ShopProductType::kTripleMatchCash,
                      delivery != Delivery::OnTime, transactionID);
  if (ShopIds::Has(ShopIds::kRechargePacks, id)) {
    mode.AdvanceRechargeGiftPack(id);
    EventDispatcher::Instance().DispatchEvent("UpdateEntrances", {"TMRechargeGiftPack"});
    // The bonus is the late delivery's own: a pack given again gets it only if its first delivery was late.
    if (AsLate(delivery) && ShopIds::Has(ShopIds::kRechargePacksWithBonus, id)) {
      ItemModel::Instance().PayAndGet(ToInt(ResourceId::TMCash), kLateRechargeBonus);
    }
  }
  // With no window of the purchase, nothing flies to the mode's bars: they are told what they show.
  if (delivery != Delivery::OnTime) {
    for (const ResourceId shown : {ResourceId::TMCash, ResourceId::TMTicket}) {
      const int item = ToInt(shown);
      EventDispatcher::Instance().DispatchEvent(ItemUpdateEvent(item, 0, ItemModel::Instance().GetNum(item)));
    }
  }
}

void ShopModel::OnIapSucceedSendBI(const TableShop& tableShop) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventIapShopId, tableShop.product_id,
                                          FormatValue(tableShop.price), std::string(WhereThePlayerIs()));
}

}  // namespace velmora
