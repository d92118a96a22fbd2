/*
 * Checks that pools of buried items are refused when their lists, cells and pictures do not fit
 * together. Table writes an activity and one pool with only the cells under test left open, and
 * Refusals packs it from a temporary folder, runs the check and returns the packer's errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

std::set<std::string> Refusals(const std::string& text) {
  const auto source = std::filesystem::temp_directory_path() /
                      ("sand_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Each case writes the same path in the same folder, so this gives every one a fresh start,
  // without the output or cache of the case before.
  std::filesystem::remove_all(source);
  Files::Write(source / "sandytreasure/Configs/UserGroup/activity_sandytreasure.table", text);
  Packer packer({.source = source, .out = source / "out", .cache = source / "cache"});
  PackTables(packer);
  CheckSandTreasure(packer);
  std::filesystem::remove_all(source);
  return packer.Errors();
}

// One pool on the 4 × 4 board of layer 0: cells 1 and 2 under an item whose picture stands between them, cell 6
// under another.
std::string Table(const std::string& count, const std::string& pictures, const std::string& cells,
                  const std::string& layers = "1") {
  // A colon parts the items and a comma the values of one item: "1,2:6" puts the first item on
  // cells 1 and 2 and the second on cell 6. The remaining lists always hold two entries, so a
  // `count` of 3 disagrees with them.
  return "[activityconfig]\nId | LayerDatas:text\n1 | " + layers +
         "\n\n[sandypool]\nId | ItemData | ItemResourceId:text | ItemResourcePosId:text | ItemResourceZoom:text | "
         "ItemResourceAngle:text | ItemPosId:text | ItemTargetPosId:text | ItemTargetZoom:text | "
         "ItemTargetAngle:text\n1 | " +
         count + " | a,b | " + pictures + " | 1,1 | 0,0 | " + cells + " | 0,0:1,0 | 1,1 | 0,0\n";
}

TEST(SandTreasureChecks, RefusePoolsThatCannotBeDugOrShowWrongly) {
  // The accepted pictures follow from cells 160 wide around the board's middle: cells 1 and 2 lie
  // at -240,240 and -80,240, so their item stands at -160,240, and cell 6 lies at -80,80. Cell 17
  // is one past the 16 of the board. In the last case "2:1" lists pool 1 second, which makes it
  // layer 1's.
  const struct {
    std::string table, refusal;
  } cases[] = {
      {Table("2", "-160,240:-80,80", "1,2:6"), ""},
      {Table("3", "-160,240:-80,80", "1,2:6"), "has 2 entries for 3 items"},
      {Table("2", "-160,240:-80,80", "1,2:17"), "not on the 4 × 4 board"},
      {Table("2", "-160,240:-80,80", "1,2:2"), "cell 2 lies over two items"},
      {Table("2", "-160,240:200,-200", "1,2:6"), "item 2's picture at 200,-200 is off its cells"},
      // On the 5 × 5 board of layer 1 cell 6 is the second row's first.
      {Table("2", "-160,240:-80,80", "1,2:6", "2:1"), "off its cells on the 5 × 5 board"},
  };
  for (const auto& [table, refusal] : cases) {
    const auto errors = Refusals(table);
    // Tested first because an empty refusal would be found in any error.
    if (refusal.empty()) {
      EXPECT_TRUE(errors.empty()) << table << (errors.empty() ? "" : *errors.begin());
    } else {
      EXPECT_TRUE(std::ranges::any_of(errors, [&](const std::string& e) { return e.find(refusal) != e.npos; }))
          << refusal << "\n"
          << table << (errors.empty() ? "" : *errors.begin());
    }
  }
}

}  // namespace
}  // namespace velmora::pack
