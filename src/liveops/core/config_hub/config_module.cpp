/*
 * Chooses between the server's JSON and the fallback asset and turns the choice into typed rows.
 * InitConfig is the centre: it parses the text, checks it, settles _isRemote and _metaData, and
 * then has LoadSheet fill each sheet from the table. ReadSheet and SheetRows serve those rows, and
 * for a module that loads on demand they first ask the hub to load it. Sheets have to be added
 * before a load, which fills only those listed by then.
 */
#include "liveops/core/config_hub/config_module.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "liveops/core/config_hub/config_hub_manager.h"

namespace velmora {
namespace {

// Null, and logged, for a text that is not JSON.
Json ParseDocument(const std::string& text) {
  try {
    return Json::Parse(text);
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
    return {};
  }
}

}  // namespace

int ConfigManagerBase::VersionMinAndroid() const {
  // A description that gives only 38 asks for 38 in a release build and for 1 in a debug build,
  // since debugVersionMin keeps its default; 57, 57 asks for 57 in both.
  return DebugUtil::kDebugBuild ? _description.debugVersionMin : _description.releaseVersionMin;
}

void ConfigManagerBase::Add(Sheet sheet) {
  // CheckTable and InitConfig look the sheet up by this key, so "ActivityConfig" without a key of
  // its own is read from "activityconfig".
  if (sheet.key.empty()) sheet.key = Strings::ToLower(sheet.name);
  _sheets.push_back(std::move(sheet));
}

std::vector<std::string> ConfigManagerBase::SubModules() const {
  std::vector<std::string> names;
  for (const Sheet& sheet : _sheets) names.push_back(sheet.name);
  return names;
}

void ConfigManagerBase::Init() {
  ConfigHubManager& hub = ConfigHubManager::Instance();
  if (!hub.IsRegistered(*this)) hub.Register(*this);
  CheckCache();
}

void ConfigManagerBase::Release() {
  ConfigHubManager& hub = ConfigHubManager::Instance();
  if (hub.IsRegistered(*this)) hub.Unregister(*this);
  _prepared.reset();
}

MetaData ConfigManagerBase::GetMetaDataDefault() const {
  return {VersionMinIOS(), VersionMinAndroid(), ConfigHubUtil::DefaultGroupId};
}

std::shared_ptr<const std::string> ConfigManagerBase::LocalText() const {
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(_description.fallback);
  if (!asset || asset->text.empty()) return nullptr;
  // The pointer shares ownership of the asset but points at its text, so the text is not copied
  // and lives as long as a caller holds it.
  return {asset, &asset->text};
}

Json ConfigManagerBase::LoadFromLocal() const { return ParseLocal(LocalText()); }

Json ConfigManagerBase::ParseLocal(const std::shared_ptr<const std::string>& text) const {
  if (text) return ParseDocument(*text);
  ConfigHubUtil::L("Load " + _description.fallback + " error!");
  return {};
}

void ConfigManagerBase::PrepareDocument(std::shared_ptr<const std::string> text) {
  _prepared.reset();
  if (!text || text->empty()) return;
  try {
    // Parsed before the text is moved: in one braced list the move would come first and leave a
    // null pointer to parse.
    Json table = Json::Parse(*text);
    _prepared = PreparedDocument{std::move(text), std::move(table)};
  } catch (const JsonError&) {
  }
}

void ConfigManagerBase::PrepareDocument(std::shared_ptr<const std::string> text, Json table) {
  _prepared = PreparedDocument{std::move(text), std::move(table)};
}

Json ConfigManagerBase::Parse(const std::string& text) {
  if (!_prepared || *_prepared->text != text) return ParseDocument(text);
  Json table = std::move(_prepared->table);
  _prepared.reset();
  return table;
}

bool ConfigManagerBase::CheckTable(const Json& table) const {
  return table.IsObject() &&
         std::ranges::all_of(_sheets, [&](const Sheet& sheet) { return table.Contains(sheet.key); });
}

bool ConfigManagerBase::Serves(const Json& table) const {
  if (!_description.checkDocument) return true;
  try {
    _description.checkDocument(table);
    return true;
  } catch (const TableError& error) {
    DebugUtil::LogError("{0}: the server's sheets cannot serve: {1}", Guid(), error.what());
  } catch (const JsonError& error) {
    DebugUtil::LogError("{0}: the server's sheets cannot be read: {1}", Guid(), error.what());
  }
  return false;
}

void ConfigManagerBase::InitConfig(const std::optional<velmora::MetaData>& metaData, const std::string& jsonData) {
  Json table = jsonData.empty() ? Json() : Parse(jsonData);
  // CheckTable turns away the null table that empty data give and one that lacks a sheet, so the
  // module's own check sees only tables with every sheet. LoadSheet reads both this flag and the
  // group in _metaData, so both are settled before the rows.
  _isRemote = metaData && CheckTable(table) && Serves(table);
  if (_isRemote) {
    _metaData = metaData;
  } else {
    const std::shared_ptr<const std::string> text = LocalText();
    table = text ? Parse(*text) : ParseLocal(text);
    _metaData = GetMetaDataCached().value_or(GetMetaDataDefault());
  }
  _prepared.reset();

  // Without the server's data or a fallback to read, every sheet keeps the rows it has, and a module loaded on demand
  // is not loaded: its next use asks for it again.
  if (!table.IsNull())
    for (Sheet& sheet : _sheets) LoadSheet(sheet, table[sheet.key]);
  if (_description.loadsOnDemand && !table.IsNull()) _isLoaded = true;
  ConfigHubUtil::L("InitConfig:" + GetModuleString());
}

void ConfigManagerBase::LoadSheet(Sheet& sheet, const Json& rows) {
  // The server sends only the rows of the group that it chose.
  bool holdsOtherGroups = !_isRemote;
  try {
    // Rows gather here first, so if the third of ten throws, the sheet keeps its old rows whole. A
    // null value throws nothing and empties the sheet.
    Rows<void> parsed;
    if (!rows.IsNull()) {
      for (const Json& row : rows.Items()) parsed.push_back(sheet.parseRow(row));
    }
    sheet.rows = std::move(parsed);
  } catch (const JsonError& error) {
    DebugUtil::LogError("ex {0}", error);
    // The rows left in place may belong to the group of an earlier load, so they are filtered even
    // when the server's data serve.
    holdsOtherGroups = true;
  }

  if (!holdsOtherGroups || !sheet.groupOf) return;
  // With GroupId 2, rows of UserGroup 1, 2 and 2 shrink to the last two. Only the sheet's pointers
  // go; rows that a caller holds stay alive.
  std::erase_if(sheet.rows, [&](const RowPtr<void>& row) { return sheet.groupOf(row.get()) != _metaData->GroupId; });
}

bool ConfigManagerBase::HasGroup(int groupId) {
  if (_description.knowsEveryGroup) return true;
  if (_rules.empty()) {
    const Json rules = LoadFromLocal()["rules"];
    if (rules.IsArray()) FillFromJson(_rules, rules, kRowOptions);
  }
  return std::ranges::find(_rules, groupId, &ConfigRule::GroupId) != _rules.end();
}

Rows<void> ConfigManagerBase::ReadSheet(std::type_index rowType, CacheOperate cacheOp, int64_t cacheDuration) {
  if (_description.loadsOnDemand) {
    if (!_isLoaded) ConfigHubManager::Instance().LoadConfig(Guid());
    ProcessCache(cacheOp, cacheDuration);
  }

  // The first sheet with the type is the one read, so two sheets of a module must not share a row
  // type.
  const auto sheet = std::ranges::find(_sheets, rowType, &Sheet::rowType);
  if (sheet == _sheets.end()) DebugUtil::LogError("subModule config not found !");
  // Taken first: a load that the operation causes shows only in later calls.
  Rows<void> rows = sheet == _sheets.end() ? Rows<void>() : sheet->rows;
  if (!_description.loadsOnDemand) ProcessCache(cacheOp, cacheDuration);
  return rows;
}

const Rows<void>& ConfigManagerBase::SheetRows(std::type_index rowType) {
  static const Rows<void> kNone;
  if (_description.loadsOnDemand && !_isLoaded) ConfigHubManager::Instance().LoadConfig(Guid());
  // No operation loads anything again: this only drops a pin that is out of date, as every read does.
  ProcessCache(CacheOperate::None, -1);
  const auto sheet = std::ranges::find(_sheets, rowType, &Sheet::rowType);
  // This refers to the module's own list: a later load changes the rows behind it, so callers must
  // not keep it.
  if (sheet != _sheets.end()) return sheet->rows;
  DebugUtil::LogError("subModule config not found !");
  return kNone;
}

}  // namespace velmora
