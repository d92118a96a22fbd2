#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"
#include "framework/core/manager.h"
#include "sdk/ad_config/ad_rows.h"

namespace velmora {

struct ResData;

// The ad and offer settings of this player. Any single row may be null. It lives as long as a start of the game.
class AdConfigHandle : public Manager<AdConfigHandle> {
 public:
  // The group of each sheet that applies, by the player's mapping row.
  int GetAdRewardCurrentGroup() const;
  int GetCommonCurrentGroup() const;
  int GetPackPushCurrentGroup() const;
  int GetSMPackPushCurrentGroup() const;
  int GetRemoveAdGroup() const;
  int GetAdInterstitialCurrentGroup() const;
  int GetNewDailyChallengeGroup() const;
  int GetWeeklyChallengeCurrentGroup() const;

  // The rows of those groups. Once a list holds any it stays as it is for the rest of the start.
  const Rows<Ad::Common>& GetAdCommons();
  const Rows<Ad::PackPush>& GetPackPushs();
  const Rows<Ad::SMPackPush>& GetSMPackPushs();
  const Rows<Ad::RemoveAd>& GetRemoveAds();
  const Rows<Ad::RVAd>& GetRvAds();
  const Rows<Ad::InterstitialAd>& GetInterstitialAds();

  RowPtr<Ad::Common> GetCommon();
  RowPtr<Ad::PackPush> GetPushPack();
  RowPtr<Ad::PackPush> GetGlobalPushPack() { return GetPushPack(); }
  RowPtr<Ad::RemoveAd> GetRemoveAd();
  RowPtr<Ad::RemoveAd> GetGlobalRemoveAd() { return GetRemoveAd(); }
  RowPtr<Ad::SMPackPush> GetSMPackPush();
  RowPtr<Ad::RVAd> GetRvAd(std::string_view placeId);
  RowPtr<Ad::InterstitialAd> GetInterstitialAd(std::string_view placeId);

  // These read the whole sheet as it is loaded now.
  RowPtr<Ad::SMPackPush> GetSMPackPush(int groupId) const;
  RowPtr<Ad::RVGroup> GetRvGroup(int limitSumGroup) const;
  RowPtr<Ad::Global> GetGlobal() const;
  RowPtr<Ad::RVshopList> GetRvShop();
  RowPtr<Ad::RVshopResource> GetRVshopResource(int id) const;

  // The reward of a video; empty for none. A preview passes false, and the grant true, which moves a rotating reward
  // on. Each local day starts with its first entry.
  std::vector<ResData> GetBonus(std::string_view placeId, bool isUpdateIndex = false);
  std::vector<ResData> GetBonus(int id, bool isUpdateIndex = false);
  std::vector<ResData> GetRewardByIndex(const RowPtr<Ad::Bonus>& bonus, bool isUpdateIndex);
  void UpdateRewardIndex(const std::string& coolTimeKey, int index);

 private:
  Rows<Ad::Common> _parsingCommons;
  Rows<Ad::PackPush> _packPushes;
  Rows<Ad::SMPackPush> _smPackPushes;
  Rows<Ad::RemoveAd> _removeAds;
  Rows<Ad::RVAd> _parsingRvAds;
  Rows<Ad::InterstitialAd> _parsingInterstitialAd;
};

}  // namespace velmora
