/*
 * Decides whether a freshly loaded ad enters the buffer it is played from or is given back to its
 * provider. A finished load passes from OnAdsLoadFinish through QueryAdsDispose to RequestBidding,
 * whose reply callbacks end in Keep or, after a discard verdict, try TryDiscard first. A query
 * that fails leads to Keep as well. TryDiscard and Keep share _disposedCounts: the one counts up
 * and the other sets back to zero, which bounds how many ads in a row a network can lose.
 */
#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/timers/delay_action_manager.h"
#include "network/api_manager.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ads/mediation/ad_dispatcher.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/ads/reporting/ads_event_reporter.h"

namespace velmora::Nexlet {
namespace {

// This many discard verdicts in a row overrule the last, so that a player is never left without ads.
constexpr int kAdNetworkDisposedMaxCount = 5;

// Serves the log line of a bidding query. Its revenue is the unit's own ecpmFloor, so it can
// differ from the queried revenue while an override is in force.
std::string FormatAdsUnitDefineInfo(const AdsUnitDefine& unit) {
  return fmt::format(
      "Plugin: {}\nAdFormat: {}\nAdUnitIdentifier: {}\nNetworkName: {}\nNetworkPlacement: {}\n"
      "CreativeIndentifier: {}\nRevenue: {}\nRevenuePrecision: {}\nDspName: {}\n",
      unit.pluginName, EnumName(unit.type), unit.adUnitIdentifier, unit.networkName, unit.networkPlacement,
      unit.creativeIdentifier, unit.ecpmFloor, unit.revenuePrecision, unit.dspName);
}

// Relies on the checks in QueryAdsDispose: the plugin is fixed, and a type other than interstitial
// goes out as rewarded video. Revenue and session impressions are left to RequestBidding.
proto::CGetAdvertisementBidding BiddingQuery(const AdsUnitDefine& unit) {
  proto::CGetAdvertisementBidding query;
  query.set_plugin_name(proto::Max);
  query.set_ad_format(unit.type == AD_Type::Interstitial ? proto::InterstitialAd : proto::RewardedVideoAd);
  query.set_ad_unit_identifier(unit.adUnitIdentifier);
  query.set_network_name(unit.networkName);
  query.set_network_placement(unit.networkPlacement);
  query.set_placement(unit.placement);
  query.set_creative_identifier(unit.creativeIdentifier);
  query.set_revenue_precision(unit.revenuePrecision);
  query.set_dsp_name(unit.dspName);
  return query;
}

}  // namespace

// Retrying a failed load is the provider's business.
void AdsManager::OnAdsLoadFinish(const AdsUnitPtr& unit, const SDKError& error) {
  // A delayed error does not count as a failed load: a unit that comes with it still goes on to
  // the query.
  if (error.Failed() && error.err != Constants::kErrorDelayed) {
    EventManager::Instance().Trigger<AdsLoadFailEvent>().Trigger();
  } else if (!unit) {
    DebugUtil::Log("the coming unit is nulllllllllllll");
  } else {
    QueryAdsDispose(unit);
  }
}

// Nothing but the server's own word discards an ad.
void AdsManager::QueryAdsDispose(const AdsUnitPtr& unit) {
  if (!_settings.adsDisposeEnabled || unit->pluginName == Constants::UA) return Keep(unit);
  if (unit->pluginName != Constants::MAX) {
    DebugUtil::LogError("AdsManager : Query bidding failed: Unsupported plugin " + unit->pluginName);
    return Keep(unit);
  }
  // Keep has no buffer for such a format either, so the unit is dropped here.
  if (!AdsOf(unit->type))
    return DebugUtil::LogError("AdsManager : Query bidding failed: Unsupported ad format: {0}", EnumName(unit->type));
  try {
    RequestBidding(unit);
  } catch (const std::exception& error) {
    DebugUtil::LogError("AdsManager : request bidding failed: {0}", error);
    Keep(unit);
  }
}

void AdsManager::RequestBidding(const AdsUnitPtr& unit) {
  proto::CGetAdvertisementBidding query = BiddingQuery(*unit);
  // With an override of 0.5 and a floor of 0.02 the server is asked about 0.5, while the report on
  // its verdict still carries 0.02.
  query.set_revenue(_dummyRevenue > 0 ? _dummyRevenue : unit->ecpmFloor);
  query.set_session_impressions(_dummyAdsPlayedCount > 0 ? _dummyAdsPlayedCount
                                                         : GetAdsPlayedCount(unit->pluginName, unit->type));
  DebugUtil::Log("AdsManager : Query bidding with revenue: {0}, playedCount: {1}, info:{2}", query.revenue(),
                 query.session_impressions(), FormatAdsUnitDefineInfo(*unit));
  APIManager::Instance().Send<proto::SGetAdvertisementBidding>(
      query,
      [this, unit](const proto::SGetAdvertisementBidding& reply) {
        DebugUtil::Log("AdsManager : Query bidding succeed: result is {0}", reply.is_discard());
        // Here disposed is the server's verdict and not the outcome: it is true also for an ad
        // that TryDiscard then declines to drop.
        AdsEventReporter::ReportAdsQueryDisposing(*unit, {.disposed = reply.is_discard(),
                                                          .disposeRate = reply.discard_rate(),
                                                          .userEcpmFloor = reply.user_ecpm_floor(),
                                                          .countryEcpmFloor = _settings.uaSplitterEcpmFloor,
                                                          .modelId = reply.extra_data().model_id()});
        if (!reply.is_discard() || !TryDiscard(*unit)) Keep(unit);
      },
      [this, unit](ErrorCode code, const std::string& text, const proto::SGetAdvertisementBidding*) {
        DebugUtil::Log("AdsManager : Query bidding failed: {0} - {1}", EnumName(code), text);
        Keep(unit);
      });
}

// True means that the provider has disposed of the ad; on false the caller must keep it, which
// also resets the count. Four verdicts in a row can be carried out; the fifth brings inARow to 5
// and returns before DisposeAd is called.
bool AdsManager::TryDiscard(const AdsUnitDefine& unit) {
  const int inARow = ++_disposedCounts[{unit.networkName, unit.type}];
  IAdsProvider* provider = FindProvider(unit.pluginName);
  if (inARow >= kAdNetworkDisposedMaxCount || !provider || !provider->DisposeAd(unit)) return false;

  // The name and type are copied because the callback outlives this call's reference to the unit.
  // Disabling is checked when the delay ends, so a provider disabled meanwhile is not asked to
  // load.
  const auto reload = [this, name = unit.pluginName, type = unit.type] {
    if (!_disabledPlugins.contains(name)) FindProvider(name)->HandleLoad(type);
  };
  DelayActionManager::Instance().DebounceInMainThread(
      fmt::format("{}-{}", EnumName(unit.type), unit.pluginName),
      Numbers::ToInt(static_cast<double>(_settings.reloadDelayWhenDisposed)), reload);
  return true;
}

// A kept ad breaks the row whatever the reason: after four discards, one failed query puts the
// count back to 0.
void AdsManager::Keep(const AdsUnitPtr& unit) {
  _disposedCounts[{unit->networkName, unit->type}] = 0;
  FullScreenAds* ads = AdsOf(unit->type);
  if (!ads) return;
  ads->ready.push_back(unit);
  AdDispatcher::SortAdUnits(ads->ready);
}

}  // namespace velmora::Nexlet
