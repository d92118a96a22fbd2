#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "engine/core/files.h"
#include "platform/desktop/ad_screen.h"
#include "platform/desktop/system_screens.h"
#include "platform/phone/social_service.h"
#include "sdk/plugins/core/native_bridge.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

void AddSdkExhibits(Gallery& gallery) {
  // A constexpr value, so the callbacks can use it without capturing it.
  constexpr float kAdSeconds = 5;
  gallery.AddAlone("sdk-RewardedAd", [](Driver&) { AdScreen::Open(kAdSeconds, true)->ShowCampaign(0); });
  gallery.AddAlone("sdk-RewardedAdFinished", [](Driver& game) {
    AdScreen::Open(kAdSeconds, true)->ShowCampaign(1);
    // Waits for the close button, so the exhibit is ready only once the ad offers it.
    game.WaitFor("SimulatedAd/ButtonClose");
  });
  gallery.AddAlone("sdk-Interstitial", [](Driver&) { AdScreen::Open(kAdSeconds, false)->ShowCampaign(2); });
  gallery.AddAlone("sdk-InHouseAd", [](Driver&) {
    // The film is read from the content folder and decoded before the ad screen is opened.
    const auto film = VideoClip::Decode({"film", Files::Read(Files::ContentFolder() / "server/ads/pearl_reef.webp")});
    AdScreen::Open(kAdSeconds, true)
        ->ShowPage({.title = "Pearl Reef", .message = "Raise a reef of your own.", .video = film});
  });
  gallery.AddAlone("sdk-BannerAndRectangle", [](Driver&) {
    SystemScreens::Open("SimulatedBanner");
    SystemScreens::Open("SimulatedRectangle");
  });
  gallery.AddAlone("sdk-SignIn", [](Driver&) { socialService->LogIn(SocialService::Access::Read, {}, {}); });
  gallery.AddAlone("sdk-Privacy", [](Driver&) {
    TarnwellNativeBridge::ShowPrivacy(Localized("UI_privacy_title"), Localized("UI_privacy_desc"),
                                      Localized("UI_setting_privacy"), "https://velmora.example/privacy",
                                      Localized("UI_privacy_agree"), Localized("UI_button_cancel"), "");
  });
  // Each name serves twice: "Consent" gives the exhibit sdk-Consent and the screen
  // SimulatedConsent. The callback keeps its own copy, since the loop's string does not outlive
  // its turn.
  for (const std::string name : {"Consent", "Tracking", "Review", "StorePage"})
    gallery.AddAlone("sdk-" + name, [name](Driver&) { SystemScreens::Ask("Simulated" + name, {}); });
}

}  // namespace velmora
