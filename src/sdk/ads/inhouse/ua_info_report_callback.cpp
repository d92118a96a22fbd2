/*
 * Listens to the loaded, displayed and clicked events of interstitials and rewarded videos, and
 * passes each on to the event reporter as a JSON record. Setup subscribes, Report defers the work,
 * and Convert builds the record when the reporter asks for it.
 */
#include "sdk/ads/inhouse/ua_info_report_callback.h"

#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "sdk/ads/reporting/ads_event_reporter.h"
#include "sdk/plugins/core/util.h"

namespace velmora::Nexlet::UaInfoReportCallback {
namespace {

void Report(AD_Type type, const std::string& step, const UA::UaAdInfo& info) {
  DebugUtil::Log("[UaInfoReport] Received {0} event: {1}", step, info.ToString());
  // Captures by copy, because the info is only a reference to the event's argument and the task
  // runs later.
  Util::RunSoon([=] { AdsEventReporter::ReportAdInfo("[UaInfoReport]", step, [&] { return Convert(type, info); }); });
}

void Listen(UA::UaAdEvents& events, AD_Type type) {
  // Type and step are bound in advance, so the event has only the ad info left to supply.
  events.OnAdLoadedEvent += std::bind_front(Report, type, "loaded");
  events.OnAdDisplayedEvent += std::bind_front(Report, type, "impression");
  events.OnAdClickedEvent += std::bind_front(Report, type, "clicked");
}

}  // namespace

void Setup() {
  static bool listening = false;
  // A second subscription would report each event twice, so repeated calls end here.
  if (std::exchange(listening, true)) return;
  Listen(UA::UaSdkCallbacks::Interstitial, AD_Type::Interstitial);
  Listen(UA::UaSdkCallbacks::Rewarded, AD_Type::RewardVideo);
}

std::string Convert(AD_Type type, const UA::UaAdInfo& info) {
  Json record(Json::Object{{"name", Constants::UA},
                           {"ad_unit_type", ReportedName(type)},
                           {"ad_unit_id", info.AdUnitIdentifier},
                           {"ecpm", info.Revenue},
                           {"ecpm_precision", "exact"},
                           {"creative_id", info.CreativeIdentifier},
                           {"network_name", info.NetworkName},
                           {"network_placement", info.NetworkPlacement},
                           {"dsp_id", ""},
                           {"dsp_name", ""},
                           {"click_url", info.AppUrl},
                           {"instance_id", info.InstanceId},
                           {"app_id", info.AppId},
                           {"app_name", info.AppName}});
  // Added last, to a record that already has its standard fields.
  AdsEventReporter::AddExtraData(record, info.ExtraData);
  return record.Dump();
}

}  // namespace velmora::Nexlet::UaInfoReportCallback
