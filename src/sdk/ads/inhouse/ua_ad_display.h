#pragma once

#include <memory>
#include <string>

#include "sdk/ads/inhouse/ua_advertisement.h"
#include "sdk/ads/inhouse/ua_sdk_web_view_utility.h"

namespace velmora::UA {

// Turns the messages of an ad's page into the client's events. However the page behaves, the showing ends in exactly
// one hidden or display-failed event.
class UaAdsEventCallback final : public IUaSdkWebViewEventCallback,
                                 public std::enable_shared_from_this<UaAdsEventCallback> {
 public:
  // Opens the ad's page, and runs the statement in it after its first load.
  static void Show(UaAdvertisementPtr ad, std::string placement, const std::string& pagePath, std::string statement);

  void OnEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override;
  void OnForeignEvent(const std::string& eventName) override;
  void OnPageLoaded() override;
  void OnPageLost() override;

 private:
  void Raise(const char* rewardedEvent, const char* interstitialEvent) const;
  void End(bool shown);
  void GiveUpIfSilent();

  UaAdvertisementPtr _advertisement;
  std::string _placement;
  std::string _statement;
  bool _shown = false;
  bool _rewarded = false;
  bool _ended = false;
};

}  // namespace velmora::UA
