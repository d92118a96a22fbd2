/*
 * Ties each of the mode's row types to the folder its table is read from, and reads number
 * settings on top of that. The constructor fills the map that GetTextAsset looks in.
 */
#include "modes/screw/core/configs/config_mgr.h"

#include "engine/core/ref.h"
#include "framework/core/debug_util.h"

namespace velmora::ScrewScripts {

ConfigMgr::ConfigMgr() {
  // Adds one entry per listed type. Emplace keeps an existing entry, so a type listed twice would
  // stay with its first folder.
  const auto global = [this]<class... T>() { (_tableType2tableJsonPath.emplace(typeid(T), kGlobalFolder), ...); };
  const auto level = [this]<class... T>() { (_tableType2tableJsonPath.emplace(typeid(T), kLevelFolder), ...); };
  global.operator()<TableBoost, TableBundle, TableGlobalConfigNumber, TableGuide, TableIAPLevel, TablePack,
                    TablePushNotification, TableResourceConfig, TableRewards, TableShop, TableSound, TableUIOrder>();
  level.operator()<TableLevelConfig, TableLevelGlobalConfig, TableAdditionPlayConfig, TableItemConfig,
                   TablePanelColorCfg, TableLoop>();
}

std::shared_ptr<TextAsset> ConfigMgr::GetTextAsset(const std::type_info& rowType) const {
  const auto folder = _tableType2tableJsonPath.find(rowType);
  // A new row type must be listed in the constructor, or its reads end here with null.
  if (folder == _tableType2tableJsonPath.end()) {
    DebugUtil::LogError("先添加sheet页对应的json文件路径，TableType：{0}", NameOfType(rowType));
    return nullptr;
  }
  return TableManager::Instance().GetTextAsset(rowType, folder->second);
}

std::optional<int> ConfigMgr::GetConstConfig(int id, bool showError) {
  const auto row = GetConfig<TableGlobalConfigNumber>(id, showError);
  // The value is stored as text, so "12" gives 12.
  return row ? Numbers::TryParseInt(row->value) : std::nullopt;
}

void ConfigMgr::LogMissingRow(const std::type_info& rowType, int id) {
  DebugUtil::LogError("读表失败：{0} id：{1}", NameOfType(rowType), id);
}

}  // namespace velmora::ScrewScripts
