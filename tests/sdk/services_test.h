#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "drive/driver.h"
#include "platform/phone/social_service.h"
#include "platform/tracking/attribution_service.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/sdk.h"
#include "support/kept_slots.h"
#include "support/server_test.h"

namespace velmora {

// The app with its services started and a player logged in, but no scenes. Script the stand-ins before Start.
class ServicesTest : public testing::Test {
 protected:
  void Start() {
    game.StartInterface();
    // Kept once the game is wired: its player is of this test's server, whom the next test's server would not know.
    keptAccount.emplace(networkAccount);
    networkAccount.Emplace<ScriptedAccount>().token = game.Server().NewPlayerToken();
  }

  // The server's answer to every such request from now on.
  template <class Reply>
  void Answer(const std::string& request, const std::string& text) {
    game.Server().Expect(request, {.reply = std::make_shared<Reply>(MessageFrom<Reply>(text)), .times = kAlways});
  }

  static Nexlet::SDK& Sdk() { return Nexlet::SDK::GetInstance(); }
  static Nexlet::PluginHubs& Hubs() { return Nexlet::PluginHubs::Instance(); }
  static Nexlet::AdsManager& Ads() { return Nexlet::AdsManager::Instance(); }

  static int AppEvents(const std::string& name) {
    return static_cast<int>(std::ranges::count(socialService.StandIn().events, name, &SocialAppEvent::name));
  }
  static std::vector<AttributionEvent> Attributed(const std::string& token) {
    std::vector<AttributionEvent> found;
    std::ranges::copy_if(attribution->events, std::back_inserter(found),
                         [&](auto& event) { return event.token == token; });
    return found;
  }

  static constexpr int kAlways = 1000;
  static inline DesktopAttributionService* attribution = nullptr;

  // The social service lasts the process: each test hears only its own events.
  ServicesTest() {
    attribution = &DesktopAttributionService::Use();
    socialService.StandIn().events.clear();
  }

  Driver game;
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
};

}  // namespace velmora
