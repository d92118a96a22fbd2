/*
 * Builds the table that tells the sender where each request goes and how. The routes are written
 * as compact constant rows, grouped into a core list and named optional sets. Load expands the
 * core rows and the chosen sets into APIEntry values keyed by request name. APIEntries keeps one
 * such table for the whole run, and Find looks requests up in it, so a request without a row here
 * has no route unless one is added to that table.
 */
#include "network/core/api_config.h"

#include <span>

#include "framework/settings/configuration_controller.h"

namespace velmora {
namespace {

// Each flag has a bit of its own so that a row can combine them: kNoLogin | kPlainScheme is 2 | 4
// = 6, and testing it for kGzip gives 0.
constexpr int kGzip = 1 << 0;
constexpr int kNoLogin = 1 << 1;
constexpr int kPlainScheme = 1 << 2;

// A row with only three strings gets 10 seconds and no flags: https, no compression, login
// required. This default replaces the 9 seconds of APIEntry, because Add copies the time-out from
// every row.
struct Route {
  const char* request;
  const char* method;
  const char* uri;
  int timeout = 10;
  int flags = 0;
};

// Loaded whichever set is configured. The first column must match the message's class name
// exactly, as it is the lookup key. Several requests may share an address and differ only in
// method, as the three for "/api/profile" do with GET, POST and PUT.
constexpr Route kCore[] = {
    {"CHeartBeat", "GET", "/api/heart_beat"},
    {"CGetConfig", "GET", "/client_config", 10, kNoLogin | kPlainScheme},
    {"CSendEvents", "POST", "/bi", 10, kGzip | kNoLogin},
    {"CLogin", "POST", "/api/account/login", 20, kNoLogin},
    {"CBindFacebook", "POST", "/api/account/facebook", 20},
    {"CUnbindFacebook", "POST", "/api/account/facebook/logout"},
    {"CBindEmail", "POST", "/api/account/email"},
    {"CUnbindEmail", "POST", "/api/account/email/logout"},
    {"CBindEmailVerify", "POST", "/api/account/email_verify"},
    {"CUnbindEmailVerify", "POST", "/api/account/email_verify/logout"},
    {"CSendEmailVerify", "POST", "/api/account/send_email_verify"},
    {"CBindApple", "POST", "/api/account/apple"},
    {"CUnbindApple", "POST", "/api/account/apple/logout"},
    {"CInviteFinished", "POST", "/api/account/invite_finished"},
    {"CListInvited", "GET", "/api/account/list_invited"},
    {"CBindFirebase", "POST", "/api/account/bind_firebase"},
    {"CGetPlayerProperties", "GET", "/api/account/player_properties"},
    {"CCheckDeleteAccount", "GET", "/api/account/check_delete"},
    {"CDeleteAccount", "POST", "/api/account/confirm_delete"},
    {"CGetProfile", "GET", "/api/profile"},
    {"CCreateProfile", "POST", "/api/profile", 20, kGzip},
    {"CUpdateProfile", "PUT", "/api/profile", 60, kGzip},
    {"CPreparePayment", "POST", "/api/payment/prepare", 20},
    {"CFulfillPayment", "POST", "/api/payment/fulfill", 20},
    {"CListUnfulfilledPayments", "GET", "/api/payment/unfulfilled", 20},
    {"CSendUserComplainMessage", "POST", "/api/user_complain"},
    {"CListUserComplainMessage", "GET", "/api/user_complain"},
    {"CCheckUserComplainMessage", "GET", "/api/user_complain/check"},
    {"CAutoSendUserComplainMessage", "POST", "/api/user_complain/auto"},
    {"CListMail", "GET", "/api/mail"},
    {"CClaimMail", "POST", "/api/mail/claim"},
    {"CCheckClaimMail", "POST", "/api/mail/check_claim"},
    {"CCheckClaimMails", "POST", "/api/mail/mul_check_claim"},
    {"CListGifts", "GET", "/api/gift"},
    {"CSendGifts", "POST", "/api/gift/send"},
    {"CClaimGifts", "POST", "/api/gift/claim"},
    {"CAskGifts", "POST", "/api/gift/ask"},
    {"CReplyGifts", "POST", "/api/gift/reply"},
    {"CClaimCoupon", "POST", "/api/coupon/claim"},
    {"CGetAdMediationConfigs", "GET", "/api/ad_mediation"},
    {"CGetActivities", "GET", "/api/activity"},
    {"CGetResActivities", "GET", "/api/activity/res_activity"},
    {"CGetActivityTimes", "GET", "/api/activity/time_activity"},
    {"CListAnnouncements", "GET", "/announcement", 10, kNoLogin},
    {"CUploadFile", "POST", "/api/helpers/upload_file", 30, kGzip},
    {"CGetBundles", "GET", "/api/bundle_activity"},
    {"CGetResBundles", "GET", "/api/bundle_activity/res_bundles"},
    {"CGetNewResBundles", "GET", "/api/bundle_activity/new_res_bundles"},
    {"CGetShopConfig", "GET", "/api/shop"},
    {"CGetTestGroups", "GET", "/api/account/test_groups", 60},
    {"CGetSegmentationConfig", "GET", "/api/segmentation_config"},
    {"CGetProfileFixList", "POST", "/api/profile/fix"},
    {"CDeleteProfileFix", "DELETE", "/api/profile/fix"},
};

constexpr Route kAbtest[] = {
    {"CGetABTestConfig", "GET", "/api/abtest"},
};

constexpr Route kLeaderboard[] = {
    {"CListLeaderboard", "GET", "/api/leaderboard"},
    {"CListLeaderboardFriends", "GET", "/api/leaderboard/friends"},
    {"CUpdateLeaderboard", "POST", "/api/leaderboard"},
    {"CListMultipleLeaderboards", "GET", "/api/leaderboard/mul"},
    {"CUpdateMultipleLeaderboards", "POST", "/api/leaderboard/mul"},
    {"CGetMultipleLeaderboardsMeInfo", "GET", "/api/leaderboard/mul_me"},
    {"CQuitMultipleLeaderboards", "POST", "/api/leaderboard/mul_quit"},
};

constexpr Route kNotification[] = {
    {"CJoinNotificationChannel", "POST", "/api/notification/join"},
    {"CLeaveNotificationChannel", "POST", "/api/notification/leave"},
};

constexpr Route kPersonas[] = {
    {"CGetPersonas", "GET", "/api/personas"},
    {"CUpdatePersonas", "POST", "/api/personas"},
};

// The two rows with kNoLogin can be sent before the player has logged in; the other two wait for a
// login.
constexpr Route kUaPlatform[] = {
    {"CGetAdvertisement", "GET", "/api/ua/get_advertisement"},
    {"CGetAdvertisementSplitter", "GET", "/api/ua/get_advertisement_splitter", 10, kNoLogin},
    {"CGetAdvertisementBidding", "GET", "/api/ua/get_advertisement_bidding"},
    {"CGetAdvertisementBiddingSetting", "GET", "/api/ua/get_advertisement_bidding_setting", 10, kNoLogin},
};

// The span only refers to its rows. That holds because the arrays are constants at namespace scope
// and live as long as the program.
struct RouteSet {
  std::string_view name;
  std::span<const Route> routes;
};

// The names are compared exactly with the configured one. A set with an empty list is still a
// valid choice: it gives the core routes alone.
constexpr RouteSet kSets[] = {
    {"AbtestAPIConfig", kAbtest},
    {"LeaderboardAPIConfig", kLeaderboard},
    {"NotificationAPIConfig", kNotification},
    {"PersonasAPIConfig", kPersonas},
    {"UaPlatformAPIConfig", kUaPlatform},
    // The analytics messages come with no route of their own.
    {"VelmoraAPIConfig", {}},
};

// Assigns by key, so if a name came up twice the later row would win, and a set could override a
// core route. As an example, CCreateProfile has flags 1 and becomes an https entry with 20
// seconds, gzip on and ignoreAuth off.
void Add(RouteTable& table, std::span<const Route> routes) {
  for (const Route& route : routes) {
    table[route.request] = {.uri = route.uri,
                            .method = route.method,
                            .scheme = route.flags & kPlainScheme ? "http" : "https",
                            .timeout = route.timeout,
                            .gzip = (route.flags & kGzip) != 0,
                            .ignoreAuth = (route.flags & kNoLogin) != 0};
  }
}

}  // namespace

RouteTable APIConfig::Load(std::string_view setName) {
  RouteTable table;
  Add(table, kCore);
  for (const RouteSet& set : kSets) {
    // "LeaderboardAPIConfig" adds its 7 routes to the core ones. A name that matches no set raises
    // no error and leaves just the core routes, so requests of the other sets then fail as having
    // no route.
    if (setName.empty() || setName == set.name) Add(table, set.routes);
  }
  return table;
}

RouteTable& APIConfig::APIEntries() {
  // The configured name is read once, on the first call. A later change of the configuration does
  // not reload the table, so the configuration must be ready before the first request.
  static RouteTable entries = Load(ConfigurationController::Instance().APIConfigClassName());
  return entries;
}

// The table's std::less<> lets a string_view be looked up without making a string. The pointer
// stays valid while other entries are added, since a map does not move its elements.
const APIEntry* APIConfig::Find(std::string_view requestName) {
  const auto found = APIEntries().find(requestName);
  return found == APIEntries().end() ? nullptr : &found->second;
}

}  // namespace velmora
