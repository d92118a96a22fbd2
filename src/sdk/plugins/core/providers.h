#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/plugins/core/records.h"

// The contracts behind which the outside services are wrapped.
namespace velmora::Nexlet {

struct PARAMErrorReport;

// An Object, so that whatever it has handed to a service is skipped once it is gone.
class IServiceProvider : public Object {
 public:
  virtual void DisposePlugin(const std::string& pluginName) = 0;

  PluginDefine pluginDefine;
};

// An ad network. It reports loads and plays through the SDK's AdsEventDispatcher. A play that has started ends in
// exactly one ProcessAdsPlayFinished, with an error if the ad never showed.
class IAdsProvider : public IServiceProvider {
 public:
  std::string ToString() const { return "[AdProvider.Config myDefine:" + pluginDefine.ToString() + "]"; }

  virtual void Initialize() = 0;
  // Whether the show has started.
  virtual bool PlayAds(const AdsUnitDefine& unit, const std::string& placement) = 0;
  virtual bool DisposeAd(const AdsUnitDefine& unit) = 0;
  // Without a unit, it asks for the offer wall.
  virtual bool IsAdsReady(const AdsUnitDefine* unit) const = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() const = 0;
  virtual void SetTestDeviceAdvertisingIdentifiers(const std::string& adid) = 0;
  virtual void HandleLoad(AD_Type type) = 0;
  virtual double GetLoadedAdRevenue(AD_Type type) const = 0;

  // A network that lacks these leaves them as they are.
  void DisposePlugin(const std::string& pluginName) override {}
  virtual AdsUnits PreloadAds() { return {}; }
  virtual void SpendCurrency() {}
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void ShowMRec() {}
  virtual void HideMRec() {}
  virtual void UpdateBannerPosition(float x, float y) {}
  virtual void UpdateMRECPosition(float x, float y) {}
  virtual void SetBannerWidth(float width) {}
  // At a later start of the game in the same process, which has timers of its own.
  virtual void StartAgain() {}

  int _rewardWeight = 0;
  int _interstitialWeight = 0;

 protected:
  // A unit that names this provider.
  AdsUnitPtr NewUnit(AD_Type type) const;
};

// A sign-in service. Each request ends in one event of its UserLoginDispatcher. Permissions are those of Constants.
class IUserLogin : public IServiceProvider {
 public:
  // Null while nobody is signed in.
  virtual const UserInfo* GetUserInfo() const = 0;
  int GetUserLoginStatus() const { return GetUserInfo() ? GetUserInfo()->status : Constants::kLoginStatusUnknown; }
  virtual void Login(const std::vector<int>& allPermission) = 0;
  virtual void ReauthToken(const std::vector<int>& allPermission) = 0;
  virtual bool CheckLoggedIn() const = 0;
  virtual void RefreshUserInfo() = 0;
  virtual void ChangePermission(const std::vector<int>& allPermission) = 0;
  virtual void Logout() = 0;
  virtual void LogAdEvent(AD_Type adType, AD_Event_Type eventType) = 0;
  virtual void LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) = 0;
};

// An analytics or attribution service.
class IDataStatProvider : public IServiceProvider {
 public:
  virtual void Initialize() = 0;
  virtual void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) = 0;
  virtual std::string GetTrackeeID() const = 0;
  virtual std::string GetTrackerUrl(const std::string& name) const = 0;
};

class ILogProvider : public IServiceProvider {
 public:
  virtual void SendLog(const std::string& logFilePath) = 0;
  virtual void SendErrorReport(const PARAMErrorReport& report) = 0;
};

}  // namespace velmora::Nexlet
