#include "sdk/ads/ad_state_refresh_controller.h"

#include "framework/core/debug_util.h"
#include "network/analytics/bi_manager.h"
#include "platform/device.h"
#include "sdk/ads/ad_sub_system.h"

namespace velmora {

Ref<AdStateRefreshController> AdStateRefreshController::Bind(Node* node, std::string_view placementId, Node* adObj,
                                                             Node* adLoadingObj) {
  const auto refresher = Bind(placementId.empty() ? nullptr : node, adObj, adLoadingObj);
  if (refresher) refresher->_placementId = placementId;
  return refresher;
}

Ref<AdStateRefreshController> AdStateRefreshController::Bind(Node* node, Node* adObj, Node* adLoadingObj) {
  if (!node) return {};
  const auto refresher = node->GetOrAdd<AdStateRefreshController>();
  refresher->_buttonAdObj = adObj;
  refresher->_buttonAdLoadingObj = adLoadingObj;
  refresher->_validShould = false;
  return refresher;
}

void AdStateRefreshController::SetPlaceId(std::string_view placementId) {
  _placementId = placementId;
  RefreshAdState();
}

void AdStateRefreshController::OnEnable() {
  StopRoutine(_refreshing);
  _refreshing = StartRoutine(KeepRefreshing());
}

Routine AdStateRefreshController::KeepRefreshing() {
  while (true) {
    RefreshAdState();
    co_await Seconds(1);
  }
}

void AdStateRefreshController::RefreshAdState() {
  if (_placementId.empty()) return;
  const bool available = AdSubSystem::HasInstance() && AdSubSystem::Instance().CanPlayRV(_placementId);
  DebugUtil::Log("AdStateRefreshController -> RefreshAdState() : {0} : {1}", _placementId, available);
  const bool wasAvailable = std::exchange(_validShould, available);
  // Offline no ad is on its way: the button stays, and a tap on it says that videos need a connection, as the shop's
  // buttons do, where a loading ad would spin for as long as the player waited.
  const bool showsButton = available || !thisDevice->IsOnline();
  if (_buttonAdLoadingObj) _buttonAdLoadingObj->SetActive(!showsButton);
  if (_buttonAdObj) _buttonAdObj->SetActive(showsButton);
  if (!available || wasAvailable) return;
  BIManager::Instance().SendCommonMonetizationAdEvent(
      CommonMonetizationAdEventType::CommonMonetizationEventRewardVideoShouldDisplay, _placementId);
}

}  // namespace velmora
