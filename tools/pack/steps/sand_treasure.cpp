/*
 * Checks the packed sand treasure tables and reports faults, without changing an asset.
 * CheckSandTreasure goes through WithTable, which skips a table that the content lacks, and hands
 * each pool row to CheckPool. SidesOfPools has to read the activity sheet first, because a pool's
 * cell numbers mean nothing until the size of its board is known. The tables are looked up among
 * assets already packed, so the step that makes them must run earlier.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/data/json.h"
#include "liveops/sandytreasure/sand_model.h"
#include "pack/steps/sheet_checks.h"
#include "pack/steps/steps.h"

// The sand treasure's pools, which the game would build without a word but could never finish or would show wrongly:
// an item without all its columns, a cell outside its layer's board or under two items, a picture off its cells.
namespace velmora::pack {
namespace {

using Strings::Split;

// A sheet cell that holds a lone number may be stored as a JSON number, so it is dumped back to
// its digits before it is split.
std::string Text(const Json& cell) { return cell.IsString() ? cell.AsString() : cell.IsNull() ? "" : cell.Dump(); }

// The board sides that a pool is buried under, by the layers that may draw it.
std::map<int, std::set<int>> SidesOfPools(const Json& configs) {
  // With LayerDatas "3,4:5", pools 3 and 4 get gridTypes[0] and pool 5 gets gridTypes[1]. A pool
  // that layers of different sizes name collects several sides. A choice that is no number is
  // passed over.
  std::map<int, std::set<int>> sides;
  for (const Json& row : RowsOf(configs)) {
    const std::vector<std::string> layers = Split(Text(row["LayerDatas"]), ':');
    for (size_t layer = 0; layer < layers.size() && layer <= SandTreasureRules::allProgress; ++layer) {
      for (const std::string& choice : Split(layers[layer], ',')) {
        if (const auto pool = Numbers::TryParseInt(choice)) sides[*pool].insert(SandTreasureRules::gridTypes[layer]);
      }
    }
  }
  return sides;
}

template <class Refuse>
void CheckPool(const Json& pool, const std::set<int>& sides, Refuse& refuse) {
  const int id = pool["Id"].AsInt();
  const int count = pool["ItemData"].AsInt();
  // Position columns part their items with ':' because ',' already parts the numbers within an
  // item: "1,2:5" lays the first item under cells 1 and 2 and the second under cell 5.
  const std::pair<const char*, char> columns[] = {
      {"ItemResourceId", ','}, {"ItemResourcePosId", ':'}, {"ItemResourceZoom", ','}, {"ItemResourceAngle", ','},
      {"ItemPosId", ':'},      {"ItemTargetPosId", ':'},   {"ItemTargetZoom", ','},   {"ItemTargetAngle", ','}};
  for (const auto& [column, separator] : columns) {
    const size_t entries = Split(Text(pool[column]), separator).size();
    if (static_cast<int>(entries) != count)
      refuse(fmt::format("sandypool {}: {} has {} entries for {} items", id, column, entries, count));
  }
  const std::vector<std::string> cellLists = Split(Text(pool["ItemPosId"]), ':');
  const std::vector<std::string> pictures = Split(Text(pool["ItemResourcePosId"]), ':');
  // A pool that no layer names has no sides, so only its column lengths are checked.
  for (const int side : sides) {
    const float cell = SandTreasureRules::kBoardSize / static_cast<float>(side);
    // Shared by the items of one board and begun anew for the next, since the same cells are
    // tested again at each size.
    std::set<int> taken;
    for (size_t item = 0; item < cellLists.size(); ++item) {
      const std::vector<std::string> cells = Strings::SplitNonEmpty(cellLists[item], ',');
      if (cells.empty()) refuse(fmt::format("sandypool {}: item {} lies under no cell", id, item + 1));
      // The box starts inside out, so the first cell on the board sets both corners.
      Vec2 low(1e9f), high(-1e9f);
      for (const std::string& text : cells) {
        const std::optional<int> number = Numbers::TryParseInt(text);
        if (!number || *number < 1 || *number > side * side) {
          refuse(fmt::format("sandypool {}: cell '{}' of item {} is not on the {} × {} board", id, text, item + 1, side,
                             side));
          continue;
        }
        if (!taken.insert(*number).second)
          refuse(fmt::format("sandypool {}: cell {} lies over two items", id, *number));
        // Cells count from 1 in the sheet but from 0 in CellCentre: on a side of 4, cells 1 to 16
        // become 0 to 15.
        const Vec2 centre = SandTreasureRules::CellCentre(side, *number - 1);
        low = glm::min(low, centre - cell / 2);
        high = glm::max(high, centre + cell / 2);
      }
      // Nothing new to report here: an item without cells was refused above, and when the two
      // columns differ in length at least one has failed the count check.
      if (item >= pictures.size() || cells.empty()) continue;
      const std::vector<std::string> xy = Split(pictures[item], ',');
      const auto x = xy.size() == 2 ? Numbers::TryParseFloat(xy[0]) : std::nullopt;
      const auto y = xy.size() == 2 ? Numbers::TryParseFloat(xy[1]) : std::nullopt;
      if (!x || !y) {
        refuse(fmt::format("sandypool {}: item {} stands at '{}', which is no x,y", id, item + 1, pictures[item]));
      } else if (*x < low.x || *x > high.x || *y < low.y || *y > high.y) {
        refuse(fmt::format("sandypool {}: item {}'s picture at {} is off its cells on the {} × {} board", id, item + 1,
                           pictures[item], side, side));
      }
    }
  }
}

void CheckSandTreasureFile(Packer& packer, const char* path) {
  packer.Try(nullptr, [&] {
    WithTable(packer, path, [](const Json& table, auto refuse) {
      const std::map<int, std::set<int>> sides = SidesOfPools(table["activityconfig"]);
      for (const Json& pool : RowsOf(table["sandypool"])) {
        const auto found = sides.find(pool["Id"].AsInt());
        CheckPool(pool, found == sides.end() ? std::set<int>{} : found->second, refuse);
      }
    });
  });
}

}  // namespace

void CheckSandTreasure(Packer& packer) {
  for (const char* path : {"Configs/UserGroup/activity_sandytreasure", "Configs/UserGroup/sm_activity_sandytreasure"}) {
    CheckSandTreasureFile(packer, path);
  }
}

}  // namespace velmora::pack
