/*
 * Links the game to the attribution service: it sends events, purchases and ad revenue out, and
 * keeps the attribution that comes back. Initialize loads the configuration that the token lookups
 * read, then starts the service with its handlers. TrackEvent turns an event name into a token and
 * a JSON text into parameters before it hands the event over. OnAttributionChanged runs when the
 * service reports a campaign, and fills the attribution and invite code that the getters return.
 */
#include "sdk/plugins/services/adjust_plugin.h"

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "network/analytics/bi_manager.h"
#include "sdk/plugins/core/plugin_config.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::Nexlet {
namespace {

constexpr float kStartDelaySeconds = 10;

// A JSON string gives its bare text and any other value its JSON form, so "hard" loses its quotes
// while 5 and true read as they are. Dumping a string as well would leave the quotes inside the
// parameter.
std::string TextOf(const Json& value) { return value.IsString() ? value.AsString() : value.Dump(); }

// std::bind_front fixes `what` in Initialize, so one function serves both events and sessions.
void LogDelivery(const char* what, bool delivered, const std::string& words) {
  DebugUtil::Log("Adjust {0} {1}: {2}", what, delivered ? "tracked" : "failed", words);
}

// A test purchase must not count as revenue.
void AddPurchaseRevenue(const Json& purchase, AttributionEvent& event) {
  // The flag may be the JSON value true or a string in any letter case, since both become text
  // first. The test event itself is still sent, only without revenue, currency and transaction.
  if (Strings::EqualsIgnoreCase(TextOf(purchase["isTest"]), "true")) return;
  event.revenue = Numbers::ParseDouble(TextOf(purchase["price"]));
  event.currency = TextOf(purchase["currency"]);
  event.transactionId = TextOf(purchase["transactionId"]);
}

}  // namespace

// Throws std::runtime_error without a configuration, before the service is started.
void AdjustPlugin::Initialize() {
  _configInfo = PluginsInfoManager::Instance().GetPluginConfig<AdjustConfigInfo>(Constants::Adjust);
  if (!_configInfo) throw std::runtime_error("there is no configuration for the attribution service");
  pluginDefine = {_configInfo->GetAppToken(), Constants::Adjust, "1.0"};
  // The handlers go in with the start call, so they are in place before the service has anything
  // to report. Of these, only the attribution handler touches the plugin's members; the others
  // just log.
  attributionService->Start({
      .appToken = _configInfo->GetAppToken(),
      .eventBuffering = true,
      .opensDeferredDeepLinks = true,
      .startDelaySeconds = kStartDelaySeconds,
      .onLog = [](const std::string& line) { DebugUtil::Log(line); },
      .onEventSent = std::bind_front(LogDelivery, "event"),
      .onSessionSent = std::bind_front(LogDelivery, "session"),
      .onDeferredDeepLink = [](const std::string& url) { DebugUtil::Log(url.empty() ? "Deeplink URL is null!" : url); },
      .onAttributionChanged = Bind(this, &AdjustPlugin::OnAttributionChanged),
  });
  DebugUtil::Log("AdjustPlugin.Initialize ----> started");
}

void AdjustPlugin::OnAttributionChanged(const Attribution& attribution) {
  DebugUtil::Log("Attribution changed!");
  DebugUtil::Log("Tracker name: {0}", attribution.trackerName);
  DebugUtil::Log("Tracker token: {0}", attribution.trackerToken);
  DebugUtil::Log("Network: {0}", attribution.network);
  DebugUtil::Log("Campaign: {0}", attribution.campaign);
  DebugUtil::Log("Adgroup: {0}", attribution.adgroup);
  DebugUtil::Log("Creative: {0}", attribution.creative);
  DebugUtil::Log("Click label: {0}", attribution.clickLabel);
  // The log notes that an ADID has arrived but leaves out its value.
  if (!attribution.adid.empty()) DebugUtil::Log("ADID: received");

  // Each report replaces the whole attribution, but the invite code changes only for the tracker
  // "Invite" with a click label. A later report from another tracker therefore leaves an earlier
  // invite code standing.
  _attributionData = attribution;
  if (attribution.trackerName == "Invite" && !attribution.clickLabel.empty()) _inviteCode = attribution.clickLabel;
  BIManager::Instance().SendCommonGameEvent(CommonGameEventType::AdjustIdUpdated, {attribution.adid});
}

void AdjustPlugin::TrackEvent(const std::string& eventName, int64_t, const std::string& info) {
  AttributionEvent event{.token = GetTrackerToken(eventName)};
  // This return comes before the parsing, so malformed `info` throws only for an event that has a
  // token.
  if (event.token.empty()) return DebugUtil::LogWarning("config not contain the event : " + eventName);

  const Json details = Json::Parse(info);
  // Every member goes along as text: {"level": 5, "mode": "hard"} gives level=5 and mode=hard. For
  // a purchase this includes the members that AddPurchaseRevenue reads again below.
  for (const auto& [name, value] : details.Members()) event.partnerParameters[name] = TextOf(value);
  const StorageCommon* common = StorageManager::FindStorage<StorageCommon>();
  // A player id of 0 means that none is known yet, so the parameter is left out rather than sent
  // as "0".
  if (common && common->PlayerId() != 0) event.callbackParameters["playerId"] = std::to_string(common->PlayerId());
  if (eventName == "purchase") AddPurchaseRevenue(details, event);
  attributionService->TrackEvent(std::move(event));
}

// Takes the token itself, so there is no lookup and no parameter is added.
void AdjustPlugin::TrackEventWithToken(const std::string& token) { attributionService->TrackEvent({token}); }

void AdjustPlugin::TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                  const std::string& placement) {
  // Negative revenue is dropped without a log line, while 0 is still reported.
  if (revenue < 0) return;
  attributionService->TrackAdRevenue({.source = "applovin_max_sdk",
                                      .revenue = revenue,
                                      .currency = "USD",
                                      .network = network,
                                      .unit = adUnit,
                                      .placement = placement});
}

std::string AdjustPlugin::GetTrackerToken(const std::string& name) const {
  // The plugin's own configuration wins. A missing configuration or an empty value falls through
  // to the BI manager's, so the lookup also works before Initialize.
  if (std::string token = _configInfo ? _configInfo->GetValue(name) : ""; !token.empty()) return token;
  const ThirdPartyTrackingConfig* mirrored = BIManager::Instance().GetThirdPartyTrackingConfig(name);
  return mirrored ? mirrored->adjustEventToken : "";
}

std::string AdjustPlugin::GetTrackerUrl(const std::string& name) const {
  return _configInfo ? _configInfo->trackerUrlBase + GetTrackerToken(name) : "";
}

std::string AdjustPlugin::GetTrackeeID() const { return attributionService->Adid(); }

std::string AdjustPlugin::GetIdfa() const { return attributionService->AdvertisingId(); }

// Partner parameters here and callback parameters in SetSessionParameter are separate sets. Both
// belong to the session, unlike those that TrackEvent attaches to a single event.
void AdjustPlugin::SetPartnerParameter(const std::string& key, const std::string& value) {
  attributionService->AddSessionPartnerParameter(key, value);
}

void AdjustPlugin::SetSessionParameter(const std::string& key, const std::string& value) {
  attributionService->AddSessionCallbackParameter(key, value);
}

void AdjustPlugin::SetPushToken(const std::string& token) {
  // An empty token is ignored, so it cannot replace one that was set earlier.
  if (!token.empty()) attributionService->SetPushToken(token);
}

}  // namespace velmora::Nexlet
