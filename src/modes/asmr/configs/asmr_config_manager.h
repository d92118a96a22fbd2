#pragma once

#include <optional>
#include <string_view>

#include "configs/core/table.h"
#include "framework/core/singleton.h"
#include "modes/asmr/configs/asmr_rows.h"
#include "modes/asmr/configs/level_script.h"

namespace velmora::ASMR {

// Loads each of the care levels' sheets on first use and keeps it. A sheet whose file is missing is tried again at the
// next use. Rows that break the rules of TableRules are dropped as they load, each with a logged error, so a broken
// row never runs.
class ASMRConfigManager : public Singleton<ASMRConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/Asmr/asmr_";

  // Nothing when the sheet's file is missing or empty.
  const std::optional<Rows<Level>>& LevelList() { return Sheet(_levels, "level"); }
  const std::optional<Rows<Step>>& StepList() { return Sheet(_steps, "step"); }
  const std::optional<Rows<CustomerTimeLine>>& CustomerTimeLineList();
  const std::optional<Rows<ASMRAction>>& ASMRActionList() { return Sheet(_actions, "asmraction"); }
  const std::optional<Rows<AsmrGroup>>& AsmrGroupList() { return Sheet(_groups, "asmrgroup"); }
  const std::optional<Rows<StepNew>>& StepNewList() { return Sheet(_stepsNew, "stepnew"); }

  // The first row with that id, or null.
  RowPtr<ASMRAction> FindAction(int id);
  RowPtr<CustomerTimeLine> FindTimeLine(int id);

  // Forgets every sheet, for a test that changes the files.
  void Unload();
  // Takes these rows in place of the packed sheets, for a test; they are refused as the packed ones would be.
  void Use(LevelScript::Sheets sheets);

 private:
  template <class T>
  const std::optional<Rows<T>>& Sheet(std::optional<Rows<T>>& rows, std::string_view sheet);
  void RefuseFaultyTimeLines();

  std::optional<Rows<Level>> _levels;
  std::optional<Rows<Step>> _steps;
  std::optional<Rows<CustomerTimeLine>> _timeLines;
  std::optional<Rows<ASMRAction>> _actions;
  std::optional<Rows<AsmrGroup>> _groups;
  std::optional<Rows<StepNew>> _stepsNew;
};

}  // namespace velmora::ASMR
