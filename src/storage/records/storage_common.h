#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/core/storage_record.h"

namespace velmora {

class StorageMarketing;
extern template class StorageRecord<StorageMarketing>;
// Which campaign brought the player.
class StorageMarketing : public StorageRecord<StorageMarketing> {
  STORED(std::string, Tracker, "tracker");
  STORED(std::string, Network, "network");
  STORED(std::string, Campaign, "campaign");
  STORED(std::string, AdGroup, "adGroup");
  STORED(std::string, Creative, "creative");
  STORED(std::string, ClickLabel, "clickLabel");
};

class StorageActiveData;
extern template class StorageRecord<StorageActiveData>;
// Days of play, counted in UTC.
class StorageActiveData : public StorageRecord<StorageActiveData> {
  // Seconds.
  STORED(uint64_t, LastActiveTime, "lastActiveTime");
  STORED(uint32_t, TotalActiveDays, "totalActiveDays");
  STORED(uint32_t, ContinuousActiveDays, "continuousActiveDays");
  STORED(uint64_t, ActiveRevenueUSDCents, "activeRevenueUSDCents");
};

class StorageConfigHub;
extern template class StorageRecord<StorageConfigHub>;
// How fresh one cached module of the config hub is.
class StorageConfigHub : public StorageRecord<StorageConfigHub> {
  STORED(std::string, Module, "module");
  STORED(int, VersionIOS, "versionIOS");
  STORED(int, VersionAndroid, "versionAndroid");
  STORED(int, UserGroup, "userGroup");
  STORED(int64_t, CreateTime, "createTime");
  // Milliseconds; below 1 it never expires.
  STORED(int64_t, Duration, "duration");
};

class StorageCommon;
extern template class StorageRecord<StorageCommon>;
// The root record of who is playing, and on what.
class StorageCommon : public StorageRecord<StorageCommon> {
  STORED(uint64_t, PlayerId, "playerId", kSaveNow);
  STORED(std::string, DeviceId, "deviceId", kSaveNow);
  // Absent or empty while no address is bound.
  STORED(std::optional<std::string>, Email, "email", kSaveNow);
  STORED(std::string, FacebookId, "facebookId", kSaveNow);
  STORED(std::string, FacebookName, "facebookName");
  STORED(std::string, FacebookEmail, "facebookEmail");
  STORED(std::string, Name, "name");
  STORED(uint32_t, RevenueCount, "revenueCount", kSaveNow);
  STORED(uint64_t, RevenueUSDCents, "revenueUSDCents", kSaveNow);
  STORED(uint64_t, LastRevenueTime, "lastRevenueTime", kSaveNow);
  STORED(uint64_t, InstalledAt, "installedAt");
  // Stamped by each save, in milliseconds.
  STORED(uint64_t, UpdatedAt, "updatedAt");
  STORED(std::string, AdjustId, "adjustId", kSaveNow);
  STORED(std::string, Adid, "adid");
  STORED(std::string, Idfa, "idfa");
  STORED(std::string, Idfv, "idfv");
  STORED(std::string, Gaid, "gaid");
  STORED(int, Platform, "platform");
  STORED(std::string, Locale, "locale");
  STORED(std::string, OrigLocale, "origLocale");
  STORED(std::string, Country, "country");
  STORED(std::string, Region, "region");
  STORED(std::string, TimeZone, "timeZone");
  STORED(std::string, ResVersion, "resVersion");
  // The app's version code.
  STORED(std::string, NaviveVersion, "naviveVersion");
  STORED(std::string, DeviceModel, "deviceModel");
  STORED(std::string, DeviceType, "deviceType");
  STORED(std::string, DeviceMemory, "deviceMemory");
  STORED(std::string, InviteCode, "inviteCode");
  STORED_MAP(std::string, std::string, Abtests, "abtests");
  // This device's push token, which outlives a change to the server's copy.
  STORED(std::string, FirebaseInstanceId, "firebaseInstanceId");
  STORED(std::string, AppleAccountId, "appleAccountId");
  STORED(int, AdsPredictUserGroup, "adsPredictUserGroup");
  STORED_RECORD(StorageMarketing, Marketing, "marketing");
  STORED(bool, AdsUserGroupMarketingOverride, "adsUserGroupMarketingOverride");
  STORED_RECORD(StorageActiveData, ActiveData, "activeData");
  // Seconds.
  STORED(int64_t, AdCountResetTime, "adCountResetTime");
  STORED(int, AdCountStageState, "adCountStageState");
  STORED(int, AdRewardWatchedCount, "adRewardWatchedCount");
  STORED_MAP(std::string, uint32_t, RemoteGroupIdDatas, "remoteGroupIdDatas");
  STORED_MAP(std::string, StorageConfigHub, ConfigHub, "configHub");
  STORED(int, CampaignTypeCode, "campaignTypeCode");
  STORED_MAP(std::string, std::string, Extensions, "extensions", kSaveNow | kUploadNow);
  // The payments whose goods this copy holds, the last kept ones, oldest first, from whichever device they were bought
  // on. Absent from a copy saved before it was kept.
  STORED(std::optional<std::vector<std::string>>, DeliveredPayments, "deliveredPayments", kSaveNow);
};

}  // namespace velmora
