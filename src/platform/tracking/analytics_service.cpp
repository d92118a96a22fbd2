/*
 * Stands in for the analytics service by keeping events and errors in bounded queues, where the
 * oldest gives way to the newest. The dependency check is answered through the engine's queue,
 * with the status held at the time of the call.
 */
#include "platform/tracking/analytics_service.h"

#include "engine/scene/engine.h"
#include "platform/device.h"
#include "platform/keep_latest.h"

namespace velmora {
DesktopAnalyticsService& DesktopAnalyticsService::Use() { return analyticsService.Emplace<DesktopAnalyticsService>(); }

void DesktopAnalyticsService::CheckAndFixDependencies(Action<DependencyStatus> onChecked) {
  Engine::Instance().Post([onChecked, answer = status] {
    onChecked(answer);
    // The token follows onChecked, so a handler that subscribes to tokenReceived there still gets
    // it.
    if (answer == DependencyStatus::Available)
      analyticsService->tokenReceived("desktop-" + thisDevice->Info().advertisingId);
  });
}

void DesktopAnalyticsService::LogEvent(AnalyticsEvent event) { KeepLatest(events, std::move(event)); }

void DesktopAnalyticsService::RecordNonFatal(const std::string& type, const std::string& message) {
  KeepLatest(nonFatals, type + ": " + message);
}

}  // namespace velmora
