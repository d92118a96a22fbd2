#include "drive/ads.h"

#include <climits>

#include "drive/driver.h"
#include "platform/ads/ad_network.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "server/local_server.h"

namespace velmora::DriveAds {
namespace {

// Waits for the ad to be gone as well, so the caller's next tap can't land on it.
void LeaveBy(Driver& game, std::string_view button) {
  game.Tap(button, Driver::kPatience);
  game.WaitForGone("SimulatedAd");
}

}  // namespace

void WatchAllUnseen(Driver& game) {
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  // The in-house ads always wait for a tap, so the server has none.
  game.Server().Expect("CGetAdvertisement", {.reply = std::make_shared<proto::SGetAdvertisement>(), .times = INT_MAX});
}

void PreferInHouseVideos(Driver& game) {
  const auto always = [](const auto& reply) {
    // The parameter's type is a const reference, so decay_t strips it to the plain message type
    // before the copy is made. Each script answers 100 requests.
    return LocalServer::Script{.reply = std::make_shared<std::decay_t<decltype(reply)>>(reply), .times = 100};
  };
  proto::SGetAdvertisement ad;
  proto::Advertisement& offered = *ad.add_advertisement();
  offered.set_ad_revenue(1);
  offered.set_instance_id("x");
  offered.set_ad_url(game.Server().Url() + "/res/ads/pearl_reef.webp");
  proto::SGetAdvertisementSplitter splitter;
  splitter.set_rate(1);
  game.Server().Expect("CGetAdvertisement", always(ad));
  game.Server().Expect("CGetAdvertisementSplitter", always(splitter));
}

void WaitForVideo(Driver& game) {
  game.WaitUntil("a rewarded video", [] { return Nexlet::AdsManager::Instance().IsRewardReady(); });
}

void WatchToTheEnd(Driver& game) { LeaveBy(game, "SimulatedAd/ButtonClose"); }

void CloseEarly(Driver& game) { LeaveBy(game, "SimulatedAd/ButtonSkip"); }

}  // namespace velmora::DriveAds
