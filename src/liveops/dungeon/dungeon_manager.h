#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/level_enums.h"
#include "app/ports.h"
#include "configs/rows/level_rows.h"
#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "game/tile/progress/ports.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/dungeon/dungeon_rows.h"
#include "proto/velmora_bi.enums.h"
#include "storage/core/storage_containers.h"
#include "storage/records/activities/level_track_records.h"

namespace velmora {

class ConfigManagerBase;
class UIManager;

struct FlowerDungeonConfigManager : DungeonRows::DungeonModule<FlowerDungeonConfigManager> {
  FlowerDungeonConfigManager()
      : DungeonModule({"config_activity_flower_dungeon", "Configs/UserGroup/activity_flower_dungeon", 42}, false) {}
};
struct ParisDungeonConfigManager : DungeonRows::DungeonModule<ParisDungeonConfigManager> {
  ParisDungeonConfigManager()
      : DungeonModule({"config_activity_paris_dungeon", "Configs/UserGroup/activity_paris_dungeon", 48}, true) {}
};

// What tells one dungeon from the other.
struct DungeonTraits {
  using Records = StorageDictionary<std::string, StorageFlowerDungeonActivity>;

  Dungeon dungeon{};
  std::string_view activityType;
  LevelEnum levelKind{};
  ConfigManagerBase& (*module)();
  // The records of every run, by activity id.
  Records& (*records)();
  GameEventType iconEvent{}, levelEvent{}, rewardsEvent{}, iconPopEvent{};
  ItemChangeReason reason{};
  // Window and view layouts are this + their name.
  std::string_view layoutFolder;
  std::string_view backgroundAtlas, backgroundSprite;
  std::string_view joinText, previewText;
  // "UIFlowerDungeon" or "UIParisDungeon": the start of the windows' names.
  std::string_view windowPrefix;
};

// One point of a map.
struct LevelPointData {
  enum Type { kOther = 0, kLevel = 1, kBox = 2, kLastBox = 3 };

  int id = 0;
  // From 1.
  int num = 0;
  int type = kOther;
  int levelNum = 0;
  int levelID = 0;
  int settlementRewards = 0;
  int boxRewardId = 0;
  int boxResId = 0;
  ResList boxResDatas;
};

// Consecutive points that the map shows together.
struct LevelPointItemData {
  std::vector<LevelPointData> LevelPointDatas;
  // The map's last point, on the row that ends the map.
  std::optional<LevelPointData> lastLevelPointData;
};

// A dungeon: a map of numbered points, levels that start with tray seats locked and win them back target by target,
// and boxes paid as the player walks past them. The flower and Paris dungeons are this one class, each with its
// traits.
class ActivityDungeonManager : public ActivityEntityBase,
                               public DungeonLevelsPort,
                               public DungeonBoardPort,
                               public DungeonScreensPort,
                               public DungeonScenePort {
 public:
  // The states of a point.
  enum PointState { kLocked = 0, kReached = 1, kFinished = 2 };

  static ActivityDungeonManager& Flower();
  static ActivityDungeonManager& Paris();
  static ActivityDungeonManager& Of(Dungeon dungeon) { return dungeon == Dungeon::Flower ? Flower() : Paris(); }

  explicit ActivityDungeonManager(const DungeonTraits& traits) : _traits(traits) {}

  const DungeonTraits& Traits() const { return _traits; }
  std::string Guid() const override { return std::string(_traits.activityType); }
  std::string Layout(std::string_view name) const;
  // A flower dungeon's name of a node or view, as this dungeon calls it.
  std::string Named(std::string_view flowerName) const;
  std::string HomeButton() const;

  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;

  StorageFlowerDungeonActivity& StorageDungeon();

  bool IsOpen();
  bool IsPreviewOpen();
  bool IsShowEntrance();
  std::string GetOpenLevel();
  RowPtr<DungeonRows::ActivityConfig> GetActivityConfig(int activityId) const;
  RowPtr<DungeonRows::ActivityConfig> CurrentActivity() const { return _curActivity; }
  Rows<DungeonRows::Mapping> GetCommons();
  RowPtr<DungeonRows::Mapping> GetCommon() { return FirstRow(GetCommons()); }

  std::vector<LevelPointData> GetLevelPointDatas() const;
  // Paired as far as the shorter of its two lists goes; empty without a row.
  ResList GetResDataByIndex(int boxRewardId) const;
  int GetAllNum() const { return static_cast<int>(_levelGroups.size()); }
  int GetCurNum();
  int GetLastNum();
  int GetCurState(int num);
  int GetLastState(int num);
  void AddCurNum(int num);
  void AddReceivedNums(int num);
  void RefreshLastLayerNum();
  bool IsCompleteNums(int num);
  bool IsHaveReward();
  void ReceiveReward(const ResList& resDatas);
  void SetCurLevelInfo(const LevelPointData& point);
  int GetCurID();
  // The once-a-day popup on the way home. True only when a window opened.
  bool CanShowUI();
  // On coming home from one of its levels, opens the map. True when it did.
  bool CanShowUIFormLevel(Action<> onCloseMapUI) override;
  // A level is about to start: the map and the tip make way.
  void CloseMapAndTip() override;
  // In place of the victory window after one of its levels.
  void ShowCongratulations() override;

  void BITileDungeonIcon();
  void BITileDungeonLevel(int levelID);
  void BITileDungeonRewards(int levelID);
  void BITileDungeonIconPop(int type);

  // For testers.
  void ClearCache();
  void SetCurNum(int num);
  void SetLastNum(int num);

  // The level side.
  void InitLevelConfig();
  int CurLevelID() const override { return curLevelID; }
  int CurLevelNum() const override { return curLevelNum; }
  RowPtr<TableLevelConfig> GetLevelConfigByLevelID(int levelId) const override;
  RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout) const override;
  int GetSettlementRewards() const override;
  void LevelComplete() override;
  std::vector<int> GetTileCons() const override;
  void SetTargetTileTypeNumInfo(const OrderedMap<int, int>& targets, const OrderedMap<int, int>& totals) override;
  std::string GetTargetDebugInfoStr() const override;
  int GetCurLockCount() override;
  bool CheckThisM3ItemIsUnlock(int type, const M3ItemList& tiles) override;
  SpritePtr GetMapBg() override;
  OrderedMap<int, int> GetTargetTileTypeNumUIDic() const override { return _targetUI; }
  DungeonTargetResult UpdateTargetTileTypeNumDic(int tileType,
                                                 const std::vector<std::shared_ptr<M3Item>>& tiles) override;
  void SyncTargetTileTypeNumUIDic(int tileType, DungeonTargetResult result) override;
  void SyncTargetTileTypeNumLockDic(int tileType) override;
  void SetBackHomeFromGame() override { IsBackHoneFormGame = true; }
  Ref<DungeonTargetPanel> CheckShowDungeonPoint(Node* parent) override;
  std::string FlyingIconPath() const override { return Layout("e_FlowerDungeonM3AniItem"); }
  // The guide shows once for each run.
  void CheckLevelGuide(const Ref<Node>& panel) override;

  const ActivityPublicConfigs& PublicConfig() const { return _publicConfig; }
  // Registers its windows, again if the window manager has been made anew since.
  UIManager& Windows() const;

  int curNum = 0, curLevelNum = 0, curLevelID = 0, settlementRewards = 0;
  bool isCompleteThisNum = false;
  bool IsBackHoneFormGame = false;

 private:
  void ReadConfigs();
  void BuildModel();
  bool IsPlayingMine() const;
  bool CheckRewardTime();
  int StateOf(int num, int upTo);
  void SendEvent(GameEventType type, std::string data2, std::string data3 = {});

  const DungeonTraits& _traits;
  ActivityPublicConfigs _publicConfig;
  OrderedMap<int, RowPtr<DungeonRows::ActivityConfig>> _activityCfgDict;
  KeptRows<void, DungeonRows::Mapping> _commons;
  RowPtr<DungeonRows::ActivityConfig> _curActivity;
  Rows<DungeonRows::LevelGroup> _levelGroups;
  Rows<DungeonRows::RewardsDungeon> _rewardsDungeons;

  Rows<TableLevelConfig> _levelConfigs;
  OrderedMap<int, RowPtr<TableLevelConfig>> _levelDict;
  OrderedMap<int, RowPtr<TableDynamicDifficulty>> _difficultyDict;
  Rows<TableDungeonTileConf> _tileTypeConfigs;
  std::vector<int> _countedTileIds;
  OrderedMap<int, int> _targetTotals, _targetLogic, _targetUI, _targetLock;
};

}  // namespace velmora
