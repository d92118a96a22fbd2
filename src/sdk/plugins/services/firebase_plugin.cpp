/*
 * Sends events to the analytics service and turns ad revenue into milestone events. TrackAdRevenue
 * is the entry point: it feeds a running total and a per-day sum, both kept in the preferences so
 * that they outlive a session, then sends the impression itself. Both sums report through
 * ReportMilestone, which tells the analytics service and the Adjust hub. Everything that reaches
 * analytics passes the readiness check in TrackEvent.
 */
#include "sdk/plugins/services/firebase_plugin.h"

#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "engine/timing/date_time.h"
#include "network/firebase_state.h"
#include "network/remote/changeable_config.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/services/crashlytics_init.h"

namespace velmora::Nexlet {
namespace {

bool IsReady() { return FirebaseState::Instance().Initialized(); }

}  // namespace

void FirebasePlugin::Initialize() {
  // The flag is cleared before the component is added, so events are dropped until something sets
  // it again.
  FirebaseState::Instance().SetInitialized(false);
  const Ref<Node> node = Node::Create("CrashlyticsInitializer");
  node->KeepAcrossScenes();
  node->Add<CrashlyticsInit>();
}

void FirebasePlugin::TrackEvent(const std::string& eventId, int64_t, const std::string& info) {
  // The time stamp is not passed on.
  TrackEvent(eventId, {{"param", info}});
}

void FirebasePlugin::TrackEvent(const std::string& eventName, Parameters parameters) {
  if (IsReady()) analyticsService->LogEvent({eventName, std::move(parameters)});
}

void FirebasePlugin::TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                                    const std::string&, const std::string& adFormat) {
  // A negative revenue stays out of both sums, so it can't lower them, but the impression is still
  // sent with it.
  if (revenue >= 0) {
    AddToTotal(revenue);
    AddToDay(revenue);
  }
  TrackEvent("ad_impression", {{"ad_platform", "AppLovin"},
                               {"ad_source", network},
                               {"ad_unit_name", adUnit},
                               {"ad_format", adFormat},
                               {"value", revenue},
                               {"currency", "USD"}});
}

// The sum grows until the service is there to hear of it.
void FirebasePlugin::AddToTotal(double revenue) {
  double sum = Preferences::GetFloat(TAICHI_AC_30_AD_REVENUE_KEY) + revenue;
  DebugUtil::Log("taichi 3.0 current value: {0}", sum);
  // The whole sum is reported, not the threshold, and the exchange leaves 0 to be stored below.
  // With 0.006 stored, an impression of 0.005 reports 0.011 and the count starts afresh.
  if (sum >= TAICHI_AC_30_AD_REVENUE_THRESHOLD && IsReady())
    ReportMilestone("3.0", TAICHI_AC_30_AD_REVENUE_EVENT, std::exchange(sum, 0));
  Preferences::SetFloat(TAICHI_AC_30_AD_REVENUE_KEY, static_cast<float>(sum));
}

void FirebasePlugin::AddToDay(double revenue) {
  const std::string today = DateTime::Now().ToString("yyyyMMdd");
  // A missing date differs from today as well, so the first impression ever starts from 0.
  const bool sameDay = Preferences::GetString(TAICHI_AC_25_DATE_KEY) == today;
  const double before = sameDay ? Preferences::GetFloat(TAICHI_AC_25_AD_REVENUE_KEY) : 0;
  const double after = before + revenue;

  const std::vector<float> thresholds = ChangeableConfig::Instance().GetTaichiAC25Config().thresholds;
  // Thresholds and events pair up by index, so the shorter list sets the limit: of seven
  // thresholds only the first five are looked at.
  const size_t count = IsReady() ? std::min(thresholds.size(), std::size(TAICHI_AC_25_AD_REVENUE_EVENTS)) : 0;
  for (size_t i = 0; i < count; ++i) {
    // Only the impression that crosses a threshold reports it. With one at 0.5, going from 0.4 to
    // 0.6 does, and the next starts from 0.6 and does not. One large impression can cross several.
    if (before < thresholds[i] && after >= thresholds[i])
      ReportMilestone("2.5", TAICHI_AC_25_AD_REVENUE_EVENTS[i], thresholds[i]);
  }
  DebugUtil::Log("taichi 2.5 current value: {0}", after);
  Preferences::SetString(TAICHI_AC_25_DATE_KEY, today);
  Preferences::SetFloat(TAICHI_AC_25_AD_REVENUE_KEY, static_cast<float>(after));
}

void FirebasePlugin::ReportMilestone(const std::string& version, const std::string& event, double value) {
  TrackEvent(event, {{"currency", "USD"}, {"value", value}});
  DebugUtil::Log("taichi {0} event fired: {1}", version, event);
  const Json details(Json::Object{{"fb_content_type", "ad_revenue"},
                                  {"fb_content_id", "taichi_" + version},
                                  {"_valueToSum", value},
                                  {"fb_currency", "USD"}});
  // The hub gets the same value under its own field names, as JSON text, and without a readiness
  // check here.
  PluginHubs::Instance().TrackAdjustEvent(event, details.Dump());
}

}  // namespace velmora::Nexlet
