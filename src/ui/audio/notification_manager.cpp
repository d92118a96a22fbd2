/*
 * Schedules four reminders from the head of the notification table, with ids 0 to 3 and localized
 * texts.
 */
#include "ui/audio/notification_manager.h"

#include "configs/global_config_manager.h"
#include "framework/core/debug_util.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

void NotificationManager::RegistLocalNotifications() {
  RegistLocalNotifications(GlobalConfigManager::Instance().GetNotificationConfigs());
}

void NotificationManager::RegistLocalNotifications(const Rows<TablePushNotification>& rows) {
  constexpr int kReminderCount = 4;
  // Tested before the clearing, so that a short table leaves the earlier reminders in place.
  if (std::ssize(rows) < kReminderCount) return;

  ClearNotifications();
  DebugUtil::Log("Sending notifications");
  const std::string title = Localized(APP_NAME_KEY);
  for (int id = 0; id < kReminderCount; ++id) {
    // Widened before the multiplication: 2,592,000 seconds make 2,592,000,000 ms, more than a
    // 32-bit int holds.
    reminders->SendNotification({.id = id,
                                 .delayMs = int64_t{rows[id]->timeInSecond} * 1000,
                                 .title = title,
                                 .message = Localized(rows[id]->text)});
  }
}

void NotificationManager::ClearNotifications() {
  reminders->ClearScheduledNotifications();
  reminders->ClearDisplayedNotifications();
}

}  // namespace velmora
