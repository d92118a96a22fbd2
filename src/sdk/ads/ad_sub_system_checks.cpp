/*
 * Decides whether an ad may show, from player progress, daily counts, cooldowns, purchases and
 * whether an ad is loaded. RegAdManager hands the IsFailed methods to AdLogicManager, and the
 * CanPlay methods reach them through the gate after tests of their own. Config rows supply the
 * limits and the stored ad data supplies the counts and stamps. Reading a count can also write:
 * the first look on a new day resets it, so even const checks change storage.
 */
#include "app/modes.h"
#include "configs/global_config_manager.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "network/analytics/bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/ads/ports.h"
#include "sdk/plugins/sdk.h"
#include "storage/records/ad_records.h"

namespace velmora {
namespace {

using enum CommonMonetizationAdEventFailedReason;

StorageAdData& AdData() { return UserGroupManager::AdData(); }

// Every stamp here is in local milliseconds.
DateTime LocalDate(int64_t stamp) { return CommonUtils::ConvertFromUnixTimestamp(stamp); }

// A stamp from a later day, left by a clock since set back, is not earlier and so is kept.
bool IsOnEarlierDay(int64_t stamp) { return LocalDate(stamp).Date() < DateTime::Today(); }

bool IsWithin(int seconds, int64_t stamp) {
  // The absolute difference keeps a clock set back from stretching a cooldown: with 30 seconds and
  // a stamp ten minutes ahead, the distance is 600 seconds and the cooldown is over. An interval
  // of 0 never holds.
  return std::abs(TimeUtils::LocalClockMilliseconds() - stamp) < int64_t{seconds} * 1000;
}

// The local day of a stamp, counted from 1970.
int LocalDayOf(int64_t stamp) {
  constexpr int64_t kDay = int64_t{kSecondsPerDay} * kMillisecondsPerSecond;
  // Division rounds towards zero, so a negative remainder takes one day off: a stamp of -1 belongs
  // to day -1, not day 0.
  return static_cast<int>(stamp / kDay - (stamp % kDay < 0 ? 1 : 0));
}

// A count starts again at the first check on a later local day than any it has counted. A clock set back keeps the
// count of the day already reached, so that neither putting it right again nor moving it on and back once more brings
// a second day's plays.
int PlaysToday(StorageAdPlayRecord& record) {
  const int today = LocalDayOf(TimeUtils::LocalClockMilliseconds());
  // A CountDay of 0 means that no day has been set yet, and the day of the last play stands in for
  // it.
  const int counted = record.CountDay() != 0 ? record.CountDay() : LocalDayOf(record.LastPlayTime());
  // With day 20001 counted, day 20002 starts again from 0, while day 20000 keeps the count.
  if (today > counted) {
    record.SetPlayCount(0);
    record.SetCountDay(today);
  }
  return record.PlayCount();
}

int PassedScrewLevels() { return ModeOf(GameMode::Screw).Level() - 1; }

// Logs a missing row under the name of the check that asked, and leaves it to that check whether a
// null row refuses.
RowPtr<Ad::InterstitialAd> InterstitialRow(std::string_view pl, std::string_view check) {
  auto row = AdConfigHandle::Instance().GetInterstitialAd(pl);
  if (!row) DebugUtil::LogError("{0}(): Not found {1} config !!!", check, pl);
  return row;
}

std::string GroupNames() {
  const UserGroupManager& groups = UserGroupManager::Instance();
  const std::string name(EnumName(static_cast<CommercialUserType>(groups.SubUserGroup())));
  // A sub-group without an enum name appears as its number, so the report still tells it apart.
  return Format("{0}_{1}", groups.UserGroup(), name.empty() ? std::to_string(groups.SubUserGroup()) : name);
}

bool IsPaying() { return purchases->IsPaying(); }

}  // namespace

// A play counts on the day it ends, also when its video began before midnight.
void AdSubSystem::CountPlay(StorageAdPlayRecord& record) {
  // Called for its reset, which must come before the new stamp. A record with CountDay 0 and three
  // plays from yesterday would otherwise look like today's and go to 4 instead of 1.
  PlaysToday(record);
  record.SetLastPlayTime(TimeUtils::LocalClockMilliseconds());
  record.SetPlayCount(record.PlayCount() + 1);
}

void AdSubSystem::RefreshLoginTime() {
  // The stamp moves once per local day, so a second start on the same day does not restart the
  // wait in IsFailedByInterstitalLoginTimeOK.
  if (IsOnEarlierDay(AdData().LoginTime())) AdData().SetLoginTime(TimeUtils::LocalClockMilliseconds());
}

void AdSubSystem::RegAdManager() {
  using enum AD_Type;
  // Ties a check to the reason under which its refusal is reported. Only rewarded videos and
  // interstitials get checks here.
  const auto add = [this](AD_Type type, AdLogicManager::Reason reason, auto check) {
    AdLogicManager::Instance().RegisterFailDelegate(type, reason, Bind(this, check));
  };
  add(RewardVideo, CommonMonetizationEventReasonAdNewuserlevel, &AdSubSystem::IsFailedByRvReached);
  add(RewardVideo, CommonMonetizationEventReasonAdOverdisplay, &AdSubSystem::IsFailedByRVWithinLimit);
  add(RewardVideo, CommonMonetizationEventReasonAdSeperateCooldown, &AdSubSystem::IsFailedByRVCDOK);
  add(RewardVideo, CommonMonetizationEventReasonAdNofill, &AdSubSystem::IsFailedRVByAdNotFilled);
  add(Interstitial, CommonMonetizationEventReasonAdConfigDisable, &AdSubSystem::IsFailedByInterstitalConfiged);
  add(Interstitial, CommonMonetizationEventReasonAdPaid, &AdSubSystem::IsFailedInterstitalByNoAdsPaid);
  add(Interstitial, CommonMonetizationEventReasonAdNewuserlevel, &AdSubSystem::IsFailedByInterstitialLevelReached);
  add(Interstitial, CommonMonetizationEventReasonAdCommonCooldown, &AdSubSystem::IsFailedByInterstitalShareCDOK);
  add(Interstitial, CommonMonetizationEventReasonAdNofill, &AdSubSystem::IsFailedInterstitalByAdNoFilled);
  add(Interstitial, CommonMonetizationEventReasonAdDailyStartCooldown, &AdSubSystem::IsFailedByInterstitalLoginTimeOK);
}

TimeSpan AdSubSystem::TimeAfterInstall() const { return UserGroupManager::Instance().TimeAfterInstall(); }

DateTime AdSubSystem::InstallTime() const { return DateTime::UtcNow() - TimeAfterInstall(); }

TimeSpan AdSubSystem::TimeAfterFirstLogin() const { return DateTime::Now() - LocalDate(AdData().LoginTime()); }

bool AdSubSystem::CanPlayRV(std::string_view pl) const {
  const int unlockLevel = GlobalConfigManager::Instance().GetNumValue("reward_video_unlock");
  // The unlock level is asked first and holds for debug ads too. A player below it never reaches
  // the gate, so that refusal is not reported.
  return adsTileLevels->LevelIndex() >= unlockLevel && CanPlayRVNotDealUnlockLevel(pl);
}

bool AdSubSystem::CanPlayRVNotDealUnlockLevel(std::string_view pl) const {
  return IsDebugAd || AdLogicManager::Instance().ShouldShowRV(pl, true);
}

bool AdSubSystem::IsRVPlacementEnable(std::string_view pl) const {
  const auto row = AdConfigHandle::Instance().GetRvAd(pl);
  return row && row->LimitPerDay > 0;
}

bool AdSubSystem::IsRVReady() const { return Nexlet::AdsManager::Instance().IsRewardReady(); }

int AdSubSystem::GetRVSurplusPlayCount(std::string_view pl) const {
  const auto row = AdConfigHandle::Instance().GetRvAd(pl);
  const auto record = AdData().AdPlayRecords().ValueOr(std::string(pl));
  // The lookup adds no record. One appears once IsFailedByRVWithinLimit has run for a configured
  // placement or a play has been counted; from then on a limit of 5 with 2 plays gives 3.
  return row && record ? row->LimitPerDay - PlaysToday(*record) : 0;
}

bool AdSubSystem::IsFailedByRvReached(std::string_view pl) const {
  const auto global = AdConfigHandle::Instance().GetGlobal();
  if (!global) return false;
  const bool screw = Strings::Contains(pl, "SCREW");
  // Placements with SCREW in their name go by screw levels, the others by tile levels. With
  // AdRewardLevel 5, four passed levels refuse and five pass.
  return (screw ? PassedScrewLevels() : adsTileLevels->PassedLevels()) < global->AdRewardLevel;
}

bool AdSubSystem::IsFailedByRVWithinLimit(std::string_view pl) const {
  const auto row = AdConfigHandle::Instance().GetRvAd(pl);
  if (!row) return false;
  if (row->LimitSumGroup != 0) {
    StorageAdPlayRecord& record = *AdData().RvLimitSumGroupData().GetOrAdd(row->LimitSumGroup);
    const auto group = AdConfigHandle::Instance().GetRvGroup(row->LimitSumGroup);
    const int plays = PlaysToday(record);
    // The group's plays are shared: with a limit of 6, four plays of one placement and two of
    // another refuse both, even if their own limits have room. The test for plays above 0 means
    // that a group without a play today does not refuse.
    if (group && plays > 0 && plays >= group->LimitSumGroupTime) return true;
  }
  // A LimitPerDay of 0 refuses from the start, which agrees with IsRVPlacementEnable.
  return PlaysToday(*AdData().AdPlayRecords().GetOrAdd(std::string(pl))) >= row->LimitPerDay;
}

bool AdSubSystem::IsFailedByRVCDOK(std::string_view pl) const {
  const auto row = AdConfigHandle::Instance().GetRvAd(pl);
  const auto record = AdData().AdPlayRecords().ValueOr(std::string(pl));
  // A placement without a row or a record has no cooldown. ShowInterval is in seconds and runs
  // from the end of the last counted play.
  return row && record && IsWithin(row->ShowInterval, record->LastPlayTime());
}

bool AdSubSystem::CanPlayInterstitial(std::string_view pl) const {
  const auto refuse = [pl](AdLogicManager::Reason reason, const BIManager::Texts& details) {
    BIManager::Instance().SendCommonMonetizationAdEvent(
        CommonMonetizationAdEventType::CommonMonetizationEventInterstitialAdShouldNotDisplay, std::string(pl), reason,
        details);
    return false;
  };
  // The first refusal ends the test, so a call refused here sends one event. The gate is asked
  // last and reports its own refusals.
  if (IsPaying()) return refuse(CommonMonetizationEventReasonAdMysteryPower, {});
  if (IsReachInterstitialDailyLimit()) return refuse(CommonMonetizationEventReasonAdOverdisplay, {GroupNames()});
  if (IsBuyNoAds()) return refuse(CommonMonetizationEventReasonAdPaid, {"RV_NO_INT"});
  if (IsInNoAdsTime()) return refuse(CommonMonetizationEventReasonAdDailyStartCooldown, {"RV_NO_INT"});
  const bool allowed = AdLogicManager::Instance().ShouldShowInterstitial(pl, true);
  DebugUtil::LogWarning("Can PlayInterstitial {0}", allowed);
  return allowed;
}

// The interstitial day ends at three in the morning after the calendar day on which it began.
bool AdSubSystem::IsReachInterstitialDailyLimit() const {
  constexpr int kResetHour = 3;
  const auto common = AdConfigHandle::Instance().GetCommon();
  // Without the common config no limit is known, and the answer is that it has been reached, so no
  // interstitial passes.
  if (!common) return true;
  // The day starts at the first check after the old one ended. One begun on Monday at 23:30 ends
  // on Tuesday at 03:00, and one begun on Tuesday at 01:00 lasts until Wednesday at 03:00.
  if (DateTime::Now() >= LocalDate(AdData().InterstitalDayTimestamp()).Date().AddDays(1).AddHours(kResetHour)) {
    AdData().SetInterstitalDayTimestamp(TimeUtils::LocalClockMilliseconds());
    AdData().SetPlayedInterstitalToday(0);
  }
  return AdData().PlayedInterstitalToday() >= common->IntTotalPerDay;
}

bool AdSubSystem::IsFailedByInterstitalConfiged(std::string_view pl) const {
  const auto row = InterstitialRow(pl, __func__);
  // A missing row passes here, but the level, cooldown and login time checks each refuse it.
  return row && row->IfOpen == 0;
}

bool AdSubSystem::IsFailedByInterstitialLevelReached(std::string_view pl) const {
  const auto row = InterstitialRow(pl, __func__);
  // Placements starting with SM_ count passed screw levels. The others use the tile level index,
  // not the passed levels that IsFailedByRvReached uses.
  const int level = pl.starts_with("SM_") ? PassedScrewLevels() : adsTileLevels->LevelIndex();
  return !row || level < row->AdSettingLevel;
}

bool AdSubSystem::IsFailedByInterstitalShareCDOK(std::string_view pl) const {
  const auto row = InterstitialRow(pl, __func__);
  // One stamp serves all placements, so an interstitial at one holds back the others, each for its
  // own AdsMinInterval. Before the first ad the stamp is 0, long past.
  return !row || IsWithin(row->AdsMinInterval, _lastINAdTime);
}

bool AdSubSystem::IsFailedInterstitalByAdNoFilled(std::string_view) const {
  return !Nexlet::AdsManager::Instance().IsInterstitialReady();
}

bool AdSubSystem::IsFailedByInterstitalLoginTimeOK(std::string_view pl) const {
  const auto row = InterstitialRow(pl, __func__);
  // AdOpenTime is in seconds from the day's first start: with 300 and a start at 09:00,
  // interstitials are refused until 09:05.
  return !row || TimeAfterFirstLogin().TotalSeconds() < row->AdOpenTime;
}

}  // namespace velmora
