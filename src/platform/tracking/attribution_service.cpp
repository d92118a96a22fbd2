#include "platform/tracking/attribution_service.h"

#include "engine/scene/engine.h"
#include "platform/device.h"
#include "platform/tracking/keep_latest.h"

namespace velmora {
namespace {

std::shared_ptr<AttributionService>& Installed() {
  static auto* const service = new std::shared_ptr<AttributionService>(std::make_shared<DesktopAttributionService>());
  return *service;
}

}  // namespace

AttributionService& AttributionService::Current() { return *Installed(); }

void AttributionService::Install(std::shared_ptr<AttributionService> service) { Installed() = std::move(service); }

DesktopAttributionService& DesktopAttributionService::Use() {
  const auto service = std::make_shared<DesktopAttributionService>();
  Install(service);
  return *service;
}

void DesktopAttributionService::Start(AttributionConfig config) {
  started = std::move(config);
  Engine::Instance().Post([self = this] {
    if (self == &Current()) self->ReportAttribution();
  });
}

void DesktopAttributionService::ReportAttribution() {
  if (!started) return;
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

std::string DesktopAttributionService::AdvertisingId() const { return Device::Current().Info().advertisingId; }

}  // namespace velmora
