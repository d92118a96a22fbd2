#include "drive/ads.h"

#include "drive/driver.h"
#include "sdk/ads/mediation/ads_manager.h"

namespace velmora::DriveAds {
namespace {

void LeaveBy(Driver& game, std::string_view button) {
  game.Tap(button, Driver::kPatience);
  game.WaitForGone("SimulatedAd");
}

}  // namespace

void WaitForVideo(Driver& game) {
  game.WaitUntil("a rewarded video", [] { return Nexlet::AdsManager::Instance().IsRewardReady(); });
}

void WatchToTheEnd(Driver& game) { LeaveBy(game, "SimulatedAd/ButtonClose"); }

void CloseEarly(Driver& game) { LeaveBy(game, "SimulatedAd/ButtonSkip"); }

}  // namespace velmora::DriveAds
