/*
 * Keeps the mediation's settings fresh by asking the server for them on a countdown. Tick starts
 * two independent requests, and each reply overwrites its own group of fields, so one group can be
 * renewed while the other keeps its old values.
 */
#include "sdk/ads/mediation/mediation_settings.h"

#include "framework/core/debug_util.h"
#include "network/api_manager.h"
#include "proto/ua_platform_api.pb.h"

namespace velmora::Nexlet {
namespace {

// The callback holds the bare pointer until the request fails, so pass a string literal.
auto LogFailureOf(const char* settings) {
  return [settings](ErrorCode code, const std::string& text, const IMessage*) {
    DebugUtil::Log("AdsManager : Fetch {0} settings failed: {1} - {2}", settings, EnumName(code), text);
  };
}

}  // namespace

// The countdown starts at 0, so the first call already fetches. It is reset before any reply
// arrives, so a failed request waits for the next round instead of being repeated each frame.
void MediationSettings::Tick(float deltaTime) {
  constexpr float kRefreshSeconds = 300;
  _secondsToRefresh -= deltaTime;
  if (_secondsToRefresh > 0) return;
  _secondsToRefresh = kRefreshSeconds;
  FetchSplitter();
  FetchBidding();
}

// The log follows the assignments, so UaSplitterEnabled() speaks of the new rate: false for 0,
// true for 0.25.
void MediationSettings::FetchSplitter() {
  const auto onReply = [this](const proto::SGetAdvertisementSplitter& reply) {
    uaSplitterRate = reply.rate();
    uaSplitterEcpmFloor = reply.ecpm_floor();
    DebugUtil::Log(
        "AdsManager : Fetch Splitter settings succeed: UaSplitterEnabled => {0}, UaSplitterRate => {1}, "
        "UaSplitterEcpmFloor => {2}",
        UaSplitterEnabled(), uaSplitterRate, uaSplitterEcpmFloor);
  };
  APIManager::Instance().Send<proto::SGetAdvertisementSplitter>(proto::CGetAdvertisementSplitter(), onReply,
                                                                LogFailureOf("Splitter"));
}

// New values count from the next loaded or discarded ad on; a bidding query already sent still has
// its verdict applied after adsDisposeEnabled turns false.
void MediationSettings::FetchBidding() {
  const auto onReply = [this](const proto::SGetAdvertisementBiddingSetting& reply) {
    noOpEcpmFloor = reply.no_op_ecpm_floor();
    reloadDelayWhenDisposed = reply.reload_delay();
    adsDisposeEnabled = reply.is_open();
    DebugUtil::Log(
        "AdsManager : Fetch Bidding settings succeed: NoOpEcpmFloor => {0}, ReloadDelay => {1}, "
        "AdsDisposeEnabled => {2}",
        noOpEcpmFloor, reloadDelayWhenDisposed, adsDisposeEnabled);
  };
  APIManager::Instance().Send<proto::SGetAdvertisementBiddingSetting>(proto::CGetAdvertisementBiddingSetting(), onReply,
                                                                      LogFailureOf("Bidding"));
}

}  // namespace velmora::Nexlet
