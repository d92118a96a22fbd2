/*
 * Declares an analytics provider that keeps two ad revenue sums, one for the current day and one
 * that runs until it is reported. Both live in the preferences under the keys below, not in
 * fields, so the object itself holds no revenue state.
 */
#pragma once

#include <string>

#include "platform/tracking/analytics_service.h"
#include "sdk/plugins/core/providers.h"
#include "sdk/plugins/core/util.h"

namespace velmora::Nexlet {

// The analytics provider. It also turns paid ad impressions into the revenue milestones that campaigns are tuned by.
// Until the service has started, its events are dropped.
class FirebasePlugin final : public IDataStatProvider, public Util::TimeScaleKeeper {
 public:
  using Parameters = decltype(AnalyticsEvent::parameters);

  // Changing a stored key loses the sum that players have built up under the old one.
  static constexpr char TAICHI_AC_25_AD_REVENUE_KEY[] = "taichi_ac_25_ad_revenue_per_day";
  static constexpr char TAICHI_AC_25_DATE_KEY[] = "taichi_ac_25_ad_revenue_date";
  // The order matters: each event belongs to the configured threshold at the same index.
  static constexpr const char* TAICHI_AC_25_AD_REVENUE_EVENTS[] = {
      "AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top30Percent",
      "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top50Percent"};
  static constexpr char TAICHI_AC_30_AD_REVENUE_KEY[] = "taichi_ac_30_ad_revenue";
  static constexpr char TAICHI_AC_30_AD_REVENUE_EVENT[] = "Total_Ads_Revenue_001";
  // Reaching this sum exactly is enough to report it.
  static constexpr float TAICHI_AC_30_AD_REVENUE_THRESHOLD = 0.01f;

  void Initialize() override;
  void DisposePlugin(const std::string&) override { pluginDefine = {}; }
  // `info` becomes the one parameter.
  void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) override;
  void TrackEvent(const std::string& eventName, Parameters parameters = {});
  void TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                      const std::string& placement, const std::string& adFormat);
  std::string GetTrackeeID() const override { return "firebase"; }
  std::string GetTrackerUrl(const std::string&) const override { return {}; }

 private:
  void AddToTotal(double revenue);
  void AddToDay(double revenue);
  // `version` ends up in the log and, after "taichi_", in the content id sent to the hub.
  void ReportMilestone(const std::string& version, const std::string& event, double value);
};

}  // namespace velmora::Nexlet
