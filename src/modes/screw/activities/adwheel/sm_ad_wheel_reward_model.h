#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configs/core/table.h"
#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "engine/timing/date_time.h"
#include "framework/core/singleton.h"
#include "proto/velmora_bi.enums.h"
#include "sdk/ad_config/ad_rows.h"

namespace velmora {
class StorageSMADWheelRewardData;
}

namespace velmora::ScrewScripts {

// One prize of the wheel, with its chance against the others.
struct WheelSegment {
  ResData reward;
  int weight = 0;
};

// The screw home's prize wheel: each fully watched video buys one spin, which wins one prize drawn by weight. It is
// no server activity: its prizes, weights and daily spins come from the ad configuration, its thresholds from the
// screw mode's settings, and its day from one saved record.
class SMADWheelRewardModel : public Singleton<SMADWheelRewardModel> {
 public:
  static constexpr auto RV_WHEELREWARD = "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_WHEELREWARD_SCREW";
  static constexpr auto HomeBtnGuid = "ADWheelRewardBtn";
  static constexpr auto kHomeButton = "ScrewExport/ScrewMatch/Activities/SMADWheelReward/Prefabs/UIADWheelReward";
  static constexpr auto kMainWindow = "ScrewExport/ScrewMatch/Activities/SMADWheelReward/Prefabs/UIADWheelRewardMain";
  // The places of the wheel's face: a group's prizes past these are left off.
  static constexpr int kPlaces = 8;

  // At each entry of the screw home.
  void Init();
  void InitTime();
  // The day's reset, on the first check of a later local day than the wheel's. True when it ran.
  bool CheckReset();
  // Until the device's local midnight at which the wheel's day ends, where its spins come back: after a clock set
  // back, the end of the day already reached; 0 or less once the day has ended and the next check has not yet begun
  // the next.
  int64_t SecondsToReset();
  int SpinsLeft();
  void ResetADWheelRewardInfo();
  void ResetWheelGroupId();

  bool IsShowEntrance();
  // The home queue's check; on true it counts the popup.
  bool IsCanShow();
  static Args GetOpenParams() { return {true}; }

  // The group of the next spin, drawn when there is none; 0 when none can be drawn.
  int GetWheelRewardGroupId();
  std::vector<int> GetWheelGroupIds();
  RowPtr<Ad::RVAd> GetRVAd();
  bool IsPrepared();
  int GetAllPlayCount();

  // The prizes of that group in the order of the reward sheet, at most one a place; nothing without the group's row.
  static std::optional<std::vector<WheelSegment>> GetSegments(int groupId);
  // The segment that a draw of `r` from 0 to the weights' sum falls on; 0 when none.
  static int SegmentOf(const std::vector<WheelSegment>& segments, int r);
  // After a watched video: draws the prize, puts it in the wallet and clears the group. Nothing without a segment.
  std::optional<int> Spin(const std::vector<WheelSegment>& segments);

  void BIWheelPopopen();
  void BIWheelMainclick();
  void BIWheelPlayclick();

  static StorageSMADWheelRewardData& storageADWheelRewardData();

 private:
  // The local day of the wheel's record.
  static DateTime Day();
  void SendEvent(GameEventType type);
};

void RegisterSMADWheelReward();

}  // namespace velmora::ScrewScripts
