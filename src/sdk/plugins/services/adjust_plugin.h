#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/tracking/attribution_service.h"
#include "sdk/plugins/core/providers.h"
#include "sdk/plugins/core/util.h"

namespace velmora::Nexlet {

struct AdjustConfigInfo;

// The attribution provider: it sends events under their tokens, and keeps the campaign that led to this installation.
class AdjustPlugin final : public IDataStatProvider, public Util::TimeScaleKeeper {
 public:
  void Initialize() override;
  void DisposePlugin(const std::string&) override { pluginDefine = {}; }

  // `info` is a JSON object, whose members go with the event; anything else throws JsonError. An event without a
  // token is dropped.
  void TrackEvent(const std::string& eventName, int64_t secondsInUTC, const std::string& info) override;
  void TrackEventWithToken(const std::string& token);
  void TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                      const std::string& placement);

  // Each is empty while it is not known.
  std::string GetTrackerToken(const std::string& name) const;
  std::string GetTrackerUrl(const std::string& name) const override;
  std::string GetTrackeeID() const override;
  std::string GetIdfa() const;
  const std::string& GetInviteCode() const { return _inviteCode; }
  const std::optional<Attribution>& GetAdjustAttribution() const { return _attributionData; }

  void SetPartnerParameter(const std::string& key, const std::string& value);
  void SetSessionParameter(const std::string& key, const std::string& value);
  void SetPushToken(const std::string& token);

 private:
  void OnAttributionChanged(const Attribution& attribution);

  std::string _inviteCode;
  std::optional<Attribution> _attributionData;
  std::shared_ptr<const AdjustConfigInfo> _configInfo;
};

}  // namespace velmora::Nexlet
