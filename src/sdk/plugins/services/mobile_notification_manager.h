#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/timing/date_time.h"

namespace velmora {

struct MobileNotification {
  int id = 0;
  std::string title;
  std::string message;
  std::string channel;
  std::string userData;
};

enum class MobileNotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

// Local notifications.
namespace MobileNotificationManager {

inline constexpr char kDefaultChannel[] = "default";

// One has come due while the game runs.
inline Multicast<const MobileNotification&> OnNotificationReceived;
// The player has opened the game by tapping one: its id and its user data.
inline Multicast<int, const std::string&> OnNotificationResponded;

// `clearFlag` takes away what is displayed and scheduled. A failed start is tried again by the next call.
void Init(bool clearFlag);
// On regaining focus.
void Refresh(bool clearFlag);
bool Inited();
// With `refreshFlag`, the last tap is reported again even if there is no new one.
void RefreshData(bool refreshFlag);
DateTime LastRespondedTime();

// Replaces one with the same id, and gives the id; 0 before Init.
int SendNotification(int id, int64_t delayMs, const std::string& title, const std::string& message, Color color,
                     const std::string& userData = {}, const std::string& largeIcon = {}, bool repeats = false,
                     const std::string& channel = kDefaultChannel, bool inForeground = false);
void CancelScheduledNotification(int id);
void ClearScheduledNotifications();
void ClearDisplayedNotifications();
inline void AddAttachment(int id, const std::string& url) {}

void CreateChannel(const std::string& id, const std::string& name, const std::string& description,
                   MobileNotificationImportance importance, bool enableLights, bool vibration,
                   std::vector<int64_t> vibrationPattern, bool canBypassDnd);
bool GetAuthorizationStatus(const std::string& channel);
void OpenNotificationSettings(const std::string& channel);

}  // namespace MobileNotificationManager
}  // namespace velmora
