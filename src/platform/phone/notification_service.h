#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/wiring.h"

namespace velmora {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  // 0 switches the channel off.
  int importance = 0;
  bool lights = false;
  bool vibration = false;
  std::vector<int64_t> vibrationPattern;
  bool bypassesDoNotDisturb = false;
};

struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string intentData;
  std::string smallIcon;
  std::string largeIcon;
  Color color;
  // Unix milliseconds; and milliseconds, or 0 for once.
  int64_t fireTime = 0;
  int64_t repeatInterval = 0;
  bool cancelsOnTap = false;
  bool showsTimestamp = false;
};

// The phone's scheduler of local notifications.
class NotificationService : public std::enable_shared_from_this<NotificationService> {
 public:
  virtual bool Initialize() = 0;
  virtual void RegisterChannel(NotificationChannel channel) = 0;
  virtual bool IsChannelEnabled(const std::string& channel) const = 0;
  virtual void OpenChannelSettings(const std::string& channel) {}

  // Replaces one with the same id.
  virtual void Schedule(LocalNotification notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAllScheduled() = 0;
  virtual void RemoveAllDisplayed() = 0;
  // The one whose tap brought the app forward; it is given once.
  virtual std::optional<LocalNotification> TakeOpeningNotification() = 0;

  // One has come due while the app runs.
  Multicast<const LocalNotification&> received;
};

// Keeps the schedule in memory and shows nothing: a closed desktop game does not call the player back.
class DesktopNotificationService final : public NotificationService {
 public:
  bool Initialize() override { return available; }
  void RegisterChannel(NotificationChannel channel) override { channels[channel.id] = channel; }
  bool IsChannelEnabled(const std::string& channel) const override {
    return channels.contains(channel) && channels.at(channel).importance > 0;
  }

  void Schedule(LocalNotification notification) override { scheduled[notification.id] = notification; }
  void Cancel(int id) override { scheduled.erase(id); }
  void CancelAllScheduled() override { scheduled.clear(); }
  void RemoveAllDisplayed() override {}
  std::optional<LocalNotification> TakeOpeningNotification() override { return std::exchange(tapped, std::nullopt); }

  bool available = true;
  std::map<std::string, NotificationChannel> channels;
  std::map<int, LocalNotification> scheduled;
  std::optional<LocalNotification> tapped;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& notificationService = *new Port<NotificationService, DesktopNotificationService>("NotificationService");

}  // namespace velmora
