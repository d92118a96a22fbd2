/*
 * Merges the .asmr scripts into one set of level sheets and packs them as JSON text assets. All
 * scripts go through a single job, because they fill the same sheets and are checked together, so
 * a change to one of them makes a new key for the whole set.
 */
#include "engine/data/fields.h"
#include "engine/data/format.h"
#include "modes/asmr/configs/level_script.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// Raise when the sheets made of the same scripts change.
constexpr int kVersion = 1;

template <class Row>
Asset Sheet(std::string_view name, const std::vector<Row>& rows, const SourceFile* origin) {
  Json table = Json::EmptyArray();
  for (const Row& row : rows) table.Append(ToJson(row));
  return {
      .path = "Configs/Asmr/asmr_" + std::string(name), .extension = "text", .bytes = table.Dump(), .origin = origin};
}

AssetList MakeSheets(const std::vector<const SourceFile*>& files) {
  ASMR::LevelScript::Sheets sheets;
  for (const SourceFile* file : files) {
    try {
      ASMR::LevelScript::Read(file->text, sheets);
    } catch (const ASMR::LevelScript::ScriptError& error) {
      throw ContentError({file, error.line}, error.what());
    }
  }
  const std::vector<std::string> faults = ASMR::LevelScript::Check(sheets);
  if (!faults.empty()) throw ContentError({files.front(), 1}, faults.front());
  const SourceFile* origin = files.front();
  return {Sheet("level", sheets.levels, origin),
          Sheet("step", sheets.steps, origin),
          Sheet("customertimeline", sheets.timeLines, origin),
          Sheet("asmraction", sheets.actions, origin),
          Sheet("asmrgroup", std::vector<ASMR::AsmrGroup>(), origin),
          Sheet("stepnew", std::vector<ASMR::StepNew>(), origin)};
}

}  // namespace

void PackAsmrLevels(Packer& packer) {
  const std::vector<const SourceFile*> files = packer.Take(".asmr");
  if (files.empty()) return;
  std::string key = fmt::format("asmr levels {}", kVersion);
  // The digests are joined in the order of the files, so another order gives another key.
  for (const SourceFile* file : files) key += Digest(file->text);
  for (AssetList& assets : packer.Run({{files.front(), key, [&](Facts&) { return MakeSheets(files); }}})) {
    for (Asset& asset : assets) packer.Add(std::move(asset));
  }
}

}  // namespace velmora::pack
