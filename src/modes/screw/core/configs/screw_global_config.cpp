/*
 * Builds the mode's tables and answers lookups from them. InitTableConfigs fills a copy of the
 * current set, one table after another, and moves it into _tables as the last step, so an
 * exception halfway through leaves the set in use whole. The getters read that set alone and never
 * load by themselves.
 */
#include "modes/screw/core/configs/screw_global_config.h"

#include "configs/global_config_manager.h"
#include "configs/table_manager.h"
#include "engine/core/numbers.h"

namespace velmora::ScrewScripts {
namespace {

// An empty optional means that the asset was not found, nothing else: a parsing failure leaves by
// exception, past every Refill.
template <class T>
std::optional<Rows<T>> Load() {
  const auto asset = TableManager::Instance().GetTextAsset(typeid(T), kGlobalFolder);
  if (!asset) return std::nullopt;
  return TableManager::DeSerialize<T>(asset->text);
}

// The row type is read off what All() holds, so a KeyedTable<TableShop> loads TableShop rows
// without naming them at the call.
template <class Table, class T = typename std::remove_cvref_t<decltype(*std::declval<Table>().All().front())>>
void Refill(Table& table) {
  if (auto rows = Load<T>()) table = Table(std::move(*rows));
}

template <class T>
void Refill(Rows<T>& table) {
  if (auto rows = Load<T>()) table = std::move(*rows);
}

}  // namespace

void GlobalConfigManager::InitTableConfigs() {
  Tables loaded = _tables;
  if (auto numbers = Load<TableGlobalConfigNumber>()) loaded.numbers = SettingsTable::Unique(*numbers);
  Refill(loaded.shops);
  Refill(loaded.guides);
  Refill(loaded.notifications);
  Refill(loaded.sounds);
  Refill(loaded.bundles);
  Refill(loaded.rewards);
  Refill(loaded.boosts);
  Refill(loaded.iapLevels);
  Refill(loaded.packs);
  _tables = std::move(loaded);
}

int GlobalConfigManager::GetNumValue(std::string_view key) const {
  return Numbers::TryParseInt(GetGlobalConfigNumberValue(key)).value_or(0);
}

std::string GlobalConfigManager::GetSoundName(int id) const {
  const auto sound = _tables.sounds.Find(id);
  return sound ? FullSoundName(*sound) : std::string();
}

std::string GlobalConfigManager::GetSoundPath(int id) const {
  const auto sound = _tables.sounds.Find(id);
  return sound ? sound->sound_path : std::string();
}

}  // namespace velmora::ScrewScripts
