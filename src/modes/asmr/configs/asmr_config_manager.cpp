/*
 * Loads configuration sheets on demand, filters out faulty rows and caches the result in one
 * optional per sheet. Sheet does the loading and checks levels and actions by themselves.
 * Timelines are checked in a separate step, because their rules look up actions through
 * FindAction, which may load the action sheet in turn.
 */
#include "modes/asmr/configs/asmr_config_manager.h"

#include "assets/resources_manager.h"
#include "configs/table_manager.h"
#include "engine/assets/text_asset.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "modes/asmr/configs/table_rules.h"

namespace velmora::ASMR {
namespace {

void LogFaults(std::string_view sheet, int id, const TableRules::Faults& faults) {
  for (const std::string& fault : faults) DebugUtil::LogError("ASMR {0} row {1} is refused: {2}", sheet, id, fault);
}

// Logs every fault of a row before removing it, so a row with two faults gives two log lines.
template <class T>
void DropFaulty(Rows<T>& rows, std::string_view sheet, const auto& faultsOf) {
  std::erase_if(rows, [&](const RowPtr<T>& row) {
    const TableRules::Faults faults = faultsOf(*row);
    LogFaults(sheet, row->Id, faults);
    return !faults.empty();
  });
}

}  // namespace

// Rows are built in a local and moved into the cache at the end, so a failed load leaves the cache
// unset. If filtering removes every row, the cache holds an empty list, which counts as loaded.
// kFolder ends in a file name prefix: "level" gives "Configs/Asmr/asmr_level".
template <class T>
const std::optional<Rows<T>>& ASMRConfigManager::Sheet(std::optional<Rows<T>>& rows, std::string_view sheet) {
  if (rows) return rows;
  const std::string path = std::string(kFolder) + std::string(sheet);
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path, false, true);
  if (!asset || asset->text.empty()) {
    DebugUtil::LogError("Load {0} error!", path);
    return rows;
  }
  std::optional<Rows<T>> loaded = TableManager::DeSerialize<T>(asset->text);
  if (!loaded) {
    DebugUtil::LogError("Load {0} error!", path);
    return rows;
  }
  if constexpr (std::is_same_v<T, Level>) DropFaulty(*loaded, sheet, TableRules::OfLevel);
  if constexpr (std::is_same_v<T, ASMRAction>) DropFaulty(*loaded, sheet, TableRules::OfAction);
  rows = std::move(loaded);
  return rows;
}

const std::optional<Rows<CustomerTimeLine>>& ASMRConfigManager::CustomerTimeLineList() {
  // Returning early keeps the check below to the first successful load.
  if (_timeLines) return _timeLines;
  Sheet(_timeLines, "customertimeline");
  RefuseFaultyTimeLines();
  return _timeLines;
}

void ASMRConfigManager::RefuseFaultyTimeLines() {
  if (!_timeLines) return;
  // The raw pointer stays valid during the check because _actions keeps the row alive. Actions
  // that were dropped are not found.
  const auto findAction = [this](int id) { return FindAction(id).get(); };
  DropFaulty(*_timeLines, "customertimeline",
             [&](const CustomerTimeLine& row) { return TableRules::OfTimeLine(row, findAction); });
}

void ASMRConfigManager::Use(LevelScript::Sheets sheets) {
  const auto rows = []<class T>(std::vector<T>& from) {
    Rows<T> made;
    for (T& row : from) made.push_back(std::make_shared<const T>(std::move(row)));
    return made;
  };
  // Everything is cleared first, and actions are set before timelines are checked; otherwise
  // FindAction would load the packed action sheet.
  Unload();
  _levels = rows(sheets.levels);
  DropFaulty(*_levels, "level", TableRules::OfLevel);
  _steps = rows(sheets.steps);
  _actions = rows(sheets.actions);
  DropFaulty(*_actions, "asmraction", TableRules::OfAction);
  _timeLines = rows(sheets.timeLines);
  RefuseFaultyTimeLines();
  // Empty lists rather than unset ones, so that Sheet treats them as loaded and doesn't read the
  // packed files.
  _groups = Rows<AsmrGroup>();
  _stepsNew = Rows<StepNew>();
}

RowPtr<ASMRAction> ASMRConfigManager::FindAction(int id) {
  const auto& rows = ASMRActionList();
  return rows ? FindRow(*rows, &ASMRAction::Id, id) : nullptr;
}

RowPtr<CustomerTimeLine> ASMRConfigManager::FindTimeLine(int id) {
  const auto& rows = CustomerTimeLineList();
  return rows ? FindRow(*rows, &CustomerTimeLine::Id, id) : nullptr;
}

// References returned earlier by the list methods point at these optionals and read as unset
// afterwards, while a RowPtr someone holds keeps its row.
void ASMRConfigManager::Unload() {
  _levels.reset();
  _steps.reset();
  _timeLines.reset();
  _actions.reset();
  _groups.reset();
  _stepsNew.reset();
}

}  // namespace velmora::ASMR

namespace velmora::ASMR {

// The header's inline accessors call Sheet, whose body is in this source file, so their row types
// must be instantiated here for other sources to link. CustomerTimeLine is instantiated by its use
// above.
template const std::optional<Rows<Level>>& ASMRConfigManager::Sheet(std::optional<Rows<Level>>&, std::string_view);
template const std::optional<Rows<Step>>& ASMRConfigManager::Sheet(std::optional<Rows<Step>>&, std::string_view);
template const std::optional<Rows<ASMRAction>>& ASMRConfigManager::Sheet(std::optional<Rows<ASMRAction>>&,
                                                                         std::string_view);
template const std::optional<Rows<AsmrGroup>>& ASMRConfigManager::Sheet(std::optional<Rows<AsmrGroup>>&,
                                                                        std::string_view);
template const std::optional<Rows<StepNew>>& ASMRConfigManager::Sheet(std::optional<Rows<StepNew>>&, std::string_view);

}  // namespace velmora::ASMR
