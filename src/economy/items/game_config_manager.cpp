/*
 * Looks up number settings by key, through a map built from the sheet's rows on the first call.
 */
#include "economy/items/game_config_manager.h"

#include "engine/core/numbers.h"

namespace velmora {

float GameConfigModel::GetGlobalFloatConfig(std::string_view key) {
  if (!_numbers) {
    const auto& rows = GameConfigManager::Instance().GlobalNumberList();
    _numbers.emplace();
    // Of two rows with one key, the later one counts.
    for (const auto& row : rows) (*_numbers)[row->Key] = row->Value;
  }
  const auto found = _numbers->find(key);
  return found == _numbers->end() ? 0 : found->second;
}

int GameConfigModel::GetGlobalNumberConfig(std::string_view key) { return Numbers::ToInt(GetGlobalFloatConfig(key)); }

}  // namespace velmora
