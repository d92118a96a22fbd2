/*
 * Keeps what an attribution service would be sent and answers Start with a prepared attribution.
 * Start stores the config and posts the report, so Adid stays empty until that post has run.
 */
#include "platform/tracking/attribution_service.h"

#include "engine/scene/engine.h"
#include "platform/device.h"
#include "platform/keep_latest.h"

namespace velmora {
DesktopAttributionService& DesktopAttributionService::Use() {
  return attributionService.Emplace<DesktopAttributionService>();
}

void DesktopAttributionService::Start(AttributionConfig config) {
  started = std::move(config);
  Engine::Instance().Post([self = this] {
    // Use may have installed another service before this runs. Comparing the addresses does not
    // touch the old object, which then reports nothing.
    if (self == &*attributionService) self->ReportAttribution();
  });
}

void DesktopAttributionService::ReportAttribution() {
  if (!started) return;
  // An adid set beforehand is kept; otherwise advertising id "abc" gives "desktop-abc". It is
  // stored before the callback, which can therefore already read Adid.
  if (attribution.adid.empty()) attribution.adid = "desktop-" + AdvertisingId();
  _adid = attribution.adid;
  started->onAttributionChanged(attribution);
}

void DesktopAttributionService::TrackEvent(AttributionEvent event) { KeepLatest(events, std::move(event)); }

void DesktopAttributionService::TrackAdRevenue(AttributionAdRevenue revenue) {
  KeepLatest(adRevenues, std::move(revenue));
}

void DesktopAttributionService::AddSessionPartnerParameter(const std::string& key, const std::string& value) {
  partnerParameters[key] = value;
}

void DesktopAttributionService::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
  callbackParameters[key] = value;
}

std::string DesktopAttributionService::AdvertisingId() const { return thisDevice->Info().advertisingId; }

}  // namespace velmora
