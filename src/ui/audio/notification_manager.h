#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/wiring.h"
#include "framework/core/singleton.h"

namespace velmora {

struct TablePushNotification;

struct Reminder {
  int id = 0;
  int64_t delayMs = 0;
  std::string title;
  std::string message;
  Color color = Color::Bytes(255, 68, 68);
  std::string channel = "default";
};

// The device's notification service. A reminder shows once, and never while the game is in the foreground.
struct RemindersPort {
  virtual ~RemindersPort() = default;
  virtual void SendNotification(const Reminder& /*reminder*/) {}
  virtual void ClearScheduledNotifications() {}
  virtual void ClearDisplayedNotifications() {}
};
inline Port<RemindersPort> reminders{"Reminders"};

// Reminds the player of the game while it is in the background or closed.
class NotificationManager : public Singleton<NotificationManager> {
 public:
  static constexpr auto APP_NAME_KEY = "&key.NAME";

  // Replaces every earlier reminder with those of the table's first four rows. A shorter table changes nothing.
  void RegistLocalNotifications();
  void RegistLocalNotifications(const std::vector<std::shared_ptr<const TablePushNotification>>& rows);
  void ClearNotifications();
};

}  // namespace velmora
