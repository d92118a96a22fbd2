#pragma once

#include <string>
#include <vector>

#include "app/guide/guide_kinds.h"
#include "app/ports.h"
#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "game/tile/progress/ports.h"
#include "game/tile/screens/base/ports.h"
#include "home/lobby/ports.h"
#include "home/rooms/ports.h"
#include "liveops/collectroom/collect_room_config.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_ports.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/core/activities/activity_resources.h"
#include "storage/records/activities/level_track_records.h"

namespace velmora {

// Why no level of the collection room can be played.
enum class ComingSoonEnum { ArriveMaxLevel = 0, ActivityEnd = 1, FinishRoom = 2 };

// The collection room: a room lent to the player while it runs, with a level track of its own whose wins pay the
// room's tokens, and chests that fall due as the room is furnished.
class ActivityCollectRoomManager : public ActivityEntityBase,
                                   public CollectRoomLevelsPort,
                                   public CollectRoomActivityPort,
                                   public CollectRoomScreensPort,
                                   public CollectRoomStatePort,
                                   public CollectRoomLobbyPort,
                                   public CollectRoomGuidesPort {
 public:
  static constexpr int kDefaultUnlockLevel = 30;
  static constexpr auto HomeBtn = "UI/Activities/CollectionRoom/UICollectionRoomButton";
  static constexpr auto MainUI = "UI/Activities/CollectionRoom/UIPopupCollectionRoomMainUI";
  static constexpr auto HelpUI = "UI/Activities/CollectionRoom/UICollectionRoomHelp";
  static constexpr auto Gift = "UI/Activities/CollectionRoom/UICollectionRoomGift";
  static constexpr auto FailUI = "UI/Activities/CollectionRoom/UICollectionFailed";
  static constexpr auto OpenBox = "UI/Activities/CollectionRoom/UIPopupCollectionBox";
  static constexpr auto OpenBox1 = "UI/Activities/CollectionRoom/UIPopupCollectionBox1";

  static ActivityCollectRoomManager& Instance();

  std::string Guid() const override { return ActivityTypes::CollectRoom; }
  void InitFromServerData(const ActivityServerData& data) override;
  std::string ActiveActivityGuid() override;
  void UpdateSubActivityTime(uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, uint64_t duration,
                             uint64_t totalDuration) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void LevelComplete() override;
  void LevelFail() override;
  void CheckOrDownloadOtherRes() override;

  // The record of the running activity; a new activity id starts afresh.
  StorageCollectRoomActivity& CollectRoomData();
  RowPtr<CollectRoom::ActivityConfig> CurrentActivity() const { return _curActivity; }
  int MaxLevelIdx() const { return _maxLevelIdx; }

  // State.
  int UnlockLevel() override;
  bool IsEnable();
  bool IsCollectRoomOpen() const override;
  bool IsActiveRoom(int roomId) const override;
  bool IsActiveRoom(int roomId) override { return std::as_const(*this).IsActiveRoom(roomId); }
  bool IsActivityActive();
  bool IsOpenGuide();
  bool IsCurRoomFinish() const;
  bool IsReachLevelMax() const override;
  bool IsRoomResReady() const;
  int GetCurRoomId() const;
  std::optional<int> CurRoomId() const override;

  // The level track.
  int GetPassedLevelCount() const;
  int GetCurLevelCountIdx() const override { return GetPassedLevelCount() + 1; }
  int CurrentLevelGroup() const override;
  int GetCurLevelID() override { return GetCurLevelInLevelGroup(CurrentLevelGroup()); }
  // Level 0 for a group that is missing or has no levels.
  int GetCurLevelInLevelGroup(int levelGroupId);
  void PassLevelGroup(int levelGroupId);
  int GetCollectCount() const override;
  int GetWinCoins() const override;
  int GetWinKeys() const override;
  int GetRvToken() const override;
  int GetFailedCount() const override;
  bool IsLastPlayedLevel(int levelId) override;
  std::string GetLevelCountText() const override { return std::to_string(GetCurLevelCountIdx()); }

  // Chests of the room on loan.
  const std::vector<int>& GetCurRoomChestsCfg() const;
  const std::vector<int>& GetCurRoomChestProgressCfg() const;
  bool IsRewarded(int chestId);
  bool IsCanReward();
  bool IsCanReward(int chestId) { return IsCanRewardById(chestId); }
  bool IsCanRewardById(int chestId);
  bool IsAllRewarded();
  bool IsCanRewardChest() { return !IsAllRewarded() && IsCanReward(); }
  int GetCurChestId();
  bool IsBigBox(int chestId) const;
  // Empty for a chest without a row.
  ResList GetRewardData(int chestId) const;
  // Pays the chest that is due through the reward-box window, which credits the wallet as it opens.
  void TryOpenChests(Action<> finishCall);
  // The room's furnished share, in whole per cent.
  int Percent() const;

  // Windows and popups.
  // True when it opened the main window.
  bool OpenMainUI(bool isPop);
  void OpenHelpUI();
  void OpenFirstHelpUI(Action<> callBack);
  // The daily popup on the way home; true only when a window opened.
  bool CanShowUI();
  bool CanGameStartShowUI();
  // The chest popup on the way home; true only when a window opened.
  bool CanShowFinishOrReward();
  bool IsCanPlay(bool isInDecoration);
  bool IsCanPlay() override { return IsCanPlay(false); }
  void ShowArrivedAtMaxLevel() override;
  bool ShowGameFailedUI(QuitEnum quitEnum) override;
  SpritePtr GetActivityCollectIcon(ResourceSubType subType);
  SpritePtr GetMapBg() override;
  SpritePtr GetCurRoomHelpImg();

  // Guides.
  bool CheckOrExecuteOpenRoomGuide() override;
  void CheckOrExecuteOpenDecoListGuide() override;
  void CheckOrExecuteOpenRoomMainListGuide() override;
  bool CheckOrExecuteDecoGuide();
  void CheckOrExecuteBuyNodeGuide() override;
  void FinishGuide(int guideId) override;

  // Analytics of the windows: the entry first shown, and the main window opened.
  void SendShowEntry() { SendOps(1, "icon"); }
  void SendPlay() { SendOps(2, std::to_string(GetCurLevelCountIdx())); }
  void RefreshTimeGroup(Node& timeGroup, int roomId) override;

  // For testers.
  void DebugClearData();
  void DebugJumpLevel(int jindex);
  void DebugClear();
  void ClearGuideData();

  static inline const std::vector<std::string> clearList = {"GUIDE_41", "GUIDE_42", "GUIDE_43",
                                                            "GUIDE_44", "GUIDE_45", "GUIDE_46"};

 private:
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  void InitRoomData();
  Rows<CollectRoom::Common> GetCommons();
  RowPtr<CollectRoom::Common> GetCommon();
  RowPtr<CollectRoom::CollectRoomLevelCount> GetActivityLevelCountData(int index) const;
  bool IsCollectLevel() const;
  bool StartGuide(GuideTrigger guide);
  void SendOps(int action, std::string parameter);
  // The due position of the room's chests that comes first, or none.
  std::optional<size_t> FirstDue(bool unclaimedOnly);

  OrderedMap<int, RowPtr<CollectRoom::ActivityConfig>> _activityCfgDict;
  OrderedMap<int, RowPtr<CollectRoom::CollectRoomLevelCount>> _levelCountDict;
  OrderedMap<int, ResList> _chestDict;
  Rows<CollectRoom::Common> _commons;
  int _maxLevelIdx = 0;
  RowPtr<CollectRoom::ActivityConfig> _curActivity;
  OrderedMap<int, std::vector<int>> _roomChestDict;
  OrderedMap<int, std::vector<int>> _roomProgressDict;
  ActivityRoomDownloader roomDownloader;
  // The server's sub-module of the activity's entry, kept as it came.
  ActivityPublicConfigs publicConfig;
};

}  // namespace velmora
