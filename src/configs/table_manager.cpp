/*
 * Finds the text of a config table and splits it into rows for the templates in the header to
 * build from. Both GetTextAsset forms go through Load, which chooses between loose files and
 * assets, and ReadRows then parses the text. JSON errors leave here as a TableError that names the
 * table.
 */
#include "configs/table_manager.h"

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path TestConfigFolder() { return Files::DataFolder() / "TestConfig"; }

std::shared_ptr<TextAsset> Load(const std::type_info& rowType, std::string_view location, const fs::path& loose) {
  const std::string name = TableFileName(rowType);
  // An asset that is not found comes back as null, which GetTable turns into an empty table, but
  // once the loose folder is in use a missing file throws.
  if (!DebugUtil::kDebugBuild || !fs::is_directory(loose)) return LoadConfigText(fmt::format("{}/{}", location, name));
  auto text = Files::TryRead(loose / (name + ".json"));
  if (!text) throw TableError(fmt::format("table {}: it is not in {}", name, loose.string()));
  return std::make_shared<TextAsset>(name, std::move(*text));
}

}  // namespace

std::shared_ptr<TextAsset> LoadConfigText(std::string_view path) { return Assets::TryFind<TextAsset>(path); }

bool TableManager::CheckDebugConfigDirExists() const { return fs::is_directory(TestConfigFolder()); }

std::shared_ptr<TextAsset> TableManager::GetTextAsset(const std::type_info& rowType) const {
  return Load(rowType, _tableLocation, TestConfigFolder());
}

std::shared_ptr<TextAsset> TableManager::GetTextAsset(const std::type_info& rowType,
                                                      std::string_view tableLocation) const {
  return Load(rowType, tableLocation, tableLocation);
}

bool TableManager::ReadRows(const std::type_info& rowType, std::string_view json,
                            const std::function<void(const Json&)>& read) {
  try {
    const Json table = Json::Parse(json);
    if (table.IsObject() && !table.Contains("v")) return false;
    // The callback runs inside the try, so a JsonError raised while a row is being filled is also
    // reported with the table's name.
    ReadJsonItems(table.IsObject() ? table["v"] : table, read);
    return true;
  } catch (const JsonError& error) {
    throw TableError(fmt::format("table {}: {}", TableFileName(rowType), error.what()));
  }
}

void TableManager::ThrowRowless(const std::type_info& rowType) {
  throw TableError(fmt::format("table {}: the object has no rows \"v\"", TableFileName(rowType)));
}

Json TableManager::ListScalars(Json row, const Json& target) {
  constexpr double kHundredths = 100;
  for (auto& [name, value] : row.Members()) {
    if (!value.IsNumber() || !target[name].IsArray()) continue;
    // For a list column, 1.25 becomes [125] and the integer 3 becomes [3].
    value = Json::EmptyArray().Append(value.IsInteger() ? value : Numbers::RoundToInt(value.AsDouble() * kHundredths));
  }
  return row;
}

}  // namespace velmora
