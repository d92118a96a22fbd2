/*
 * Loads the daily challenge's tables as one set and answers lookups of levels, difficulty steps,
 * calendar groups and rewards from it. InitConfigs has to run first: it reads the tables into a
 * local set, sorts the challenges into groups by id range, and only then replaces the held set.
 * Lookups build on one another, from a challenge to its level, or from a group and a day to a
 * chest. Rewards are worked out on demand and kept in the same set, so a reload drops them.
 */
#include "configs/challenge_configs_manager.h"

#include <algorithm>

#include "configs/config_const.h"
#include "configs/core/ports.h"
#include "configs/m3_config_manager.h"
#include "configs/table_manager.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

int IdOf(const RowPtr<DailyChallengeGroupData>& group) { return group->GroupConfig()->id; }

}  // namespace

DailyChallengeGroupData::DailyChallengeGroupData(RowPtr<TableDailyChallengeGroup> row,
                                                 const Rows<TableDailyChallengeConfig>& allChallenges)
    : _groupConfig(std::move(row)) {
  for (const auto& challenge : allChallenges) {
    // Both ends belong to the group: with start 101 and end 131, challenges 101 and 131 are in.
    // Ranges that overlap put a challenge into several groups.
    if (challenge->id >= _groupConfig->start && challenge->id <= _groupConfig->end)
      _challengeConfigs.push_back(challenge);
  }
  std::ranges::stable_sort(_challengeConfigs, {}, &TableBase::id);
}

bool DailyChallengeGroupData::IsFinishUnlock() const {
  // Challenges without an unlock node are passed over, so a group where none unlocks a node, or
  // one with no challenges, counts as finished.
  return std::ranges::all_of(_challengeConfigs, [](const auto& challenge) {
    return challenge->unlockNode.empty() || configChallenge->IsPassChallengeLevel(challenge->id);
  });
}

void ChallengeConfigsManager::InitConfigs() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kDailyChallenge);
  const Tables& held = _tables;
  // Nothing is written to _tables until the end, so an exception on the way leaves the held set
  // whole. rewardsByChallenge is not named here and so starts empty: rewards from the old chests
  // do not outlive a reload.
  Tables loaded{
      .chests = tables.GetTableOr(held.chests.All()),
      .levels = tables.TryGetConvertedTable<TableLevelConfig, TableChallengeLevelConfig>().value_or(held.levels.All()),
      .challenges = tables.GetTableOr(held.challenges.All()),
      .groups = tables.GetTableOr(held.groups.All()),
      .collections = tables.GetTableOr(held.collections),
      .difficulties = held.difficulties,
      .settings = tables.MakeOr<TableDailyChallengeGlobalConfig>(
          held.settings, [](const auto& rows) { return SettingsTable::LastOfEach(rows); }),
  };
  if (const auto steps = tables.TryGetConvertedTable<TableDynamicDifficulty, TableChallengeDynamicDifficulty>()) {
    loaded.difficulties = DifficultyTable(*steps);
  }
  for (const auto& row : loaded.groups.All()) {
    loaded.groupDatas.push_back(std::make_shared<DailyChallengeGroupData>(row, loaded.challenges.All()));
  }
  std::ranges::stable_sort(loaded.groupDatas, {}, IdOf);
  _tables = std::move(loaded);
}

void ChallengeConfigsManager::CheckLevels() const {
  for (const auto& group : GroupDatas()) {
    std::string faults;
    for (const auto& challenge : group->ChallengeConfigs()) {
      const std::string lacks = WhatLevelLacks(challenge->levelId);
      if (!lacks.empty()) faults += fmt::format("   关卡{}:\n{}\n", challenge->id, lacks);
    }
    if (!faults.empty()) DebugUtil::LogError("{0} : \n{1}", IdOf(group), faults);
  }
}

std::string ChallengeConfigsManager::WhatLevelLacks(int levelId) const {
  const auto level = GetLevelConfig(levelId);
  if (!level) return "     没有找到关卡配置\n";
  std::string lacks;
  if (!M3ConfigManager::Instance().GetLevelLayout(level->layout)) {
    lacks += fmt::format("     没有找到 布局{} \n", level->layout);
  }
  // Reports only a layout that has no steps at all, since for an unknown difficultyLevel the
  // lookup gives the layout's first step.
  if (!GetDynamicDifficulty(level->layout, level->difficultyLevel, 0)) {
    lacks += fmt::format("     没有找到 布局{} 难度配置 \n", level->layout);
  }
  if (!GetDynamicLevelDiffLow(levelId, false, M3ConfigManager::DefaultGroup)) lacks += "     没有配置降难度策略 \n";
  return lacks;
}

RowPtr<TableDailyChallengeConfig> ChallengeConfigsManager::GetChallengeConfigByChallengeLevelId(
    int challengeLevelId) const {
  return _tables.challenges.FindBy(&TableDailyChallengeConfig::challengeLevelId, challengeLevelId);
}

RowPtr<TableLevelConfig> ChallengeConfigsManager::GetLevelConfigByIndex(int index) const {
  const auto challenge = GetChallengeConfigByChallengeLevelId(index);
  return challenge ? GetLevelConfig(challenge->levelId) : nullptr;
}

RowPtr<TableDynamicDifficulty> ChallengeConfigsManager::GetDynamicDifficulty(int layout, int difficultyLevel,
                                                                             int adjustLevel) const {
  const auto& steps = _tables.difficulties.StepsOf(layout);
  if (steps.empty()) return nullptr;
  const auto found = std::ranges::find(steps, difficultyLevel, &TableDynamicDifficulty::difficultyLevel);
  // With steps of levels 1, 2 and 3, level 2 and an adjustLevel of 1 give index 2, the third step,
  // and larger adjustments stay there. An unknown level starts from -1, so adjustments of 0 and 1
  // both give the first step.
  const std::ptrdiff_t index = found == steps.end() ? -1 : found - steps.begin();
  return steps[std::clamp<std::ptrdiff_t>(index + adjustLevel, 0, std::ssize(steps) - 1)];
}

std::optional<LevelDiffLow> ChallengeConfigsManager::GetDynamicLevelDiffLow(int levelId, bool, int) const {
  const auto level = GetLevelConfig(levelId);
  return level ? LevelDiffLow::Create(level->difficultyLevelLow) : std::nullopt;
}

int ChallengeConfigsManager::GetGroupIndex(int groupId) const {
  // A result of 0 can mean the first group, an unknown id or an empty calendar; HasGroupData tells
  // whether the id is known.
  const auto found = std::ranges::find(GroupDatas(), groupId, IdOf);
  return found == GroupDatas().end() ? 0 : static_cast<int>(found - GroupDatas().begin());
}

RowPtr<DailyChallengeGroupData> ChallengeConfigsManager::GetChallengeGroupData(int groupId) const {
  return GroupDatas().empty() ? nullptr : GroupDatas()[GetGroupIndex(groupId)];
}

// Of two pages for one group, the later holds.
RowPtr<TableChallengeCollection> ChallengeConfigsManager::GetCollectionDataByGroupId(int groupId) const {
  const auto& pages = _tables.collections;
  const auto found = std::ranges::find(pages.rbegin(), pages.rend(), groupId, &TableChallengeCollection::groupId);
  return found == pages.rend() ? nullptr : *found;
}

RowPtr<TableRamdomChest> ChallengeConfigsManager::GetChallengeChest(int groupId, int challengeId) const {
  const auto group = GetChallengeGroupConfig(groupId);
  if (!group || group->bonusList.empty()) return nullptr;
  // Challenge 1215 is day 15: with four chests the turn is 14 % 4 = 2, the third chest. The signed
  // size matters for an id ending in 00, where -1 % 4 stays -1 and gives null; with a single
  // chest, -1 % 1 is 0 and that chest is given.
  const int day = challengeId % 100;
  const std::ptrdiff_t turn = (day - 1) % std::ssize(group->bonusList);
  return turn < 0 ? nullptr : GetRandomChest(group->bonusList[turn]);
}

std::vector<Proceeds> ChallengeConfigsManager::GetRewardBoxData(int groupId, int challengeId) {
  // An entry is made even when no chest is found, but an empty one is looked up again on the next
  // call.
  std::vector<Proceeds>& rewards = _tables.rewardsByChallenge[challengeId];
  const auto chest = rewards.empty() ? GetChallengeChest(groupId, challengeId) : nullptr;
  // Ids and counts pair up only as far as the shorter list goes.
  for (size_t i = 0; chest && i < std::min(chest->rewardIds.size(), chest->nums.size()); ++i) {
    rewards.push_back({chest->rewardIds[i], chest->nums[i]});
  }
  return rewards;
}

}  // namespace velmora
