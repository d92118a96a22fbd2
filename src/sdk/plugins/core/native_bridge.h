#pragma once

#include <string>

#include "engine/core/callback.h"

namespace velmora {

enum class ScreenOrientation { Portrait, Landscape };

// The game's one door to its own code on the phone's side. What only iOS has does nothing here.
namespace TarnwellNativeBridge {

// The app and the device. The first three are read once.
const std::string& GetVersionName();
int GetVersionCode();
const std::string& getDeviceType();
std::string getDeivceId();
std::string getIMEI();
std::string getAndroidID();
std::string getMacAddress();
int GetAndroidSDKVersion();
ScreenOrientation GetScreenOrientation();
bool IsAppInstalled(const std::string& packageName);
void RequestInAppUpdate();
void Copy(const std::string& text);
std::string Paste();

// Notifications and privacy. Answers go to the root node named `receiverName`.
bool IsUserNotificationEnabled();
void OpenNotifycationSetting();
void ShowPrivacy(const std::string& title, const std::string& message, const std::string& linkTitle,
                 const std::string& linkUrl, const std::string& agreeTitle, const std::string& cancelTitle,
                 const std::string& receiverName);
bool NeedTrackingAuthorization();
// Does nothing where no authorization is needed.
void RequestTrackingAuthorization(const std::string& receiverName);

// Social networks
bool IsFacebookInstalled();
void OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId);
void OpenTwitterAndroid(const std::string& name, const std::string& pageId);
void OpenInstagramAndroid(const std::string& name, const std::string& pageId);
bool FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                     const std::string& title, const std::string& subTitle, const std::string& buttonText);
bool isFaceBookAccessTokenActive();
bool isFacebookDataAccessExpired();
// Answers once: 1 when the access is good again, else 0.
void ReauthorizeFacebookDataAccess(Action<int> callback);

// The phone's own sound pool
void InitSound(const std::string& path);
int LoadSound(const std::string& soundName);
// -1 while the game's sound is switched off.
int PlaySound(const std::string& soundName, bool loop);
void StopSound(int soundId);
void PauseAllSound();
void ResumeAllSound();
void ReleaseSoundPool();
void TestSound();

// The phone's own ads, which are apart from the mediation's
void RequestAndLoadInterstitialAd();
bool IsInterstitialAdReady();
void TryShowInterstitialAd();
void RequestAndLoadRVAd();
bool IsRVAdReady();
void TryShowRVAd();

// iOS only
inline void OpenSettingIOS() {}
inline void OpenAppStoreRate(const std::string& rateUrl) {}
inline void SaveDataToKeyChain(const std::string& key, const std::string& data) {}
inline std::string GetDataFromKeyChain(const std::string& key) { return {}; }
inline void ShowRateUsViewController(const std::string& url, const std::string& title, const std::string& message,
                                     const std::string& rateButtonText, const std::string& laterButtonText,
                                     const std::string& noButtonText, const std::string& receiverName) {}
constexpr bool IsNotificationPermissionOpen() { return true; }
constexpr int ATTStatus() { return -1; }
constexpr bool IOSSAvailableFourteenFive() { return false; }

}  // namespace TarnwellNativeBridge
}  // namespace velmora
