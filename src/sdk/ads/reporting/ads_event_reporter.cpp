/*
 * Builds JSON reports about chosen, judged and displayed ads and passes them as text to the
 * attribution hub. The bidding and verdict reports go through Send, while ReportAdInfo takes a
 * record that its caller has already made into text. In both paths the report is built inside the
 * try block, so a standard exception from building it ends in the log and does not reach the ad
 * flow.
 */
#include "sdk/ads/reporting/ads_event_reporter.h"

#include "engine/data/json.h"
#include "sdk/plugins/core/hubs.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::Nexlet::AdsEventReporter {
namespace {

// Shared by both report builders, and read from storage anew for each report.
void AddPlayer(Json& report) {
  const StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  report.Set("player_id", common.PlayerId());
  report.Set("platform", common.Platform());
  report.Set("country", common.Country());
}

// The event is the name that the hub receives; the subject appears only in the log. makeReport
// runs before Send returns, so callers may capture their locals by reference.
void Send(const char* event, const char* subject, const Callback<Json()>& makeReport) try {
  const std::string text = makeReport().Dump();
  PluginHubs::Instance().TrackAdjustEvent(event, text);
  DebugUtil::Log("AdsManager : Report {0}: {1}", subject, text);
} catch (const std::exception& error) {
  DebugUtil::LogError("AdsManager : Report {0} failed: {1}", subject, error);
}

Json ChoiceReport(const AdChoice& choice, const AdsUnitDefine& winner) {
  Json report(Json::Object{{"name", winner.pluginName},
                           {"ad_unit_id", winner.adUnitIdentifier},
                           {"ad_unit_type", ReportedName(choice.type)},
                           {"m_revenue", choice.maxRevenue},
                           {"lp_revenue", choice.levelPlayRevenue},
                           {"ua_revenue", choice.uaRevenue},
                           {"ua_bidding", choice.uaBidding},
                           {"creative_id", winner.creativeIdentifier},
                           {"country_ecpm_floor", choice.countryEcpmFloor},
                           {"no_op_ecpm_floor", choice.noOpEcpmFloor}});
  AddPlayer(report);
  report.Set("splitter_rate", choice.splitterRate);
  report.Set("instance_id", winner.instanceId);
  report.Set("all_instance_id", Json::Array(choice.allInstanceId.begin(), choice.allInstanceId.end()));
  AddExtraData(report, choice.extraData);
  return report;
}

// The revenue is the unit's own floor, even if the query was sent with a debug override.
Json VerdictReport(const AdsUnitDefine& unit, const BiddingVerdict& verdict) {
  Json report(Json::Object{{"name", unit.pluginName},
                           {"ad_unit_id", unit.adUnitIdentifier},
                           {"ad_unit_type", ReportedName(unit.type)},
                           {"revenue", unit.ecpmFloor},
                           {"revenue_precision", unit.revenuePrecision},
                           {"creative_id", unit.creativeIdentifier},
                           {"network_name", unit.networkName},
                           {"user_ecpm_floor", verdict.userEcpmFloor},
                           {"country_ecpm_floor", verdict.countryEcpmFloor}});
  AddPlayer(report);
  report.Set("dispose_rate", verdict.disposeRate);
  report.Set("disposed", verdict.disposed);
  report.Set("instance_id", unit.instanceId);
  // The extra_data object is present in any case, and stays empty when the server named no model.
  Json extraData = Json::EmptyObject();
  if (!verdict.modelId.empty()) extraData.Set("model_id", verdict.modelId);
  report.Set("extra_data", extraData);
  return report;
}

}  // namespace

// Without a winner the report still goes out, under the name "None" and with the unit's other
// fields at their defaults, so that choices which found no ad are reported too.
void ReportBidding(const AdChoice& choice, const AdsUnitDefine* winner) {
  AdsUnitDefine none;
  none.pluginName = "None";
  Send("ua_event1", "bidding", [&] { return ChoiceReport(choice, winner ? *winner : none); });
}

void ReportAdsQueryDisposing(const AdsUnitDefine& unit, const BiddingVerdict& verdict) {
  Send("ua_event2", "ads query disposing", [&] { return VerdictReport(unit, verdict); });
}

// The step becomes part of the event name: "clicked" is tracked as "ua_clicked".
void ReportAdInfo(const std::string& source, const std::string& step, const Callback<std::string()>& makeRecord) try {
  const std::string record = makeRecord();
  PluginHubs::Instance().TrackAdjustEvent("ua_" + step, record);
  DebugUtil::Log("{0} Report {1} event succeeded: {2}", source, step, record);
} catch (const std::exception& error) {
  DebugUtil::LogError("{0} Report {1} event failed: {2}", source, step, error);
}

// Parsing comes before Set is entered, so a bad text leaves the report without the key but
// otherwise intact. Catching JsonError here, and not in Send, lets the rest of the report still be
// sent.
void AddExtraData(Json& report, const std::string& extraData) try {
  report.Set("extra_data", extraData.empty() ? Json::EmptyObject() : Json::Parse(extraData));
} catch (const JsonError& error) {
  DebugUtil::LogError(error);
}

}  // namespace velmora::Nexlet::AdsEventReporter
