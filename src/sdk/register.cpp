/*
 * Connects the ads, tracking, review and notification code to the ports through which other
 * features reach them. The adapters hold no state: each call looks up the singleton or plugin it
 * needs, so they can be put in place before the SDK has started. RegisterSdk installs them and
 * fills the named startup steps, whose work runs later, when those steps are called.
 */
#include "sdk/register.h"

#include "app/hubs.h"
#include "app/scene_port.h"
#include "economy/wallet/ports.h"
#include "framework/services/ports.h"
#include "network/ports.h"
#include "platform/desktop/system_screens.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_placement_monitors.h"
#include "sdk/ads/ad_state_refresh_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/native_bridge.h"
#include "sdk/plugins/sdk.h"
#include "sdk/plugins/services/adjust_plugin.h"
#include "sdk/plugins/services/facebook_sdk_plugin.h"
#include "sdk/plugins/services/firebase_plugin.h"
#include "sdk/plugins/services/mobile_notification_manager.h"
#include "sdk/plugins/services/review_manager.h"
#include "storage/ports.h"
#include "ui/audio/notification_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/camera_port.h"

namespace velmora {
namespace {

using Nexlet::PluginHubs;
using Nexlet::SDK;

struct RewardVideos final : RewardVideosPort {
  float LivesRefillFactor() const override {
    const auto common = AdConfigHandle::Instance().GetCommon();
    // Without a loaded common config the factor is 0.
    return common ? common->EnergyRefillCoef : 0;
  }
  ResList Bonus(std::string_view placement) const override { return AdConfigHandle::Instance().GetBonus(placement); }
  void Play(std::string_view placement, Action<bool> onWatched) override {
    AdSubSystem::Instance().PlayRV(placement, std::move(onWatched), /*outerReward=*/true);
  }
  void ShowState(Node& window, std::string_view placement, Node* button, Node* loading) override {
    // The refresher is bound to the window and brought up to date at once, so the button doesn't
    // wait for a later refresh to show the right state.
    AdStateRefreshController::Bind(&window, placement, button, loading)->RefreshAdState();
  }
  void StopShowingState(Node& window) override {
    // A window that was never bound has no refresher, and the call does nothing.
    if (const auto refresher = window.Get<AdStateRefreshController>()) refresher->DestroyComponentNow();
  }
};

// Null when there is no such plugin, so each caller checks it first. It is looked up on every call
// rather than kept, which lets the adapters work whenever the plugin appears.
Nexlet::AdjustPlugin* Adjust() { return SDK::GetInstance().GetAdjustPlugin(); }

struct TrackingPlugins final : TrackingPluginsPort {
  void TrackFirebaseEvent(const std::string& name) override {
    // Without the plugin the event is dropped. With it, the name goes out with no parameters.
    if (auto* firebase = SDK::GetInstance().GetFirebasePlugin()) firebase->TrackEvent(name);
  }
  void TrackAdjustEvent(const std::string& name, const std::string& json) override {
    // Goes through the hub rather than through Adjust(), so no null check is needed here.
    PluginHubs::Instance().TrackAdjustEvent(name, json);
  }
  void LogFacebookAppEvent(const std::string& name) override { Nexlet::FacebookSDKPlugin::LogAppEvent({name}); }
  bool SetPartnerParameter(const std::string& key, const std::string& value) override {
    if (Adjust()) Adjust()->SetPartnerParameter(key, value);
    // Tells the caller whether there was a plugin to take the parameter, so that false can be
    // answered with a later try.
    return Adjust() != nullptr;
  }
};

struct ProfileAttribution final : StorageAttributionPort {
  // An empty string stands for no plugin, here and in the two getters below.
  std::string GetTrackeeID() const override { return Adjust() ? Adjust()->GetTrackeeID() : ""; }
  std::string GetInviteCode() const override { return Adjust() ? Adjust()->GetInviteCode() : ""; }
  std::string GetIdfa() const override { return Adjust() ? Adjust()->GetIdfa() : ""; }
  std::optional<Attribution> GetAdjustAttribution() const override {
    // Empty in two cases: there is no plugin, or the plugin has no attribution yet.
    if (!Adjust() || !Adjust()->GetAdjustAttribution()) return std::nullopt;
    const auto& found = *Adjust()->GetAdjustAttribution();
    // The fields are filled by position, so this order must match the declaration of Attribution;
    // swapped strings would still compile.
    return Attribution{found.trackerName, found.network,  found.campaign,
                       found.adgroup,     found.creative, found.clickLabel};
  }
  void SetSessionParameter(const std::string& key, const std::string& value) override {
    // Dropped without a word when there is no plugin, as is the push token below; unlike
    // SetPartnerParameter, the caller isn't told.
    if (Adjust()) Adjust()->SetSessionParameter(key, value);
  }
  void SetPushToken(const std::string& token) override {
    if (Adjust()) Adjust()->SetPushToken(token);
  }
};

struct ConnectionAttribution final : NetworkAttributionPort {
  void TrackEvent(const std::string& name, const std::string& json) override {
    // The same hub call as in TrackingPlugins, offered to the network code through a port of its
    // own.
    PluginHubs::Instance().TrackAdjustEvent(name, json);
  }
};

struct StoreReview final : StoreReviewPort {
  // Shows something only if a flow has been prepared beforehand; otherwise the manager just logs
  // an error.
  void OpenReview() override { GooglePlayReviewManager::Instance().OpenReview(); }
};

struct Reminders final : RemindersPort {
  void SendNotification(const Reminder& reminder) override {
    // User data and large icon stay empty, so a tap on a reminder reports its id and an empty
    // string. The returned id is ignored, and a reminder sent before the notifications have
    // started is lost.
    MobileNotificationManager::SendNotification(reminder.id, reminder.delayMs, reminder.title, reminder.message,
                                                reminder.color, {}, {}, /*repeats=*/false, reminder.channel);
  }
  void ClearScheduledNotifications() override { MobileNotificationManager::ClearScheduledNotifications(); }
  void ClearDisplayedNotifications() override { MobileNotificationManager::ClearDisplayedNotifications(); }
};

struct AdMonitorCamera final : UICameraPort {
  // The camera is handed to the monitor's static function, so no monitor instance is needed here.
  void BindUICamera(Camera* camera) override { AdRewardedVideoPlacementMonitor::BindUICamera(camera); }
};

}  // namespace

void RegisterSdk() {
  // The ports come first and only receive their adapters; no outside service is started by these
  // lines.
  trackingPlugins.Emplace<TrackingPlugins>();
  rewardVideos.Emplace<RewardVideos>();
  storageAttribution.Emplace<ProfileAttribution>();
  networkAttribution.Emplace<ConnectionAttribution>();
  storeReview.Emplace<StoreReview>();
  reminders.Emplace<Reminders>();
  uiCameraUser.Emplace<AdMonitorCamera>();

  // This only supplies the function that adds the system; its Init is a separate step, filled in
  // below.
  gameplaySystems.Fill("AdSubSystem", &AddSystem<AdSubSystem>);
  appStartSteps.Fill("SDK", [] { SDK::GetInstance().Initialize(/*isLowPowerDevice=*/false); });
  loadConfigSteps.Fill("NativeSound", [] {
    // Skipped when the client has already been initialised, so going through the loading again
    // doesn't set up the native sound twice.
    if (!sceneFlow->ClientInited()) TarnwellNativeBridge::InitSound("Export/Audios/Sound");
  });
  initManagerSteps.Fill("AdSubSystem", [] { AdSubSystem::Instance().Init(); });

  // The full texts load only after the bundles can be read.
  SystemScreens::canShow = [] {
    // One known text serves as the probe: as long as it can't be found, the system screens are
    // held back.
    return LocalizationManager::Instance().TryGetLocalizedString("UI_sim_mark").has_value();
  };
}

}  // namespace velmora
