/*
 * Maintains two numbers in the stored ad data: the ad user group, copied from the loaded ad
 * config, and the commercial sub-group, derived from install time and payments. Init stores a
 * first group and listens for purchases; a config update refreshes the group, and time checks and
 * purchases go through SetSubUserGroup, which lets the sub-group rise but not fall.
 */
#include "sdk/ad_config/user_group_manager.h"

#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using enum CommercialUserType;

const StorageCommon& Player() { return *StorageManager::GetStorage<StorageCommon>(); }

// Upper bounds are inclusive: exactly 24 hours still counts as the first day, and 24.5 hours gives
// FirstPayBetween24To48Hours.
CommercialUserType FirstPayerType(double hoursAfterInstall) {
  if (hoursAfterInstall <= 24) return FirstPayWithin24hours;
  if (hoursAfterInstall <= 48) return FirstPayBetween24To48Hours;
  if (hoursAfterInstall <= 72) return FirstPayBetween48To72Hours;
  return hoursAfterInstall <= 96 ? FirstPayBetween72To96Hours : FirstPayOver96Hours;
}

}  // namespace

StorageAdData& UserGroupManager::AdData() { return StorageManager::GetStorage<StorageHome>()->AdData(); }

void UserGroupManager::Init() {
  InitUserGroup();
  // The flag is set by the first call, so calling Init again does not add the listeners twice,
  // while the group above is still checked.
  if (std::exchange(_isAddEvent, true)) return;
  for (const char* event : {EventEnum::OnIAPItemPaid, EventEnum::OnIAPItemPaidForSM}) {
    EventDispatcher::Instance().AddEventListener(event, Bind(this, &UserGroupManager::OnIAPItemPaid));
  }
}

void UserGroupManager::InitUserGroup() {
  // A stored 0 means that no group has been saved yet.
  if (AdData().UserGroup() == 0) AdData().SetUserGroup(UserGroup());
}

int UserGroupManager::UserGroup() const {
  const auto& metaData = AdConfigManager::Instance().MetaData();
  return metaData && metaData->GroupId != 0 ? metaData->GroupId : ConfigHubUtil::DefaultGroupId;
}

int UserGroupManager::SubUserGroup() const {
  return AdData().SubUserGroup() != 0 ? AdData().SubUserGroup() : static_cast<int>(JustEntered);
}

std::string UserGroupManager::GetPlatformUserGroupString() const {
  return fmt::format("{}_{}", UserGroup(), SubUserGroup());
}

TimeSpan UserGroupManager::TimeAfterInstall() const {
  // Both times are Unix milliseconds; the local first run stands in while no install time is
  // stored.
  const int64_t installed = Player().InstalledAt() != 0
                                ? static_cast<int64_t>(Player().InstalledAt())
                                : StorageManager::GetStorage<StorageHome>()->LocalFirstRunTimeStamp();
  return TimeSpan::FromMilliseconds(static_cast<double>(Clock::UnixMilliseconds() - installed));
}

void UserGroupManager::CheckUserGroupByTime() {
  if (TimeAfterInstall().TotalHours() >= 72 && Player().RevenueUSDCents() == 0)
    SetSubUserGroup(NotPaidWithin72hours, false);
}

void UserGroupManager::OnIAPItemPaid() {
  // Relies on the payment being counted before the event arrives: the first purchase must already
  // read as 1 here. Later ones leave the sub-group alone.
  if (Player().RevenueCount() == 1) SetSubUserGroup(FirstPayerType(TimeAfterInstall().TotalHours()), false);
}

void UserGroupManager::SetSubUserGroup(CommercialUserType ut, bool useServer) {
  const int old = AdData().SubUserGroup();
  // The enum values are the ranking: 201 may become 302, but a stored 401 stays against any other
  // type.
  if (old >= static_cast<int>(ut) || !AdConfigHandle::Instance().GetCommon()) return;
  DebugUtil::Log("Set New SubUserGroup {0} for Old type {1} userServerGroup{2}", EnumName(ut), old, useServer);
  AdData().SetSubUserGroup(static_cast<int>(ut));
}

void UserGroupManager::OnConfigHubUpdated() {
  InitUserGroup();
  // The fallback never overrules a stored group.
  if (AdConfigManager::Instance().IsRemote()) AdData().SetUserGroup(UserGroup());
  // SubUserGroup() reads a stored 0 as 101, so both cases become 201 here.
  if (SubUserGroup() == static_cast<int>(JustEntered)) AdData().SetSubUserGroup(static_cast<int>(NotPaidWithin72hours));
}

}  // namespace velmora
