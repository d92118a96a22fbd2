/*
 * Gives names to the plain integers and strings that the plugin layer's records carry in int and
 * string fields. The numbers are grouped by the field they belong to and are unique only within
 * their group, so the compiler will not notice a value from the wrong one. The plugin names also
 * serve as keys for the settings records in plugin_config.cpp.
 */
#pragma once

#include <array>

// The fixed vocabulary of the plugin layer.
namespace velmora::Nexlet::Constants {

// Kinds of service
inline constexpr int kUnknownService = 0;
inline constexpr int kOSUtilService = 1;
inline constexpr int kPayService = 2;
inline constexpr int kUserLoginService = 3;
inline constexpr int kAdsService = 4;
inline constexpr int kDataStatService = 5;
inline constexpr int kLogService = 6;

// SDKError::err
inline constexpr int kErrorSuccess = 0;
// Zero alone means success, so a test for failure is a comparison with kErrorSuccess.
inline constexpr int kErrorHasInProgress = 1;
inline constexpr int kErrorNetworkError = 2;
inline constexpr int kErrorUserCanceled = 3;
inline constexpr int kErrorParameterError = 4;
inline constexpr int kErrorUnknown = 5;
inline constexpr int kErrorPluginMalformed = 6;
inline constexpr int kErrorNotSupported = 7;
inline constexpr int kErrorChannelError = 8;
inline constexpr int kErrorNotInitialize = 9;
inline constexpr int kErrorNotLogin = 10;
inline constexpr int kErrorTokenExpired = 11;
inline constexpr int kErrorTargetNotFound = 12;
inline constexpr int kErrorDelayed = 13;
inline constexpr int kErrorNotReady = 14;
inline constexpr int kErrorAppleCredentialsRevoked = 15;

// UserInfo::status
inline constexpr int kLoginStatusNotLogin = 0;
inline constexpr int kLoginStatusGuestLogin = 1;
inline constexpr int kLoginStatusUserLogin = 2;
// The numbers do not rank the states: Unknown is 3, above a full login at 2, so a test such as
// status >= kLoginStatusGuestLogin would also accept Unknown.
inline constexpr int kLoginStatusUnknown = 3;

// What a login may ask for
inline constexpr int kUserPermissionLoginToken = 1;
// These are consecutive numbers and not bits: 3 is Publish, not LoginToken with BasicInfo.
// PARAMLogin therefore carries a list of them.
inline constexpr int kUserPermissionBasicInfo = 2;
inline constexpr int kUserPermissionPublish = 3;
inline constexpr int kUserPermissionFriendList = 4;

// ProductInfo::productType
inline constexpr int kProductTypeSubscript = 1;
inline constexpr int kProductTypeConsume = 2;
// Unknown is 3 here, not 0. A PaymentInfo that was never filled in holds 0, which matches none of
// the three.
inline constexpr int kProductTypeUnknown = 3;

// Messages from the native side
inline constexpr char kStructDelimiter = '\1';
inline constexpr char kKestrelSendMessageDelimiter = '\2';
inline constexpr char kMessageReceiverName[] = "__PLUGIN_RECEIVER__";
inline constexpr char kMessageReceiverMethod[] = "OnPluginMessage";

// MessageBase::msg
inline constexpr int kMessageTypeLoginOver = 1;
// The types start at 1, so the 0 of a fresh or cleared MessageBase names no message.
inline constexpr int kMessageTypeLogoutOver = 2;
inline constexpr int kMessageTypeRefreshUserInfoOver = 3;
inline constexpr int kMessageTypeChangePermissionOver = 4;
inline constexpr int kMessageTypePayOver = 5;
inline constexpr int kMessageTypeRestoreOver = 6;
inline constexpr int kMessageTypeConsumeOver = 7;
inline constexpr int kMessageTypeGetUnfinishedOver = 8;
inline constexpr int kMessageTypeGetProductListOver = 9;
inline constexpr int kMessageTypeAdsLoaded = 10;
inline constexpr int kMessageTypeAdsWatched = 11;
inline constexpr int kMessageTypeAdsPlayFinished = 12;
inline constexpr int kMessageTypeAdsAvailabilityChanged = 13;
inline constexpr int kMessageTypeNetworkStatusChanged = 14;

// The native side's ad types, which lack AD_Type's medium rectangle
inline constexpr int kAdsTypeUnknown = 0;
inline constexpr int kAdsTypeInterstitial = 1;
inline constexpr int kAdsTypeRewardVideo = 2;
inline constexpr int kAdsTypeCrossPromotion = 3;
inline constexpr int kAdsTypeBanner = 4;
inline constexpr int kAdsTypeOfferWall = 5;
// AD_Type lists Mrec right after OfferWall, in the place where this count stands, so 6 must not be
// taken for an ad type when converting between the two.
inline constexpr int kAdsTypeCount = 6;

// Statistics events
inline constexpr char kEventTypePurchase[] = "inAppPurchase";
inline constexpr char kEventTypeLogin[] = "login";
inline constexpr char kEventTypeLaunch[] = "launchApp";

// PARAMErrorReport::urgentLevel
inline constexpr int kUrgentLevelCrash = 1;
// A smaller number is more urgent. The default 0 of PARAMErrorReport is none of these levels.
inline constexpr int kUrgentLevelError = 2;
inline constexpr int kUrgentLevelWarning = 3;
inline constexpr int kUrgentLevelDefect = 4;

// MSGNetworkStatusChanged::newStatus
inline constexpr int kNetworkStatusUnknown = 0;
// Having no network is 1 and not 0, so a nonzero status does not mean online; only Cellular and
// Wifi do.
inline constexpr int kNetworkStatusNoNetwork = 1;
inline constexpr int kNetworkStatusCellular = 2;
inline constexpr int kNetworkStatusWifi = 3;

// Who sees a social post
inline constexpr int kSocialPrivacyEveryone = 1;
inline constexpr int kSocialPrivacyFriendOnly = 2;
inline constexpr int kSocialPrivacyMeOnly = 3;

// Plugin names
inline constexpr char Admob[] = "Admob";
inline constexpr char AdColony[] = "AdColony";
// The spelling of the value counts, not that of the constant: settings are looked up under this
// exact text, as they are for FireBase and FaceBook.
inline constexpr char Audience[] = "AudienceNetWork";
inline constexpr char Chartboost[] = "Chartboost";
inline constexpr char AppLovin[] = "AppLovin";
inline constexpr char Adjust[] = "Adjust";
inline constexpr char IronSource[] = "IronSource";
inline constexpr char KestrelAds[] = "KestrelAds";
inline constexpr char FaceBook[] = "FaceBook";
inline constexpr char FireBase[] = "FireBase";
inline constexpr char OneSignal[] = "OneSignal";
inline constexpr char MAX[] = "MAX";
inline constexpr char UA[] = "UA";
// Neither this name nor Apple has an entry in kRecordKinds, so PluginConfigInfo::Parse passes over
// settings stored under them.
inline constexpr char HybridAds[] = "HybridAds";
inline constexpr char Apple[] = "Apple";
inline constexpr char Tapjoy[] = "Tapjoy";
inline constexpr char APT[] = "AndroidPerformanceTuner";
inline constexpr char APS[] = "APS";

inline constexpr float GLOBAL_AD_REQUEST_CD = 30;
// The elements are const char*, so == between one of them and another pointer compares addresses.
// Compare through std::string_view instead.
inline constexpr std::array Placements = {"InTheMap", "GameFailed"};

}  // namespace velmora::Nexlet::Constants
