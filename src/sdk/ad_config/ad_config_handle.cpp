/*
 * Picks the ad and pack config rows that apply to this player. The first Mapping row names a group
 * id for each kind of config, and the matching sheet is filtered down to that group. The filtered
 * rows are kept in the handle, and the single-row getters search them by place id or take the
 * first. Lookups by an explicit id or group go to the whole sheet instead.
 */
#include "sdk/ad_config/ad_config_handle.h"

#include "engine/core/log.h"
#include "liveops/core/config_hub/module_rows.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/ad_config/user_group_manager.h"

namespace velmora {
namespace {

template <class T>
Rows<T> Sheet() {
  return AdConfigManager::Instance().GetConfig<T>();
}

// Takes the column as a member pointer, so one function serves every kind of group. The fallback
// applies only when there is no Mapping row at all; a 0 in the column is returned as it is.
int MappedGroup(int Ad::Mapping::* column, int fallback = ConfigHubUtil::DefaultGroupId) {
  const auto mapping = FirstRow(Sheet<Ad::Mapping>());
  return mapping ? (*mapping).*column : fallback;
}

void LogPackGroups() {
  Log::Info("AdconfigUserGroup-----------------------------------------------------------{}",
            UserGroupManager::Instance().UserGroup());
  if (const auto mapping = FirstRow(Sheet<Ad::Mapping>())) {
    Log::Info("PackPushIdGroup-----------------------------------------------------------{}", mapping->PackPushId);
  }
}

// Fills `kept` on first use and returns a reference to it. With group 2, rows of groups 1, 2 and 2
// leave the last two. While it holds rows, neither the sheet nor the mapping is read again, so a
// changed mapping has no effect on them. An empty result is not remembered: the next call tries
// again, which picks up a sheet that arrives late.
template <class T>
const Rows<T>& KeptGroup(Rows<T>& kept, int (AdConfigHandle::*groupOf)() const) {
  if (kept.empty()) {
    const int group = (AdConfigHandle::Instance().*groupOf)();
    kept = Sheet<T>();
    std::erase_if(kept, [group](const RowPtr<T>& row) { return row->GroupId != group; });
  }
  return kept;
}

}  // namespace

int AdConfigHandle::GetAdRewardCurrentGroup() const { return MappedGroup(&Ad::Mapping::AdReward); }

int AdConfigHandle::GetCommonCurrentGroup() const { return MappedGroup(&Ad::Mapping::CommonControl); }

// Logs at each call, but GetPackPushs asks for the group only while its kept rows are empty.
int AdConfigHandle::GetPackPushCurrentGroup() const {
  LogPackGroups();
  return MappedGroup(&Ad::Mapping::PackPushId);
}

int AdConfigHandle::GetSMPackPushCurrentGroup() const {
  LogPackGroups();
  return MappedGroup(&Ad::Mapping::Sm_packPushId);
}

int AdConfigHandle::GetRemoveAdGroup() const { return MappedGroup(&Ad::Mapping::RemoveAd); }

int AdConfigHandle::GetAdInterstitialCurrentGroup() const { return MappedGroup(&Ad::Mapping::AdInterstitial); }

// Falls back to group 1, unlike the other groups, which use DefaultGroupId.
int AdConfigHandle::GetNewDailyChallengeGroup() const { return MappedGroup(&Ad::Mapping::DailyActivityId, 1); }

int AdConfigHandle::GetWeeklyChallengeCurrentGroup() const { return MappedGroup(&Ad::Mapping::WeeklyChallengePush); }

const Rows<Ad::Common>& AdConfigHandle::GetAdCommons() {
  return KeptGroup(_parsingCommons, &AdConfigHandle::GetCommonCurrentGroup);
}

const Rows<Ad::PackPush>& AdConfigHandle::GetPackPushs() {
  // The check also guards front(), which must not be called on an empty list.
  if (!_packPushes.empty()) {
    Log::Info("packPusheshavehavehave----------------------------------------------{}-------------{}",
              _packPushes.size(), _packPushes.front()->GroupId);
  }
  return KeptGroup(_packPushes, &AdConfigHandle::GetPackPushCurrentGroup);
}

const Rows<Ad::SMPackPush>& AdConfigHandle::GetSMPackPushs() {
  return KeptGroup(_smPackPushes, &AdConfigHandle::GetSMPackPushCurrentGroup);
}

const Rows<Ad::RemoveAd>& AdConfigHandle::GetRemoveAds() {
  return KeptGroup(_removeAds, &AdConfigHandle::GetRemoveAdGroup);
}

const Rows<Ad::RVAd>& AdConfigHandle::GetRvAds() {
  return KeptGroup(_parsingRvAds, &AdConfigHandle::GetAdRewardCurrentGroup);
}

const Rows<Ad::InterstitialAd>& AdConfigHandle::GetInterstitialAds() {
  return KeptGroup(_parsingInterstitialAd, &AdConfigHandle::GetAdInterstitialCurrentGroup);
}

RowPtr<Ad::Common> AdConfigHandle::GetCommon() { return FirstRow(GetAdCommons()); }

RowPtr<Ad::PackPush> AdConfigHandle::GetPushPack() { return FirstRow(GetPackPushs()); }

RowPtr<Ad::RemoveAd> AdConfigHandle::GetRemoveAd() { return FirstRow(GetRemoveAds()); }

RowPtr<Ad::SMPackPush> AdConfigHandle::GetSMPackPush() { return FirstRow(GetSMPackPushs()); }

// Searches the player's own group only, so a place that is configured just for another group is
// not matched.
RowPtr<Ad::RVAd> AdConfigHandle::GetRvAd(std::string_view placeId) {
  return FindRow(GetRvAds(), &Ad::RVAd::PlaceId, placeId);
}

RowPtr<Ad::InterstitialAd> AdConfigHandle::GetInterstitialAd(std::string_view placeId) {
  return FindRow(GetInterstitialAds(), &Ad::InterstitialAd::PlaceId, placeId);
}

// Ignores the mapping and the kept rows: the caller chooses the group, and the whole sheet is
// searched.
RowPtr<Ad::SMPackPush> AdConfigHandle::GetSMPackPush(int groupId) const {
  return FindRow(Sheet<Ad::SMPackPush>(), &Ad::SMPackPush::GroupId, groupId);
}

RowPtr<Ad::RVGroup> AdConfigHandle::GetRvGroup(int limitSumGroup) const {
  return FindRow(Sheet<Ad::RVGroup>(), &Ad::RVGroup::LimitSumGroup, limitSumGroup);
}

RowPtr<Ad::Global> AdConfigHandle::GetGlobal() const { return FirstRow(Sheet<Ad::Global>()); }

// Follows a chain of ids. If CommonControl is 3, the first Common row of group 3 is taken, and if
// its RvshopList is 12, the shop row with Id 12 is the answer. Without a Common row there is no
// shop, and the result is null.
RowPtr<Ad::RVshopList> AdConfigHandle::GetRvShop() {
  const auto common = GetCommon();
  return common ? FindRow(Sheet<Ad::RVshopList>(), &Ad::RVshopList::Id, common->RvshopList) : nullptr;
}

RowPtr<Ad::RVshopResource> AdConfigHandle::GetRVshopResource(int id) const {
  return FindRow(Sheet<Ad::RVshopResource>(), &Ad::RVshopResource::Id, id);
}

}  // namespace velmora
