/*
 * Works out which faces and themes are collected by comparing the count of passed levels with the
 * chest that holds each. Faces unlocked as rewards are kept in storage besides. The face lists are
 * rebuilt in one go by UpdateUnlockTiles, so they can lag behind the level count until it runs.
 */
#include "game/tile/progress/collection_model.h"

#include "configs/m3_config_manager.h"
#include "game/tile/progress/level_group_system.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

bool IsReached(const std::unordered_map<int, int>& unlockLevels, int id) {
  const auto found = unlockLevels.find(id);
  return found != unlockLevels.end() && LevelGroupSystem::Instance().GetPassedLevelCount() >= found->second;
}

}  // namespace

StorageM3Game& CollectionModel::Storage() { return *StorageManager::GetStorage<StorageM3Game>(); }

void CollectionModel::InitImmediately() {
  for (const auto& chest : M3ConfigManager::Instance().GetStageChest()) {
    // A tile or theme listed in several chests takes the level of the last one.
    for (const int tile : chest->tileList) _tileUnlockDict[tile] = chest->unlockLevel;
    for (const int theme : chest->themeList) _themeUnlockDict[theme] = chest->unlockLevel;
    _milestones.insert(chest->unlockLevel);
  }
  UpdateUnlockTiles();
}

bool CollectionModel::IsTileCollected(int tileId) const {
  return Storage().UnlockTilesData().ValueOr(tileId) || IsReached(_tileUnlockDict, tileId);
}

bool CollectionModel::IsThemeCollected(int themeId) const { return IsReached(_themeUnlockDict, themeId); }

void CollectionModel::UnlockTile(int tileId) {
  // The map holds the whole table, collected or not, so this tests that the face exists.
  if (!_groupOfTile.contains(tileId)) return;
  Storage().UnlockTilesData().Set(tileId, true);
  UpdateUnlockTiles();
}

void CollectionModel::CheckUnlockTileOrTheme() {
  // The count must match exactly: a chest at level 20 updates the lists at 20, not at 21.
  if (_milestones.contains(LevelGroupSystem::Instance().GetPassedLevelCount())) UpdateUnlockTiles();
}

void CollectionModel::UpdateUnlockTiles() {
  _groupOfTile.clear();
  _unlockTiles.clear();
  _unlockTileDataDict.clear();
  for (const auto& tile : M3ConfigManager::Instance().TileConfigs()) {
    _groupOfTile[tile->id] = tile->grorpId;
    if (!IsTileCollected(tile->id)) continue;
    _unlockTiles.push_back(tile->id);
    _unlockTileDataDict[tile->grorpId].push_back(tile->id);
  }
}

}  // namespace velmora
