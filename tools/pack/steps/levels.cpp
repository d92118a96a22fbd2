#include "configs/config_const.h"
#include "configs/rows/challenge_rows.h"
#include "engine/data/format.h"
#include "levels/level_list.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// Covers tools/levels as well.
constexpr int kVersion = 5;

// A list in this folder holds the levels of the challenge calendar. They join the track's tables too, where the level
// checker plays them, and also make the calendar's own tables, whose rows have one value where the track's have lists.
constexpr std::string_view kChallengeFolder = "Configs/DailyChallenge";
// And a list in this one the dungeons' levels, which have tables of their own in the same way.
constexpr std::string_view kDungeonFolder = "Configs/FlowerDungeonLevel";
// And one here the levels of the calendar by date.
constexpr std::string_view kChallengeNewFolder = "Configs/DailyChallengeNew";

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

bool IsChallengeList(const SourceFile& file) { return file.folder == kChallengeFolder; }
bool IsDungeonList(const SourceFile& file) { return file.folder == kDungeonFolder; }
bool IsChallengeNewList(const SourceFile& file) { return file.folder == kChallengeNewFolder; }

// Each column of the calendar's or the dungeons' row takes the track's value, or the first of its list; a list column
// of theirs takes the whole list.
template <class Row, class TrackRow>
Asset OwnTable(std::string_view folder, const std::vector<TrackRow>& rows) {
  const Json blank = ToJson(Row());
  Json table = Json::EmptyArray();
  for (const TrackRow& row : rows) {
    const Json whole = ToJson(row);
    Json cut = Json::EmptyObject();
    for (const auto& [column, blankValue] : blank.Members()) {
      const Json* value = whole.Find(column);
      if (!value) continue;
      if (!value->IsArray() || blankValue.IsArray()) {
        cut.Set(column, *value);
      } else if (!value->Items().empty()) {
        cut.Set(column, value->Items().front());
      }
    }
    table.Append(cut);
  }
  return {fmt::format("{}/{}", folder, TableFileName(typeid(Row))), "text", table.Dump()};
}

AssetList MakeLevels(const SourceFiles& drawings, const SourceFiles& lists) {
  levels::Shapes shapes;
  levels::LevelTables tables;
  levels::LevelTables challenges;
  levels::LevelTables dungeons;
  levels::LevelTables challengesNew;
  ReadEach(drawings, [&](std::string_view text) { levels::ReadShapes(text, shapes); });
  for (const SourceFile* file : lists) {
    ReadEach({file}, [&](std::string_view text) {
      levels::ReadLevels(text, shapes, tables);
      if (IsChallengeList(*file)) levels::ReadLevels(text, shapes, challenges);
      if (IsDungeonList(*file)) levels::ReadLevels(text, shapes, dungeons);
      if (IsChallengeNewList(*file)) levels::ReadLevels(text, shapes, challengesNew);
    });
  }

  AssetList assets{TableAsset(tables.levels), TableAsset(tables.difficulties)};
  if (!challenges.levels.empty()) {
    assets.push_back(OwnTable<TableChallengeLevelConfig>(kChallengeFolder, challenges.levels));
    assets.push_back(OwnTable<TableChallengeDynamicDifficulty>(kChallengeFolder, challenges.difficulties));
  }
  if (!dungeons.levels.empty()) {
    assets.push_back(OwnTable<TableDungeonLevelConfig>(kDungeonFolder, dungeons.levels));
    assets.push_back(OwnTable<TableDungeonDynamicDifficulty>(kDungeonFolder, dungeons.difficulties));
  }
  if (!challengesNew.levels.empty()) {
    assets.push_back(OwnTable<TableDailyLevelConfig>(kChallengeNewFolder, challengesNew.levels));
    assets.push_back(OwnTable<TableDailyDynamicDifficulty>(kChallengeNewFolder, challengesNew.difficulties));
  }
  for (const auto& [id, layout] : tables.layouts) {
    assets.push_back({Format(ConfigConst::C_Match3LayoutTablePath, id), "text", ToJsonText(layout)});
  }
  return assets;
}

}  // namespace

void ReadEach(const std::vector<const SourceFile*>& files, const std::function<void(std::string_view)>& read) {
  for (const SourceFile* file : files) {
    try {
      read(file->text);
    } catch (const levels::SourceError& error) {
      throw ContentError({file, error.line}, error.what());
    }
  }
}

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
