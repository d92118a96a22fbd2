#include "configs/config_const.h"
#include "engine/core/format.h"
#include "levels/level_list.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// Covers tools/levels as well.
constexpr int kVersion = 2;

using SourceFiles = std::vector<const SourceFile*>;

// Without the columns that would read the same if they were absent.
template <class Row>
Asset TableAsset(const std::vector<Row>& rows) {
  Json table = Json::EmptyArray();
  for (const Row& row : rows) {
    const Json whole = ToJson(row);
    Json filled = Json::EmptyObject();
    for (const auto& [column, value] : whole.Members()) {
      if (const std::string text = value.Dump(); text != "0" && text != "\"\"" && text != "[]")
        filled.Set(column, value);
    }
    table.Append(filled);
  }
  return {fmt::format("Configs/Level/{}", TableFileName(typeid(Row))), "text", table.Dump()};
}

void ReadEach(const SourceFiles& files, const std::function<void(std::string_view)>& read) {
  for (const SourceFile* file : files) {
    try {
      read(file->text);
    } catch (const levels::SourceError& error) {
      throw ContentError({file, error.line}, error.what());
    }
  }
}

AssetList MakeLevels(const SourceFiles& drawings, const SourceFiles& lists) {
  levels::Shapes shapes;
  levels::LevelTables tables;
  ReadEach(drawings, [&](std::string_view text) { levels::ReadShapes(text, shapes); });
  ReadEach(lists, [&](std::string_view text) { levels::ReadLevels(text, shapes, tables); });

  AssetList assets{TableAsset(tables.levels), TableAsset(tables.difficulties)};
  for (const auto& [id, layout] : tables.layouts) {
    assets.push_back({Format(ConfigConst::C_Match3LayoutTablePath, id), "text", ToJsonText(layout)});
  }
  return assets;
}

}  // namespace

void PackLevels(Packer& packer) {
  const SourceFiles drawings = packer.Take(".shapes");
  const SourceFiles lists = packer.Take(".levels");
  if (lists.empty()) return;

  std::string key = fmt::format("levels {}", kVersion);
  for (const SourceFiles* files : {&drawings, &lists}) {
    for (const SourceFile* file : *files) key += Digest(file->text);
  }
  for (AssetList& assets : packer.Run({{lists.front(), key, [&](Facts&) { return MakeLevels(drawings, lists); }}})) {
    for (Asset& asset : assets) packer.Add(std::move(asset));
  }
}

}  // namespace velmora::pack
