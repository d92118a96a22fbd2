#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"

namespace velmora {

// Which campaign led to this installation.
struct Attribution {
  std::string adid = {};
  std::string network = {};
  std::string adgroup = {};
  std::string campaign = {};
  std::string creative = {};
  std::string clickLabel = {};
  std::string trackerName = {};
  std::string trackerToken = {};
};

struct AttributionEvent {
  std::string token;
  OrderedMap<std::string, std::string> partnerParameters = {};
  OrderedMap<std::string, std::string> callbackParameters = {};
  std::optional<double> revenue = {};
  std::string currency = {};
  std::string transactionId = {};
};

struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency = {};
  int impressions = 1;
  std::string network = {};
  std::string unit = {};
  std::string placement = {};
};

struct AttributionConfig {
  std::string appToken;
  bool production = true;
  bool sendInBackground = false;
  bool eventBuffering = false;
  bool opensDeferredDeepLinks = false;
  float startDelaySeconds = 0;
  Action<const std::string&> onLog = {};
  // Whether it was delivered, and the service's words for it.
  Action<bool, const std::string&> onEventSent = {};
  Action<bool, const std::string&> onSessionSent = {};
  Action<const std::string&> onDeferredDeepLink = {};
  Action<const Attribution&> onAttributionChanged = {};
};

// The outside service that ties installations and revenue to campaigns. It answers on the main thread.
class AttributionService {
 public:
  virtual ~AttributionService() = default;

  virtual void Start(AttributionConfig config) = 0;
  virtual void TrackEvent(AttributionEvent event) = 0;
  virtual void TrackAdRevenue(AttributionAdRevenue revenue) = 0;
  // Both kinds go with every later event.
  virtual void AddSessionPartnerParameter(const std::string& key, const std::string& value) = 0;
  virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
  virtual void SetPushToken(const std::string& token) = 0;
  // The service's own id for the device; empty until it has answered.
  virtual std::string Adid() const = 0;
  virtual std::string AdvertisingId() const = 0;
};

// Sends nothing off the machine: it keeps the latest reports in memory, and calls every installation organic.
class DesktopAttributionService final : public AttributionService {
 public:
  // Installs a fresh one.
  static DesktopAttributionService& Use();

  void Start(AttributionConfig config) override;
  void TrackEvent(AttributionEvent event) override;
  void TrackAdRevenue(AttributionAdRevenue revenue) override;
  void AddSessionPartnerParameter(const std::string& key, const std::string& value) override;
  void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
  void SetPushToken(const std::string& token) override { pushToken = token; }
  std::string Adid() const override { return _adid; }
  std::string AdvertisingId() const override;

  // What Start will report. Without an adid, one is made from the device's advertising id.
  Attribution attribution{.network = "Organic", .trackerName = "Organic"};
  std::optional<AttributionConfig> started;
  std::deque<AttributionEvent> events;
  std::deque<AttributionAdRevenue> adRevenues;
  OrderedMap<std::string, std::string> partnerParameters;
  OrderedMap<std::string, std::string> callbackParameters;
  std::string pushToken;

 private:
  void ReportAttribution();

  std::string _adid;
};

// The desktop's, until another is set. Never destroyed: a service may still call back while the program ends.
inline auto& attributionService = *new Port<AttributionService, DesktopAttributionService>("Attribution");

}  // namespace velmora
