// What the profile records of the device. Some of it is only learnt a while after the start, so it is asked for again
// and again.

#include "framework/device/device_helper.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"
#include "platform/device.h"
#include "storage/device_id.h"
#include "storage/ports.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// A field is written only while it is empty, so the first value learnt stays even if the service
// reports another later. An empty answer leaves the field open for the next call.
void RefreshMarketing(StorageMarketing& marketing, const StorageAttributionPort::Attribution& attribution) {
  if (marketing.Tracker().empty()) marketing.SetTracker(attribution.trackerName);
  if (marketing.Network().empty()) marketing.SetNetwork(attribution.network);
  if (marketing.Campaign().empty()) marketing.SetCampaign(attribution.campaign);
  if (marketing.AdGroup().empty()) marketing.SetAdGroup(attribution.adGroup);
  if (marketing.Creative().empty()) marketing.SetCreative(attribution.creative);
  if (marketing.ClickLabel().empty()) marketing.SetClickLabel(attribution.clickLabel);
}

void RefreshAttribution(StorageCommon& common) {
  StorageAttributionPort& service = *storageAttribution;
  if (common.AdjustId().empty()) common.SetAdjustId(service.GetTrackeeID());
  if (common.InviteCode().empty()) common.SetInviteCode(service.GetInviteCode());
  if (common.Idfa().empty()) common.SetIdfa(service.GetIdfa());
  // These two go the other way, from the profile to the service, and are repeated on every call. A
  // player id of 0 means there is no player yet, so nothing is sent.
  if (common.PlayerId() != 0) service.SetSessionParameter("playerId", std::to_string(common.PlayerId()));
  if (!common.FirebaseInstanceId().empty()) service.SetPushToken(common.FirebaseInstanceId());
  if (const auto attribution = service.GetAdjustAttribution()) RefreshMarketing(common.Marketing(), *attribution);
}

void RefreshNativeVersion(StorageCommon& common) {
  const std::string before = common.NaviveVersion();
  const std::string now = std::to_string(DeviceHelper::GetVersionCode());
  // An empty record means no version was noted yet, so nothing is announced. With 41 recorded and
  // 42 running, listeners get both while the record still says 41; the next call finds 42 on both
  // sides and stays silent.
  if (!before.empty() && before != now) {
    EventManager::Instance().Trigger<NativeVersionChanged>().Data(before, now).Trigger();
    networkAnalytics->SendCommonGameEvent(CommonGameEventType::NativeVersionChanged, {before, now});
  }
  common.SetNaviveVersion(now);
}

}  // namespace

namespace DeviceHelper {

std::string GetDeviceId() {
  const std::string& platformId = thisDevice->Info().id;
  auto* common = StorageManager::FindStorage<StorageCommon>();
  // Before Init there is no record to keep the id in, so the platform's is returned unsaved.
  // Afterwards the id in the profile wins, even over a different one from the platform.
  if (!common) return platformId;
  if (common->DeviceId().empty()) common->SetDeviceId(platformId);
  return common->DeviceId();
}

}  // namespace DeviceHelper

void StorageManager::UpdateStorageCommon() {
  auto* common = FindStorage<StorageCommon>();
  if (!common) return;
  // Written anew on every call, whereas type, model and memory are taken once.
  common->SetPlatform(static_cast<int>(DeviceHelper::GetPlatform()));
  RefreshAttribution(*common);
  if (common->DeviceType().empty()) common->SetDeviceType(DeviceHelper::GetDeviceType());
  if (common->DeviceModel().empty()) common->SetDeviceModel(DeviceHelper::GetDeviceModel());
  if (common->DeviceMemory().empty()) common->SetDeviceMemory(std::to_string(DeviceHelper::GetTotalMemory()));
  RefreshNativeVersion(*common);
}

}  // namespace velmora
