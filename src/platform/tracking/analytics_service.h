#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableOther);

struct AnalyticsEvent {
  using Value = std::variant<std::string, int64_t, double>;

  std::string name;
  std::vector<std::pair<std::string, Value>> parameters = {};
};

struct PushMessage {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
};

// The outside service for analytics, crash reports, push messages and links. It answers on the main thread.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Starts the service. A push token follows once it is available.
  virtual void CheckAndFixDependencies(Action<DependencyStatus> onChecked) = 0;
  virtual void LogEvent(AnalyticsEvent event) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetCrashUserId(const std::string& id) = 0;
  virtual void RecordNonFatal(const std::string& type, const std::string& message) = 0;

  Multicast<const std::string&> tokenReceived;
  Multicast<const PushMessage&> messageReceived;
  Multicast<const std::string&> dynamicLinkReceived;
};

// Sends nothing off the machine: it keeps the latest reports in memory. No message or link arrives by itself.
class DesktopAnalyticsService final : public AnalyticsService {
 public:
  // Installs a fresh one.
  static DesktopAnalyticsService& Use();

  void CheckAndFixDependencies(Action<DependencyStatus> onChecked) override;
  void LogEvent(AnalyticsEvent event) override;
  void SetUserId(const std::string& id) override { userId = id; }
  void SetCrashUserId(const std::string& id) override { crashUserId = id; }
  void RecordNonFatal(const std::string& type, const std::string& message) override;

  DependencyStatus status = DependencyStatus::Available;
  std::deque<AnalyticsEvent> events;
  // "type: message"
  std::deque<std::string> nonFatals;
  std::string userId;
  std::string crashUserId;
};

// The desktop's, until another is set. Never destroyed: a service may still call back while the program ends.
inline auto& analyticsService = *new Port<AnalyticsService, DesktopAnalyticsService>("Analytics");

}  // namespace velmora
