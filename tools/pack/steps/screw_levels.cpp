/*
 * Builds the screw level assets: a level table, a loop table and one file per level.
 * PackScrewLevels gathers the sources and runs a single job, in which MakeScrewLevels reads every
 * drawing and list into shared collections before PackLevelList combines them. With no list there
 * is nothing to build, and the early return also guards the later uses of lists.front().
 */
#include "levels/screw_levels.h"
#include "engine/data/fields.h"
#include "engine/data/format.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// Covers the dealing and the rules in tools/levels as well.
constexpr int kVersion = 5;

constexpr std::string_view kLevelTable = "ScrewExport/Configs/Level/levelconfig";
constexpr std::string_view kLoopTable = "ScrewExport/Configs/Level/loop";

using SourceFiles = std::vector<const SourceFile*>;

// Turns the rows into one JSON array, in their given order; no rows give an empty array, not a
// missing asset.
template <class Row>
Asset Table(std::string_view path, const std::vector<Row>& rows, const SourceFile* origin) {
  Json table = Json::EmptyArray();
  for (const Row& row : rows) table.Append(ToJson(row));
  return {.path = std::string(path), .extension = "text", .bytes = table.Dump(), .origin = origin};
}

AssetList MakeScrewLevels(const SourceFiles& drawings, const SourceFiles& lists) {
  levels::screw::Outlines outlines;
  levels::screw::LevelList list;
  ReadEach(drawings, [&](std::string_view text) { levels::screw::ReadOutlines(text, outlines); });
  ReadEach(lists, [&](std::string_view text) { levels::screw::ReadLevelSketches(text, list); });
  levels::screw::PackedLevels packed;
  try {
    packed = levels::screw::PackLevelList(list, outlines);
  } catch (const levels::SourceError& error) {
    // PackLevelList knows only a line, so its error is turned into a ContentError, which also
    // carries a file.
    throw ContentError({lists.front(), error.line}, error.what());
  }
  AssetList assets{Table(kLevelTable, packed.rows, lists.front()), Table(kLoopTable, packed.loop, lists.front())};
  for (const auto& [id, level] : packed.files) {
    assets.push_back({.path = std::string(ScrewScripts::LevelDataPath(id)),
                      .extension = "text",
                      .bytes = ToJsonText(level),
                      .origin = lists.front()});
  }
  return assets;
}

}  // namespace

void PackScrewLevels(Packer& packer) {
  const SourceFiles drawings = packer.Take(".screwshapes");
  const SourceFiles lists = packer.Take(".screwlevels");
  if (lists.empty()) return;
  std::string key = fmt::format("screw levels {}", kVersion);
  // The key takes in the text of all drawings and lists, because the one job reads them all.
  // Anything else that MakeScrewLevels comes to depend on has to change the key too.
  for (const SourceFiles* files : {&drawings, &lists})
    for (const SourceFile* file : *files) key += Digest(file->text);
  for (AssetList& assets :
       packer.Run({{lists.front(), key, [&](Facts&) { return MakeScrewLevels(drawings, lists); }}})) {
    for (Asset& asset : assets) packer.Add(std::move(asset));
  }
}

}  // namespace velmora::pack
