/*
 * Carries the game's requests to the phone by method name and turns the JSON answers into plain
 * C++ values. Nearly every function goes through Call, which first makes sure that the phone's
 * side was initialized with the ad unit ids. Flag, Number and Words then give a null answer a
 * harmless-looking default, so callers cannot tell a missing method from a real false, 0 or empty
 * text. nativeShell must be set before the first use, and socialService before a reauthorization.
 */
#include "sdk/plugins/core/native_bridge.h"

#include "assets/encrypt_decrypt.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/render/screen.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "platform/phone/native_shell.h"
#include "platform/phone/social_service.h"
#include "ui/audio/audio_manager.h"

namespace velmora::TarnwellNativeBridge {
namespace {

constexpr char kAppIdentifier[] = "example.velmora.game";

struct AppFacts {
  std::string versionName;
  int versionCode = 0;
  std::string deviceType;
};

// The ids of this app's interstitial and rewarded unit; empty when the settings do not name it, or are damaged.
Json::Array NativeAdUnitIds() {
  const auto settings = Assets::LoadBuiltin<TextAsset>("Settings/AppLovinSetting");
  // This runs while the static facts of EnsureInitialized are being built. An exception that
  // escaped would leave them unbuilt, and the next call would start the whole setup again.
  try {
    // A missing asset becomes an empty list, so the loop finds nothing and no error is logged
    // here.
    const Json apps = settings ? Json::Parse(EncryptDecrypt::Decrypt(settings->text).value_or("")) : Json::EmptyArray();
    for (const Json& app : apps.Items()) {
      // The first entry for this package wins. The interstitial id comes before the rewarded one,
      // and "initialize" receives them in that order.
      if (app["package"] == kAppIdentifier) return {app["inter-a"].AsString(), app["rv-a"].AsString()};
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError("AppLovinSetting is damaged: {0}", error);
  }
  // Two empty strings rather than an empty list, so "initialize" gets the same number of arguments
  // either way.
  return {"", ""};
}

// The first use of the bridge sets the phone's side up.
const AppFacts& EnsureInitialized() {
  // A function-local static is built once, even if several threads arrive together; later calls
  // only return the reference.
  static const AppFacts facts = [] {
    // Talks to nativeShell directly. Going through Call would enter EnsureInitialized again while
    // its static is still being built, which the language does not allow.
    nativeShell->Call("initialize", NativeAdUnitIds());
    return AppFacts{DeviceHelper::GetAppVersion(), DeviceHelper::GetVersionCode(), DeviceHelper::GetDeviceType()};
  }();
  return facts;
}

Json Call(const std::string& method, const Json::Array& arguments = {}) {
  EnsureInitialized();
  return nativeShell->Call(method, arguments);
}

// A method that the phone's side lacks answers null.
bool Flag(const Json& answer) { return !answer.IsNull() && answer.AsBool(); }
// A 0 may therefore mean no answer, for example from GetAndroidSDKVersion or LoadSound.
int Number(const Json& answer) { return answer.IsNull() ? 0 : answer.AsInt(); }
std::string Words(const Json& answer) { return answer.IsNull() ? "" : answer.AsString(); }

}  // namespace

// The reference points into the static facts and stays valid after the call.
const std::string& GetVersionName() { return EnsureInitialized().versionName; }
int GetVersionCode() { return EnsureInitialized().versionCode; }
const std::string& getDeviceType() { return EnsureInitialized().deviceType; }
// Unlike the three above, this and the getters below ask the phone on every call.
std::string getDeivceId() { return Words(Call("getDeviceId")); }
std::string getIMEI() { return Words(Call("getIMEI")); }
std::string getAndroidID() { return Words(Call("getAndroidID")); }
std::string getMacAddress() { return Words(Call("getMacAddress")); }
int GetAndroidSDKVersion() { return Number(Call("SDK_INT")); }
bool IsAppInstalled(const std::string& packageName) { return Flag(Call("isAppInstalled", {packageName})); }
void RequestInAppUpdate() { Call("RequestAppUpdate"); }
void Copy(const std::string& text) { Call("copy", {text}); }
std::string Paste() { return Words(Call("paste")); }

ScreenOrientation GetScreenOrientation() {
  // Worked out from the current screen size without asking the phone. 1920 by 1080 is Landscape; a
  // square screen counts as Portrait.
  return Screen::Width() > Screen::Height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

bool IsUserNotificationEnabled() { return Flag(Call("isUserNotificationEnabled")); }
void OpenNotifycationSetting() { Call("openNotificationSetting"); }
bool NeedTrackingAuthorization() { return Flag(Call("needTrackingAuthorization")); }

void ShowPrivacy(const std::string& title, const std::string& message, const std::string& linkTitle,
                 const std::string& linkUrl, const std::string& agreeTitle, const std::string& cancelTitle,
                 const std::string& receiverName) {
  // The phone's side gets the texts by position, and all seven are strings, so a swapped pair
  // would still compile.
  Call("popupPrivacy", {title, message, linkTitle, linkUrl, agreeTitle, cancelTitle, receiverName});
}

void RequestTrackingAuthorization(const std::string& receiverName) {
  // When no authorization is needed, or the phone does not know the question, no request is made,
  // so callers must not wait for an answer.
  if (NeedTrackingAuthorization()) Call("requestTrackingAuthorization", {receiverName});
}

bool IsFacebookInstalled() { return Flag(Call("isFacebookInstalled")); }
bool isFaceBookAccessTokenActive() { return Flag(Call("isFaceBookAccessTokenActive")); }
bool isFacebookDataAccessExpired() { return Flag(Call("isFacebookDataAccessExpired")); }

void OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId) {
  Call("openFacebookPage", {facebookUrl, pageId});
}

void OpenTwitterAndroid(const std::string& name, const std::string& pageId) { Call("openTwitterPage", {name, pageId}); }

void OpenInstagramAndroid(const std::string& name, const std::string& pageId) {
  Call("openInstagramPage", {name, pageId});
}

bool FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                     const std::string& title, const std::string& subTitle, const std::string& buttonText) {
  return Flag(Call("FBMessagerShare", {linkUrl, imageUrl, pageId, title, subTitle, buttonText}));
}

void ReauthorizeFacebookDataAccess(Action<int> callback) {
  Call("reauthorizeFacebookDataAccess");
  // The steps are nested because each has to wait for the last: the second refresh starts when the
  // first reports back, and the expiry is read only after the second. The callback is captured by
  // value, since this function may return long before then.
  socialService->RefreshAccessToken([callback] {
    socialService->RefreshAccessToken([callback] { callback(isFacebookDataAccessExpired() ? 0 : 1); });
  });
}

void InitSound(const std::string& path) {
  DebugUtil::Log("JJJJ initing Sound");
  Call("initSoundPool", {path});
}

int PlaySound(const std::string& soundName, bool loop) {
  // With sound off the phone is not asked at all. So -1 means muted, while 0 can mean that the
  // phone gave no answer.
  return AudioManager::Instance().SoundClose() ? -1 : Number(Call("playSound", {soundName, loop}));
}

int LoadSound(const std::string& soundName) { return Number(Call("loadSound", {soundName})); }
// The id is passed on unchecked, including a -1 from a muted PlaySound.
void StopSound(int soundId) { Call("stopSound", {soundId}); }
void PauseAllSound() { Call("pauseAllSound"); }
void ResumeAllSound() { Call("resumeAllSound"); }
void ReleaseSoundPool() { Call("releaseSoundPool"); }
void TestSound() { Call("testSound"); }

// No unit id is passed here; the phone's side received both during "initialize".
void RequestAndLoadInterstitialAd() { Call("requestAndLoadInterstitialAd"); }
bool IsInterstitialAdReady() { return Flag(Call("isInterstitialAdReady")); }
// The answer is dropped, so this does not tell whether an ad appeared; IsInterstitialAdReady has
// to be asked beforehand.
void TryShowInterstitialAd() { Call("tryShowInterstitialAd"); }
void RequestAndLoadRVAd() { Call("requestAndLoadRVAd"); }
bool IsRVAdReady() { return Flag(Call("isRVAdReady")); }
void TryShowRVAd() { Call("tryShowRVAd"); }

}  // namespace velmora::TarnwellNativeBridge
