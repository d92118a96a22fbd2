#include "shop/core/pending_payments.h"

#include "app/scenes/scene_fsm.h"
#include "engine/data/preferences.h"
#include "framework/events/sdk_events.h"
#include "shop/core/shop_model.h"
#include "shop/iap/iap_manager.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Until the login is over and any conflict settled, the profile that would take the goods may yet be replaced; while
// saves fail, it could not keep them.
bool CanDeliver() {
  const SceneFsm& scenes = SceneFsm::Instance();
  return !Preferences::SavesAreFailing() && scenes.ClientLogin && scenes.IsInHome() &&
         !StorageManager::Instance().InConflict() && !ShopModel::Instance().IsPaying() &&
         !IAPManager::Current()->IsPurchaseInProgress();
}

Routine Deliver(std::string productId) {
  co_await Until(&CanDeliver);
  IAPManager& store = *IAPManager::Current();
  if (!store.IsProductAlreadyOwned(productId)) co_return;
  store.CompleteUnfulfilledPayment(productId, Bind(&ShopModel::Instance(), &ShopModel::OnPurchasedBuDan));
}

}  // namespace

void ListenForPendingPayments() {
  const auto delivery = std::make_shared<RoutineHandle>();
  EventManager::Instance().Subscribe<UnfulfilledPaymentPending>([delivery](const UnfulfilledPaymentPending& event) {
    if (!*delivery && IAPManager::Current()) *delivery = StartGlobalRoutine(Deliver(event.data->ProductId));
  });
}

}  // namespace velmora
