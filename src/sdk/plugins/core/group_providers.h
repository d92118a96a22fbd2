#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugins/core/messages.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// Several providers of one contract behind the same operations, asked in the order they were added.
template <class Provider>
class GroupServiceProvider {
 public:
  void AddService(std::shared_ptr<Provider> provider) {
    if (provider && std::ranges::count(_allService, provider) == 0) _allService.push_back(std::move(provider));
  }

  // Empties the group, whatever the id.
  void DisposePlugin(const std::string& pluginId) {
    for (; !_allService.empty(); _allService.pop_back()) _allService.back()->DisposePlugin(pluginId);
  }

  std::string ToString() const {
    std::string text = "{\n";
    for (const auto& provider : _allService) text += provider->pluginDefine.ToString() + "\n";
    return text + "}\n";
  }

 protected:
  std::vector<std::shared_ptr<Provider>> _allService;
};

class GroupAdsProvider : public GroupServiceProvider<IAdsProvider> {
 public:
  // Stops at the first provider that plays it.
  bool PlayAds(const AdsUnitDefine& unit);
  bool IsAdsReady(const AdsUnitDefine* unit) const;
  void PreloadAds(const PreloadAdsParam& preParams);
};

class GroupLogProvider : public GroupServiceProvider<ILogProvider> {
 public:
  void SendLog(const std::string& logFilePath);
  void SendErrorReport(const PARAMErrorReport& report);
};

class GroupDataStatProvider : public GroupServiceProvider<IDataStatProvider> {
 public:
  void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& information);
  void TrackLogin(const DataStatLogin& login, int64_t secondsInUTC);
  void TrackPurchase(const DataStatPurchase& purchase, int64_t secondsInUTC);
  void TrackLaunch(int64_t secondsInUTC);
  // The first that is not empty.
  std::string GetTrackeeID() const;
};

}  // namespace velmora::Nexlet
