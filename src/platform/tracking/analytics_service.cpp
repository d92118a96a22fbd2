#include "platform/tracking/analytics_service.h"

#include "engine/scene/engine.h"
#include "platform/device.h"
#include "platform/tracking/keep_latest.h"

namespace velmora {
namespace {

std::shared_ptr<AnalyticsService>& Installed() {
  static auto* const service = new std::shared_ptr<AnalyticsService>(std::make_shared<DesktopAnalyticsService>());
  return *service;
}

}  // namespace

AnalyticsService& AnalyticsService::Current() { return *Installed(); }

void AnalyticsService::Install(std::shared_ptr<AnalyticsService> service) { Installed() = std::move(service); }

DesktopAnalyticsService& DesktopAnalyticsService::Use() {
  const auto service = std::make_shared<DesktopAnalyticsService>();
  Install(service);
  return *service;
}

void DesktopAnalyticsService::CheckAndFixDependencies(Action<DependencyStatus> onChecked) {
  Engine::Instance().Post([onChecked, answer = status] {
    onChecked(answer);
    if (answer == DependencyStatus::Available)
      Current().tokenReceived("desktop-" + Device::Current().Info().advertisingId);
  });
}

void DesktopAnalyticsService::LogEvent(AnalyticsEvent event) { KeepLatest(events, std::move(event)); }

void DesktopAnalyticsService::RecordNonFatal(const std::string& type, const std::string& message) {
  KeepLatest(nonFatals, type + ": " + message);
}

}  // namespace velmora
