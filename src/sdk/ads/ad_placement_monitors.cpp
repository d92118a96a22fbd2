/*
 * Counts how often ad buttons are really offered, sending one analytics event when a button turns
 * from not offered to offered. Awake hands the monitor to AdLogicManager, Bind gives it its
 * placement, and Check then samples the button at intervals. The base class holds this sequence,
 * while the rewarded and offer wall monitors supply the event and, for rewarded videos, a stricter
 * test of the offer. Rewarded monitors share one UI camera and count nothing until it is bound.
 */
#include "sdk/ads/ad_placement_monitors.h"

#include "engine/canvas/button.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "network/analytics/bi_manager.h"

namespace velmora {
namespace {

Ref<Camera> uiCamera;

}  // namespace

bool AdButtonMonitor::RefuseSecond(const AdButtonMonitor* first) {
  if (first) DebugUtil::LogError("$已经绑定了");
  return first != nullptr;
}

void AdButtonMonitor::Bind(std::string_view placementId, CustomCheck customCheck) {
  _placementId = placementId;
  _customCheck = std::move(customCheck);
  // Binding again forgets the last sample, so a button already on offer counts once more for its
  // new placement.
  _validShould = false;
  if (_placementId.empty()) DebugUtil::LogError("placementId为无效值");
  if (!Get<Button>()) DebugUtil::LogError("需要绑定在button上");
}

void AdButtonMonitor::Awake() { AdLogicManager::Instance().RegisterPlacementMonitor(this); }

void AdButtonMonitor::OnDestroy() {
  if (AdLogicManager::HasInstance()) AdLogicManager::Instance().UnregisterPlacementMonitor(this);
}

bool AdButtonMonitor::Interactable() const {
  const auto button = Get<Button>();
  return button && button->IsActiveAndEnabled() && button->Interactable();
}

void AdButtonMonitor::Check() {
  constexpr float kIntervalSeconds = 0.1f;
  const float now = Time::RealtimeSinceStartup();
  if (now - _lastCheckTime <= kIntervalSeconds) return;
  _lastCheckTime = now;
  if (_placementId.empty()) return;

  const bool shown = Interactable() && IsOnOffer(_placementId) && Custom();
  // The flag holds the previous sample, so only a change from false to true reports: the samples
  // false, true, true, false, true make two exposures.
  if (std::exchange(_validShould, shown) || !shown) return;
  ReportExposure(_placementId);
  ++AdLogicManager::Instance().ValidShouleTotalCnt;
}

void AdRewardedVideoPlacementMonitor::BindUICamera(Camera* camera) { uiCamera = camera; }

void AdRewardedVideoPlacementMonitor::Bind(Node* button, std::string_view placementId, CustomCheck customCheck) {
  BindNew<AdRewardedVideoPlacementMonitor>(button, placementId, std::move(customCheck));
}

bool AdRewardedVideoPlacementMonitor::InsideScree() const {
  if (!uiCamera) return false;
  // The node's position is tested, not its size: on a screen 1080 wide, an x of 0 or 1080 is
  // already outside.
  const Vec2 point = uiCamera->WorldToScreenPoint(OwnNode().Position());
  return point.x > 0 && point.y > 0 && point.x < Screen::Size().x && point.y < Screen::Size().y;
}

bool AdRewardedVideoPlacementMonitor::IsOnOffer(const std::string& placementId) const {
  // The position goes first, which spares buttons off the screen the gate's checks. The false
  // keeps this frequent polling from reporting refusals.
  return InsideScree() && AdLogicManager::Instance().ShouldShowRV(placementId, false);
}

void AdRewardedVideoPlacementMonitor::ReportExposure(const std::string& placementId) const {
  BIManager::Instance().SendCommonMonetizationAdEvent(
      CommonMonetizationAdEventType::CommonMonetizationEventRewardVideoShouldDisplay, placementId);
  DebugUtil::Log("曝光检测 激励广告位：{0} 曝光一次", placementId);
}

void AdOfferWallPlacementMonitor::Bind(Node* button, std::string_view placementId, CustomCheck customCheck) {
  BindNew<AdOfferWallPlacementMonitor>(button, placementId, std::move(customCheck));
}

// This monitor keeps the base's IsOnOffer, so an exposure depends on the button and the custom
// check alone.
void AdOfferWallPlacementMonitor::ReportExposure(const std::string& placementId) const {
  BIManager::Instance().SendCommonMonetizationAdEvent(
      CommonMonetizationAdEventType::CommonMonetizationEventOfferwallAdShouldDisplay, placementId);
  DebugUtil::Log("曝光检测 offerwall广告位：{0} 曝光一次", placementId);
}

}  // namespace velmora
