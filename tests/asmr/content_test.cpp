/*
 * Checks the shipped ASMR content against the tables that use it. One test links the served
 * bundles into the place of downloads, loads each level's scene and looks up the paths that the
 * level's actions name, gathering those actions by following timelines from the steps. The other
 * test makes no such links, and checks which bundles are there without a download.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/files.h"
#include "engine/scene/node.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/configs/table_rules.h"
#include "modes/asmr/model/asmr_model.h"
#include "support/content_test.h"

namespace velmora {
namespace {

using namespace ASMR;

// With the levels' downloads laid out as if they had been fetched.
class AsmrContent : public ContentTest {
 protected:
  void FetchEveryLevel() {
    for (const auto& version : std::filesystem::directory_iterator(Files::ContentFolder() / "server" / "android")) {
      if (!std::filesystem::exists(version.path() / "asmr")) continue;
      for (const auto& file : std::filesystem::recursive_directory_iterator(version.path() / "asmr")) {
        if (!file.is_regular_file()) continue;
        // Relative to the version's folder, so the name starts with "asmr" whichever version holds
        // the file.
        const std::string bundle = std::filesystem::relative(file.path(), version.path()).string();
        const std::string link = FilePathTools::GetBundleLoadPath(bundle);
        // create_symlink makes no parent folders, so the link's folder has to exist first.
        FilePathTools::CreateDirectory(link);
        // create_symlink throws when the name is taken, as it would be for a bundle found in two
        // versions; the one met first keeps the link.
        if (!std::filesystem::exists(link)) std::filesystem::create_symlink(file.path(), link);
      }
    }
  }
};

// The actions of a level, through its steps and the timelines that they and their actions name.
std::vector<RowPtr<ASMRAction>> ActionsOf(const Model& model, int levelId) {
  std::vector<RowPtr<ASMRAction>> actions;
  // Timelines already followed. Actions can name timelines whose actions name the first ones
  // again, and without this set such a circle would keep the loop going for ever. Actions are not
  // filtered, so one listed by two timelines is returned twice.
  std::set<int> seen;
  std::vector<int> pending;
  for (const auto& step : model.GetLevelSteps(levelId)) {
    pending.push_back(step->StartTrigger);
    // A FinishedTrigger of 0 or less means that the step has no closing timeline.
    if (step->FinishedTrigger > 0) pending.push_back(step->FinishedTrigger);
  }
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    if (!seen.insert(id).second) continue;
    const auto timeLine = model.GetCustomerTimeLineByID(id);
    if (!timeLine) continue;
    std::vector<int> ids = *timeLine->ExcuteActionId;
    // The finishing list may be absent. The main list is read without a check because a timeline
    // that lacks it is refused at load, and the model then returns nothing for its id.
    if (timeLine->FinishedExcuteActionId)
      ids.insert(ids.end(), timeLine->FinishedExcuteActionId->begin(), timeLine->FinishedExcuteActionId->end());
    for (int actionId : ids) {
      const auto action = model.GetActonConfigById(actionId);
      if (!action) continue;
      actions.push_back(action);
      for (int named : TableRules::TimeLinesNamedBy(*action)) pending.push_back(named);
    }
  }
  return actions;
}

TEST_F(AsmrContent, EveryLevelHasItsStepsItsSceneAndEveryPathItsActionsName) {
  // Has to come before the loop, which loads the scenes of fetched levels as well as built-in
  // ones.
  FetchEveryLevel();
  const Model& model = Model::Instance();
  const Rows<Level> levels = model.GetLevels();
  int creatures = 0;
  int listed = 0;
  int notYet = 0;
  std::set<int> kinds;
  for (const RowPtr<Level>& row : levels) {
    // Each comparison adds 1 or 0. The first two counts split on the id, while notYet looks at
    // UnlockLevelID alone: a later level with UnlockLevelID 12 adds to listed, and one with 0 adds
    // to notYet.
    creatures += row->Id <= Model::CREATURE_LEVELS;
    listed += row->Id > Model::CREATURE_LEVELS && row->UnlockLevelID > 0;
    notYet += row->UnlockLevelID <= 0;
    const size_t steps = model.GetLevelSteps(row->Id).size();
    EXPECT_GE(steps, 1u) << row->Id;
    EXPECT_LE(steps, 8u) << row->Id;
    const Ref<Node> scene = Instantiate("Asmr/Levels/Level" + std::to_string(row->ResLevelId) + "/" + row->ResName);
    // An assertion rather than an expectation, since the lines below use the scene and a null one
    // would end the program.
    ASSERT_TRUE(scene) << row->Id;
    for (const char* part : {"Camera", "GuideHand"}) EXPECT_TRUE(scene->Find(part)) << row->Id << " " << part;
    for (const auto& action : ActionsOf(model, row->Id)) {
      kinds.insert(action->Type);
      for (const std::string& path : TableRules::PathsNamedBy(*action))
        EXPECT_TRUE(scene->Find(path)) << "level " << row->Id << " action " << action->Id << ": " << path;
    }
    // Removed at once, so that the levels' scenes do not pile up over the loop.
    scene->DestroyNow();
  }
  EXPECT_EQ(creatures, Model::CREATURE_LEVELS);
  EXPECT_GE(listed, 10);
  EXPECT_EQ(notYet, 3);
  // The kinds gathered over all levels together; numbers left out of this list, such as 2 and 3,
  // are not required of the content.
  for (int kind : {1, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})
    EXPECT_TRUE(kinds.contains(kind)) << "no level uses the action kind " << kind;
}

TEST_F(AsmrContent, TheContentOfALevelIsBuiltInForTheOfflineLevelsAndFetchedForTheOthers) {
  EXPECT_EQ(Model::GetLevelAssets(1).size(), 3u);
  EXPECT_EQ(Model::GetLevelAssets(3).size(), 2u);
  for (const std::string& bundle : Model::GetBaseAssets()) EXPECT_TRUE(FilePathTools::IsFileExists(bundle)) << bundle;
  // The creature levels, which the lobby's quick play enters, are built in; the later levels are fetched.
  for (const int resource : {101, 3, 4, 5, 6}) {
    for (const std::string& bundle : Model::GetLevelAssets(resource))
      EXPECT_TRUE(FilePathTools::IsFileExists(bundle)) << bundle;
  }
  // Level 8 stands for the fetched levels: none of its bundles may be present before a download.
  for (const std::string& bundle : Model::GetLevelAssets(8))
    EXPECT_FALSE(FilePathTools::IsFileExists(bundle)) << bundle;
}

}  // namespace
}  // namespace velmora
