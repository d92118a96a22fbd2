/*
 * Fills two ports of the network layer with adapters that forward to the analytics and remote
 * config services. The adapters hold no state and look up their target on each call, so
 * RegisterAnalytics itself touches none of those services.
 */
#include "network/analytics/register.h"

#include "framework/services/account_ports.h"
#include "network/analytics/bi_manager.h"
#include "network/firebase_state.h"
#include "network/ports.h"
#include "network/remote/changeable_config.h"
#include "platform/tracking/remote_config_service.h"

namespace velmora {
namespace {

struct ConnectionAnalytics final : NetworkAnalyticsPort {
  void SendException(const std::exception& error, const std::string& protocol) override {
    BIManager::Instance().SendException(error, 0, protocol);
  }
  void SendCommonGameEvent(CommonGameEventType type, const std::vector<std::string>& params) override {
    BIManager::Instance().SendCommonGameEvent(type, params);
  }
};

struct ConnectionRemoteConfig final : NetworkRemoteConfigPort {
  bool IsInitialized() const override { return FirebaseState::Instance().Initialized(); }
  // Fetching goes through ChangeableConfig, while GetBool below reads straight from the remote
  // config service.
  void FetchDataAsync() override { ChangeableConfig::Instance().FetchDataAsync(); }
  bool GetBool(const std::string& key) const override { return remoteConfigService->GetBool(key); }
};

}  // namespace

void RegisterAnalytics() {
  networkAnalytics.Emplace<ConnectionAnalytics>();
  networkRemoteConfig.Emplace<ConnectionRemoteConfig>();
}

}  // namespace velmora
