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

bool CanDeliverAgain() { return CanDeliver() && IAPManager::Current()->IsInitialized(); }

// Into a profile that the server's copy, or an older save, has replaced since the goods were delivered.
Routine DeliverAgain() {
  co_await Until(&CanDeliverAgain);
  ShopModel& shop = ShopModel::Instance();
  IAPManager::Current()->RedeliverMissing(Bind(&shop, &ShopModel::OnDeliveredAgain),
                                          Bind(&shop, &ShopModel::OnDeliveredLateAgain));
}

}  // namespace

void ListenForPendingPayments() {
  const auto delivery = std::make_shared<RoutineHandle>();
  EventManager::Instance().Subscribe<UnfulfilledPaymentPending>([delivery](const UnfulfilledPaymentPending& event) {
    if (!*delivery && IAPManager::Current()) *delivery = StartGlobalRoutine(Deliver(event.data->ProductId));
  });
  // Looked at once the store has started, as the profile loaded may be one taken before the game stopped, and after
  // every copy taken. One that waits looks at the profile as it is when the player is at home.
  const auto again = std::make_shared<RoutineHandle>();
  const auto lookAgain = [again] {
    if (!*again && IAPManager::Current()) *again = StartGlobalRoutine(DeliverAgain());
  };
  EventManager::Instance().Subscribe<IAPInitialized>([lookAgain](const IAPInitialized&) { lookAgain(); });
  EventManager::Instance().Subscribe<ProfileReplacedEvent>([lookAgain](const ProfileReplacedEvent&) {
    if (IAPManager* store = IAPManager::Current()) store->OnProfileTaken();
    lookAgain();
  });
}

}  // namespace velmora
