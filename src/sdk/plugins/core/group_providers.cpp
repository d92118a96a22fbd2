/*
 * Spreads one request over the providers in a group. Playing, readiness and the trackee id stop at
 * the first provider that gives a usable answer, whereas preloading, logs and events go to every
 * one. The typed tracking calls turn their record into JSON text and pass through TrackEvent.
 */
#include "sdk/plugins/core/group_providers.h"

namespace velmora::Nexlet {

bool GroupAdsProvider::PlayAds(const AdsUnitDefine& unit) {
  // any_of stops at the first true, so at most one provider reports that it plays the unit. An
  // empty group gives false.
  return std::ranges::any_of(_allService, [&](const auto& provider) { return provider->PlayAds(unit, {}); });
}

bool GroupAdsProvider::IsAdsReady(const AdsUnitDefine* unit) const {
  return std::ranges::any_of(_allService, [&](const auto& provider) { return provider->IsAdsReady(unit); });
}

void GroupAdsProvider::PreloadAds(const PreloadAdsParam&) {
  for (const auto& provider : _allService) provider->PreloadAds();
}

void GroupLogProvider::SendLog(const std::string& logFilePath) {
  for (const auto& provider : _allService) provider->SendLog(logFilePath);
}

void GroupLogProvider::SendErrorReport(const PARAMErrorReport& report) {
  for (const auto& provider : _allService) provider->SendErrorReport(report);
}

void GroupDataStatProvider::TrackEvent(const std::string& eventId, int64_t secondsInUTC,
                                       const std::string& information) {
  for (const auto& provider : _allService) provider->TrackEvent(eventId, secondsInUTC, information);
}

void GroupDataStatProvider::TrackLogin(const DataStatLogin& login, int64_t secondsInUTC) {
  // Going through the group's own TrackEvent gives every provider the same name, time and text.
  TrackEvent(Constants::kEventTypeLogin, secondsInUTC, ToJsonText(login));
}

void GroupDataStatProvider::TrackPurchase(const DataStatPurchase& purchase, int64_t secondsInUTC) {
  TrackEvent(Constants::kEventTypePurchase, secondsInUTC, ToJsonText(purchase));
}

void GroupDataStatProvider::TrackLaunch(int64_t secondsInUTC) {
  TrackEvent(Constants::kEventTypeLaunch, secondsInUTC, "");
}

std::string GroupDataStatProvider::GetTrackeeID() const {
  for (const auto& provider : _allService) {
    // A provider without an id yet is passed over; if none has one, the result is empty.
    if (std::string id = provider->GetTrackeeID(); !id.empty()) return id;
  }
  return {};
}

}  // namespace velmora::Nexlet
