/*
 * Wraps the platform's notification service in free functions that share one state record. Init
 * must succeed before channels can be created or notifications sent; both are ignored until then.
 * Taps are polled through RefreshData, at the start and on each Refresh, while notifications that
 * come due are pushed by the service through PassOnReceived.
 */
#include "sdk/plugins/services/mobile_notification_manager.h"

#include "engine/timing/clock.h"
#include "platform/phone/notification_service.h"
#include "sdk/plugins/core/native_bridge.h"

namespace velmora::MobileNotificationManager {
namespace {

struct State {
  bool inited = false;
  bool initing = false;
  DateTime lastRespondedTime;
  LocalNotification lastNotification;
} state;

NotificationService& Service() { return *notificationService; }

void PassOnReceived(const LocalNotification& due) {
  OnNotificationReceived({due.id, due.title, due.text, due.channel, due.intentData});
}

}  // namespace

void Init(bool clearFlag) {
  // `initing` stops a nested call made while the service is still starting.
  if (state.inited || state.initing) return;
  state.initing = true;
  state.inited = Service().Initialize();
  // `inited` has to be set by now, as CreateChannel does nothing without it.
  if (state.inited) {
    CreateChannel(kDefaultChannel, "Default", "Default channel", MobileNotificationImportance::Default,
                  /*enableLights=*/true, /*vibration=*/true, {}, /*canBypassDnd=*/false);
    RefreshData(false);
    // Reached once at most, since later calls return at the top; a second subscription would
    // report each notification twice.
    Service().received += &PassOnReceived;
  }
  state.initing = false;
  // The clearing doesn't depend on the start having worked, but a call made after a successful
  // start never gets this far.
  if (!clearFlag) return;
  ClearDisplayedNotifications();
  ClearScheduledNotifications();
}

// Once started, `clearFlag` has no effect here.
void Refresh(bool clearFlag) { state.inited ? RefreshData(false) : Init(clearFlag); }

bool Inited() { return state.inited; }

void RefreshData(bool refreshFlag) {
  const auto tapped = Service().TakeOpeningNotification();
  // Without a new tap and without `refreshFlag`, the last response and its time stay as they are.
  if (!tapped && !refreshFlag) return;
  if (tapped) state.lastNotification = *tapped;
  state.lastRespondedTime = DateTime::Now();
  // When a repeat is forced before any tap, this passes on the record as it was first constructed.
  OnNotificationResponded(state.lastNotification.id, state.lastNotification.intentData);
}

DateTime LastRespondedTime() { return state.lastRespondedTime; }

int SendNotification(int id, int64_t delayMs, const std::string& title, const std::string& message, Color color,
                     const std::string& userData, const std::string& largeIcon, bool repeats,
                     const std::string& channel, bool) {
  if (!state.inited) return 0;
  // The delay also serves as the repeat interval: 60000 with `repeats` first fires a minute from
  // now and sets an interval of 60000. An interval of 0 marks a single notification.
  Service().Schedule({.id = id,
                      .channel = channel,
                      .title = title,
                      .text = message,
                      .intentData = userData,
                      .smallIcon = "notify_icon_small",
                      .largeIcon = largeIcon,
                      .color = color,
                      .fireTime = Clock::UnixMilliseconds() + delayMs,
                      .repeatInterval = repeats ? delayMs : 0,
                      .cancelsOnTap = true,
                      .showsTimestamp = true});
  return id;
}

void CancelScheduledNotification(int id) { Service().Cancel(id); }

void ClearScheduledNotifications() { Service().CancelAllScheduled(); }

void ClearDisplayedNotifications() { Service().RemoveAllDisplayed(); }

void CreateChannel(const std::string& id, const std::string& name, const std::string& description,
                   MobileNotificationImportance importance, bool enableLights, bool vibration,
                   std::vector<int64_t> vibrationPattern, bool canBypassDnd) {
  if (!state.inited) return;
  // The importance crosses over as its number, Default as 3, so the enum's values must not be
  // renumbered.
  Service().RegisterChannel({id, name, description, static_cast<int>(importance), enableLights, vibration,
                             std::move(vibrationPattern), canBypassDnd});
}

bool GetAuthorizationStatus(const std::string& channel) {
  // Both the app-wide switch and the channel's own must be on.
  return TarnwellNativeBridge::IsUserNotificationEnabled() && Service().IsChannelEnabled(channel);
}

void OpenNotificationSettings(const std::string& channel) {
  // The channel's page is only opened when the app may notify at all; otherwise the app-wide
  // setting has to be changed first.
  if (TarnwellNativeBridge::IsUserNotificationEnabled()) return Service().OpenChannelSettings(channel);
  TarnwellNativeBridge::OpenNotifycationSetting();
}

}  // namespace velmora::MobileNotificationManager
