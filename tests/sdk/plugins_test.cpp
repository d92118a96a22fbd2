#include "assets/encrypt_decrypt.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/timing/time.h"
#include "framework/utils/utils.h"
#include "platform/phone/link_service.h"
#include "platform/phone/native_shell.h"
#include "platform/phone/notification_service.h"
#include "proto/account.pb.h"
#include "sdk/ads/mediation/ad_config.h"
#include "sdk/plugins/core/plugin_config.h"
#include "sdk/plugins/services/adjust_plugin.h"
#include "sdk/plugins/services/apple_sign_in_plugin.h"
#include "sdk/plugins/services/facebook_sdk_plugin.h"
#include "sdk/plugins/services/firebase_plugin.h"
#include "sdk/plugins/services/ios_att_manager.h"
#include "sdk/plugins/services/mobile_notification_manager.h"
#include "sdk/plugins/services/review_manager.h"
#include "sdk/plugins/services/ump_manager.h"
#include "sdk/services_test.h"
#include "services/deep_link_model.h"

namespace velmora::Nexlet {
namespace {

using namespace Constants;
using Names = std::vector<std::string>;

// Adds a recorder for login results to the started services. Call it before the action whose
// results are wanted, as it hears only what the event raises from then on.
class Plugins : public ServicesTest {
 protected:
  // The error code of each result, in order.
  static std::shared_ptr<std::vector<int>> Hear(UserLoginDispatcher::Event& event) {
    // Shared with the listener, which nothing here removes: an event raised after the test has
    // returned still finds a living list.
    auto codes = std::make_shared<std::vector<int>>();
    event += [codes](const std::string&, const UserInfo*, const SDKError& error) { codes->push_back(error.err); };
    return codes;
  }
};

TEST_F(Plugins, AllStartWithoutLoggingTheAppToken) {
  std::string log;
  // Listens before Start, so that the lines logged during the start are in the text searched
  // below.
  const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
  // A cast to a reference throws if the entry is of another type, so a wrong entry ends the test
  // here instead of passing unnoticed.
  auto& config = dynamic_cast<AdjustConfigInfo&>(*PluginsInfoManager::Instance().configInfo.map.at(Adjust));
  // The configuration is read once a process.
  const Kept keptToken(config.appToken);
  config.appToken = "very-secret";
  Start();
  EXPECT_TRUE(Sdk().LoginService() && Hubs().DataProvider() && Sdk().Firebase() && Sdk().AptPlugin());
  ASSERT_TRUE(attribution->started);
  EXPECT_EQ(attribution->started->appToken, "very-secret");
  EXPECT_EQ(log.find("very-secret"), log.npos);
  EXPECT_EQ(nativeShell.StandIn().calls.front().arguments.at(1), "local-native-rewarded-a");
}

TEST_F(Plugins, ADamagedConfigurationLeavesTheRestOfTheStartUp) {
  // The shell lasts the process, and so does the key: the next to read an enciphered file reads with the game's own.
  const auto requested = nativeShell.StandIn().CountOf("requestAndLoadInterstitialAd");
  EncryptDecrypt::Init("not-the-real-key");
  Start();
  // With the wrong key just the login service and the data provider are expected to be missing;
  // what is checked next has to come up all the same.
  EXPECT_FALSE(Sdk().LoginService() || Hubs().DataProvider());
  EXPECT_TRUE(Sdk().GetAdsManager() && Sdk().LogService() && Sdk().IapManager());
  EXPECT_EQ(nativeShell.StandIn().CountOf("requestAndLoadInterstitialAd"), requested + 1);
  EncryptDecrypt::Init({});
}

TEST_F(Plugins, StoredWeightsRuleUnlessTheyAreDamaged) {
  // Kept because the whole configuration is replaced below, and later tests in this process read
  // the same singleton.
  const Kept keptConfig(PluginsInfoManager::Instance().configInfo);
  Start();
  PluginsInfoManager::Instance().configInfo =
      PluginConfigInfo::Parse(R"({"m_Map": {"Admob": {"adsWeight": 4, "interstitialWeight": 5}}})");
  // Weights of zero are dropped on loading: of A at 0 and B at 3 only B remains, and the
  // configured Admob weight of 4 is not mixed in.
  CommonUtils::SaveToLocal(AdConfig::AD_GLOBAL_KEY, R"({"A": 0, "B": 3})");
  // This text cannot be deciphered, so the configured interstitial weight of 5 takes its place and
  // is written back enciphered.
  Preferences::SetString(AdConfig::AD_INTERSIT_GLOBAL, "not even enciphered");
  // This one deciphers well but is broken JSON. The configuration above names no offerwall weight
  // either, so an empty object is stored.
  CommonUtils::SaveToLocal(AdConfig::AD_OFFERWALL_GLOBAL, "[1");
  AdConfig::Instance().ReloadConfigs();
  EXPECT_EQ(AdConfig::Instance().GetAdWeight(), (AdConfig::Weights{{"B", 3}}));
  EXPECT_EQ(CommonUtils::ReadFromLocal(AdConfig::AD_INTERSIT_GLOBAL), R"({"Admob":5})");
  EXPECT_EQ(CommonUtils::ReadFromLocal(AdConfig::AD_OFFERWALL_GLOBAL), "{}");
}

TEST_F(Plugins, SignInAsksOnceAndAgainOnlyForMorePermissions) {
  Start();
  IUserLogin& login = *Sdk().LoginService();
  const auto logins = Hear(Hubs().LoginDispatcher().onLoginOver);
  login.Login({kUserPermissionBasicInfo});
  game.WaitFor("SimulatedSignIn");
  // The dialog stops the game's time while it is open, and closing it must set the time going
  // again even when the player cancels.
  EXPECT_EQ(Time::TimeScale(), 0);
  game.Tap("SimulatedSignIn/ButtonCancel");
  game.WaitForGone("SimulatedSignIn");
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(login.CheckLoggedIn());

  login.Login({kUserPermissionBasicInfo});
  game.Tap("SimulatedSignIn/ButtonPerson2");
  login.Login({kUserPermissionBasicInfo});
  EXPECT_EQ(*logins, (std::vector{kErrorUserCanceled, kErrorSuccess, kErrorSuccess}));
  // Three results but two dialogs: the third login wanted no permission beyond those already
  // given, and succeeded without asking the service.
  EXPECT_EQ(socialService.StandIn().logIns.size(), 2u);

  login.RefreshUserInfo();
  socialService.StandIn().answer = DesktopSocialService::Answer::Cancel;
  const auto reauths = Hear(Hubs().LoginDispatcher().onReauthAccessTokenOver);
  // Publishing was not among the permissions given at login, so this does reach the service, which
  // is now set to cancel.
  login.ReauthToken({kUserPermissionPublish});
  game.Step(3);
  EXPECT_EQ(socialService.StandIn().logIns.back(), SocialService::Access::Publish);
  EXPECT_EQ(*reauths, std::vector{kErrorUserCanceled});
  // Cancelling the further permission leaves the player signed in as before.
  EXPECT_EQ(login.GetUserInfo()->userName, "Sam Willow");
}

TEST_F(Plugins, ALimitedTokenCountsOnlyWithItsNonceAndInItsTime) {
  Start();
  DesktopSocialService& service = socialService.StandIn();
  FacebookSDKPlugin plugin(FacebookSDKPlugin::Mode::Limited);
  plugin.Initialize();
  service.answer = DesktopSocialService::Answer::Accept;
  plugin.Login({});
  game.Step(3);
  ASSERT_TRUE(plugin.CheckLoggedIn());

  // A copy, since the loop below overwrites the token that the service holds.
  const SocialIdentityToken good = *service.identityToken;
  const auto logins = Hear(Hubs().LoginDispatcher().onLoginOver);
  // From here the service refuses every new sign-in, so a login can succeed only on the token
  // already held: 0 shows that the token counted, 8 that it did not.
  service.answer = DesktopSocialService::Answer::Fail;
  const char* expired = "a.eyJleHAiOjF9.c";
  // In order: the good token, its text with another nonce, an expired text, three parts too short
  // to hold any claims, and a text without parts. The first alone is accepted.
  for (const SocialIdentityToken& token :
       {good, {good.text, "other"}, {expired, good.nonce}, {"a.b.c", good.nonce}, {"abc", good.nonce}}) {
    service.identityToken = token;
    plugin.Login({});
    game.Step(3);
  }
  EXPECT_EQ(*logins, (std::vector{0, 8, 8, 8, 8}));
}

TEST_F(Plugins, AFailedQuickSignInFallsBackUnlessItWasCancelled) {
  Start();
  AppleSignInPlugin plugin;
  plugin.Initialize();
  const auto logins = Hear(Hubs().AppleLoginDispatcher().onLoginOver);
  for (const auto error : {PhoneAccountService::Error::Canceled, PhoneAccountService::Error::Failed}) {
    phoneAccountService.StandIn().quickLogInError = error;
    plugin.AttemptQuickLogin();
    game.Step(4);
  }
  EXPECT_EQ(*logins, (std::vector{kErrorUserCanceled, kErrorSuccess}));
  EXPECT_EQ(Preferences::GetString(AppleSignInPlugin::AppleUserIdKey), plugin.GetUserInfo()->userId);
}

TEST_F(Plugins, AdRevenueReportsEachDailyMilestoneOnceADay) {
  DesktopAnalyticsService& analytics = DesktopAnalyticsService::Use();
  Start();
  game.Wait(1);
  // Reports one ad's revenue and returns the milestones it set off. Earlier events are cleared
  // first, so each call sees its own alone.
  const auto milestonesOf = [&](double revenue) {
    analytics.events.clear();
    Sdk().GetFirebasePlugin()->TrackAdRevenue(revenue, "network", "unit", "", "INTER");
    std::string percentages;
    for (const AnalyticsEvent& event : analytics.events) {
      // The two characters after the prefix are the percentage: a name that goes on with 20 adds
      // "20 ".
      if (event.name.starts_with("AdLTV")) percentages += event.name.substr(std::strlen("AdLTV_OneDay_Top"), 2) + " ";
      if (event.name.starts_with("Total")) percentages += "total ";
    }
    return percentages;
  };
  // Small sums are carried over: 0.007 reports nothing, and 0.004 more makes 0.011, enough for a
  // total.
  EXPECT_EQ(milestonesOf(0.007), "");
  EXPECT_EQ(milestonesOf(0.004), "total ");
  // The day's sum is now 0.711, which passes four milestones at once. The next 0.3 brings it to
  // 1.011 and adds only 10, as the others were already reported today.
  EXPECT_EQ(milestonesOf(0.7), "total 20 30 40 50 ");
  EXPECT_EQ(milestonesOf(0.3), "total 10 ");
  game.Skip(24 * 60 * 60);
  // On the next day the sum starts from nothing, so 0.3 passes 50 again and no more.
  EXPECT_EQ(milestonesOf(0.3), "total 50 ");
}

TEST_F(Plugins, OnlyARealPurchaseIsAttributedWithRevenue) {
  Start();
  // The flag goes into the JSON without quotes, as a boolean. The test purchase is sent first, so
  // it is the one at index 0: attributed as well, but without revenue.
  for (const std::string isTest : {"true", "false"})
    Hubs().TrackAdjustEvent("purchase",
                            R"({"price": "1.99", "currency": "EUR", "transactionId": "t", "isTest": )" + isTest + "}");
  const auto purchases = Attributed("local-purchase");
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ(purchases[0].revenue, std::nullopt);
  EXPECT_EQ(purchases[1].revenue, 1.99);
}

TEST_F(Plugins, ThePushTokenIsBoundAgainAfterAFailure) {
  game.Server().Expect("CBindFirebase", {.httpStatus = 500});
  Start();
  game.Wait(5);
  EXPECT_EQ(game.Server().Received("CBindFirebase").size(), 1u);
  // The second attempt falls within this wait. Exactly two requests also shows that the binding
  // stops once it has succeeded.
  game.Wait(20);
  const auto requests = game.Server().Received<proto::CBindFirebase>();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[1].firebase_instance_id().empty());
}

TEST_F(Plugins, ALinkWithoutACouponLeavesAWaitingCoupon) {
  Start();
  // The stored query is what lies between the question mark and the hash. The rows build on each
  // other: a link without a query changes nothing, a coupon replaces a plain query, and a plain
  // query does not replace a coupon.
  const std::pair<const char*, const char*> linksAndStored[] = {{"velmora://open?a=1&b#top", "a=1&b"},
                                                                {"velmora://open", "a=1&b"},
                                                                {"velmora://open?couponId=7", "couponId=7"},
                                                                {"velmora://open?a=2", "couponId=7"}};
  for (const auto& [link, stored] : linksAndStored) {
    linkService.StandIn().Open(link);
    game.Step(2);
    EXPECT_EQ(Preferences::GetString(DeepLinkModel::kQueryKey), stored) << link;
  }
}

TEST_F(Plugins, ConsentTrackingAndReviewEachAskOnce) {
  game.Phone().info.country = "FR";
  Start();
  game.Tap("SimulatedConsent/ButtonRefuse");
  game.WaitForGone("SimulatedConsent");
  // Refusing is an answer too, so consent counts as obtained and need not be asked for again.
  EXPECT_TRUE(UmpManager::Instance().Obtained());

  nativeShell.StandIn().answers["needTrackingAuthorization"] = true;
  iOSATTManager::Instance().AutoTracking();
  game.Tap("SimulatedTracking/ButtonAccept");
  EXPECT_EQ(iOSATTManager::Instance().GetNeedTrackingAuthorizationType(), NeedTrackingType::ALREADY);

  // The review has to be prepared, and given steps to arrive, before it can be opened.
  GooglePlayReviewManager::Instance().Prepare();
  game.Step(2);
  GooglePlayReviewManager::Instance().OpenReview();
  game.Tap("SimulatedReview/ButtonStar5");
  // Opened a second time, it launches nothing, so the count stays at one.
  GooglePlayReviewManager::Instance().OpenReview();
  EXPECT_EQ(reviewService.StandIn().launchCount, 1);
}

TEST_F(Plugins, NotificationsWaitForTheirServiceAndReportATapOnce) {
  namespace Notifications = MobileNotificationManager;
  DesktopNotificationService& service = notificationService.StandIn();
  service.available = false;
  Start();
  // Zero means that nothing was scheduled. Once the service is available and Refresh has run, the
  // same call returns the notification's own id, 3.
  EXPECT_EQ(Notifications::SendNotification(3, 1000, "title", "text", {}), 0);
  service.available = true;
  Notifications::Refresh(true);
  EXPECT_EQ(Notifications::SendNotification(3, 1000, "title", "text", {}, "data"), 3);

  // The event lasts the process: what was heard goes with the test, and the listener with it.
  const auto tapped = std::make_shared<Names>();
  // The listener captures a plain pointer: a shared one would keep the list alive for as long as
  // the event holds the listener.
  Notifications::OnNotificationResponded +=
      Guard(tapped, [heard = tapped.get()](int, const std::string& data) { heard->push_back(data); });
  service.tapped = service.scheduled.at(3);
  Notifications::Refresh(true);
  // The service still names the same tapped notification, and it must not be reported twice.
  Notifications::Refresh(true);
  EXPECT_EQ(*tapped, Names{"data"});
}

// The outside services may be others at a later start in the same process, and its player another: each start starts
// the attribution on the service of its time, and asks its player for consent.
TEST(ServicesOverStarts, ALaterStartStartsTheAttributionAndAsksForConsentAgain) {
  // Declared before both drivers, so the account port is put back only after the later game is
  // gone.
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  const auto start = [&keptAccount](Driver& game) {
    game.StartInterface();
    if (!keptAccount) keptAccount.emplace(networkAccount);
    networkAccount.Emplace<ScriptedAccount>().token = game.Server().NewPlayerToken();
  };
  {
    Driver first;
    start(first);
    first.Wait(1);
  }
  // The first start's preferences are closed before the folder moves, so that the later start
  // opens its own in the new one.
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "ServicesOverStarts" / "Later");
  // Taken between the two starts, so that what is checked below was started by the later one and
  // not left by the first.
  const DesktopAttributionService& attribution = DesktopAttributionService::Use();
  Driver game;
  game.Phone().info.country = "FR";
  start(game);
  ASSERT_TRUE(attribution.started);
  EXPECT_FALSE(attribution.started->appToken.empty());
  game.Tap("SimulatedConsent/ButtonRefuse");
  game.WaitForGone("SimulatedConsent");
  EXPECT_TRUE(UmpManager::Instance().Obtained());
}

}  // namespace
}  // namespace velmora::Nexlet
