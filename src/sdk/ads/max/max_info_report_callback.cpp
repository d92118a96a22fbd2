/*
 * Reports wait in a file-wide list from the moment they arrive, and the component's Update passes
 * them on. Setup comes first: it names the plugin that knows the instance ids, and its debounced
 * start makes the receiver node and asks the network to send ad info to it.
 */
#include "sdk/ads/max/max_info_report_callback.h"

#include "framework/core/debug_util.h"
#include "framework/timers/delay_action_manager.h"
#include "sdk/ads/max/max_plugin.h"
#include "sdk/ads/reporting/ads_event_reporter.h"
#include "sdk/plugins/core/plugin_config.h"

namespace velmora::Nexlet {
namespace {

struct Report {
  std::string step;
  std::string message;
};

// Null until Setup. InstanceIdOf then answers with an empty id instead of failing.
Ref<MaxPlugin> provider;
Ref<Node> receiver;
std::vector<Report> waiting;

std::string InstanceIdOf(const std::string& adUnitId) { return provider ? provider->GetAdInstanceId(adUnitId) : ""; }

void StartReceiver() try {
  // A later start keeps the node and only asks for the watch again, so there are never two
  // receivers.
  if (!receiver) {
    receiver = Node::Create(MaxInfoReportCallback::CallbackObjectName);
    receiver->KeepAcrossScenes();
    receiver->Add<MaxInfoReportCallback>();
  }
  const auto config = PluginsInfoManager::Instance().GetPluginConfig<MAXConfigInfo>(Constants::MAX);
  // A missing config is replaced by a default one. This call throws without a rewarded or an
  // interstitial unit, and the catch then ends the start with the node made but no watch asked
  // for.
  const MaxPlugin::AdUnitIds ids = MaxPlugin::SetupAndroidAdUnits(config ? *config : MAXConfigInfo());
  adNetwork->WatchAdInfo(receiver->Name(), {ids.rewarded, ids.interstitial, ids.banner});
} catch (const std::exception& error) {
  DebugUtil::LogError("[MaxInfoReport] Initialize failed: {0}", error);
}

}  // namespace

void MaxInfoReportCallback::Setup(MaxPlugin* plugin) {
  provider = plugin;
  DelayActionManager::Instance().DebounceInMainThread("MaxInfoReportSetup", 1, &StartReceiver);
}

void MaxInfoReportCallback::Receive(const std::string& step, const std::string& message) {
  DebugUtil::Log("[MaxInfoReport] Received {0} event: {1}", step, message);
  waiting.push_back({step, message});
}

void MaxInfoReportCallback::Update() {
  // The list is emptied before the loop, so a report that arrives during it waits for the next
  // Update and cannot disturb the walk.
  for (const Report& report : std::exchange(waiting, {}))
    AdsEventReporter::ReportAdInfo(CallbackObjectName, report.step, [&] { return FillInstanceId(report.message); });
}

std::string MaxInfoReportCallback::FillInstanceId(const std::string& json) {
  Json record(Json::Parse(json).Members());
  // A record without a textual unit id passes through as it came.
  if (record["ad_unit_id"].IsString()) record.Set("instance_id", InstanceIdOf(record["ad_unit_id"].AsString()));
  return record.Dump();
}

// The id put in here is looked up once more when FillInstanceId runs over the record.
std::string MaxInfoReportCallback::Convert(AD_Type type, const NetworkAdInfo& info) {
  return Json(Json::Object{{"name", Constants::MAX},
                           {"ad_unit_type", ReportedName(type)},
                           {"ad_unit_id", info.adUnitIdentifier},
                           {"ecpm", info.revenue},
                           {"ecpm_precision", "exact"},
                           {"creative_id", info.creativeIdentifier},
                           {"network_name", info.networkName},
                           {"network_placement", info.networkPlacement},
                           {"dsp_id", ""},
                           {"dsp_name", ""},
                           {"click_url", ""},
                           {"extra_data", Json::EmptyObject()},
                           {"instance_id", InstanceIdOf(info.adUnitIdentifier)}})
      .Dump();
}

}  // namespace velmora::Nexlet
