#pragma once

#include <string>

#include "engine/data/enum_names.h"
#include "engine/timing/date_time.h"
#include "framework/core/manager.h"

namespace velmora {

class StorageAdData;

// The commercial sub-group. A player's only ever rises.
NAMED_ENUM(CommercialUserType, JustEntered = 101, NotPaidWithin72hours = 201, FirstPayBetween24To48Hours = 301,
           FirstPayBetween48To72Hours = 302, FirstPayBetween72To96Hours = 303, FirstPayOver96Hours = 304,
           FirstPayWithin24hours = 401);

// Keeps the player's ad user group, and the sub-group that follows from when they first paid.
class UserGroupManager : public Manager<UserGroupManager> {
 public:
  // May be called again.
  void Init();
  void InitUserGroup();

  // The group of the ad module as it is loaded now, not the stored copy.
  int UserGroup() const;
  int SubUserGroup() const;
  // "100_201"
  std::string GetPlatformUserGroupString() const;
  TimeSpan TimeAfterInstall() const;
  static StorageAdData& AdData();

  void UpdateSubUserGroup() { CheckUserGroupByTime(); }
  void CheckUserGroupByTime();
  // Does nothing unless it raises the sub-group, and the ad config has a common row.
  void SetSubUserGroup(CommercialUserType ut, bool useServer);
  void OnConfigHubUpdated();
  void OnIAPItemPaid();

 private:
  bool _isAddEvent = false;
};

}  // namespace velmora
