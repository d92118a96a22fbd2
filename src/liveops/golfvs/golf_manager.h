#pragma once

#include "framework/core/singleton.h"
#include "liveops/golfvs/duel_activity.h"
#include "liveops/golfvs/golf_windows.h"

namespace velmora {

class StorageGolfVSActivity;

// The tile mode's golf duel: a normal level that pays no coins or keys counts, and each start gives an hour of
// unlimited lives.
class ActivityGolfVSManager : public DuelActivity<StorageGolfVSActivity>, public Singleton<ActivityGolfVSManager> {
 public:
  static const DuelActivityTraits<StorageGolfVSActivity> kTraits;
  static const DuelLook kLook;

  static constexpr char kType[] = "OPS_EVENT_TYPE_ACTIVITY_GOLF_VS";
  static constexpr char kFolder[] = "UI/Activities/GolfVS/Prefabs/";
  static constexpr char UIMain[] = "UI/Activities/GolfVS/Prefabs/GolfVSMain";
  static constexpr char UITips[] = "UI/Activities/GolfVS/Prefabs/GolfVSTips";
  static constexpr char UIWin[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSWin";
  static constexpr char UIMatching[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSMatching";
  static constexpr char UICollect[] = "UI/Activities/GolfVS/Prefabs/GolfVSCollect";
  static constexpr char UIHelp[] = "UI/Activities/GolfVS/Prefabs/UIGolfVSHelp";
  static constexpr char UIInlet[] = "UI/Activities/GolfVS/Prefabs/GolfVSInlet";
  static constexpr char UIFormItem[] = "UI/Activities/GolfVS/Prefabs/e_FormItem";
  static constexpr char UICollectItem[] = "UI/Activities/GolfVS/Prefabs/GolfVSCollectItem";
  static constexpr char PortraitAtlas[] = "CellStyle1Atlas";
  // Seconds of unlimited energy that a duel's start gives.
  static constexpr int kStartEnergySeconds = 3600;

  ActivityGolfVSManager() : DuelActivity(kTraits) {}
};

}  // namespace velmora
