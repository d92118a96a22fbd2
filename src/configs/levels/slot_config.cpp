/*
 * Builds the slot entries from the config hub's common settings and decides from the player's
 * record when they fire. LoadDatas splits the settings into entries, and each entry makes its own
 * rules through SlotRulesFactory. The rules keep only their parameters: they read the storage and
 * the level progress anew at each IsTrigger call, so their answer can change between calls.
 */
#include "configs/levels/slot_config.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {

using StringExtension::ToInt;

SlotRulesFailCount::SlotRulesFailCount(std::string_view data) : TriggerValue(ToInt(data)) {}

int SlotRulesFailCount::FailCount() {
  return configLevelProgress->GetLevelFailCount(configLevelProgress->CurrLevelID());
}

bool SlotRulesFailCount::IsCurLevel() {
  return StorageManager::GetStorage<StorageM3Game>()->LastPlayedLevel() == configLevelProgress->CurrLevelID();
}

bool SlotRulesFailCount::IsTrigger() const {
  // Without the test for 0, a missing parameter would fire at once, since any fail count reaches
  // 0.
  if (!IsCurLevel() || TriggerValue == 0) return false;
  const bool fires = FailCount() >= TriggerValue;
  DebugUtil::Log("M3GameManager.Slot -> SlotRulesFailCount.IsTrigger() {0}", fires);
  return fires;
}

SlotRulesPassLowRate::SlotRulesPassLowRate(std::string_view data) {
  const std::vector<std::string> parts = Strings::Split(data, ',');
  // With fewer than two parts both fields stay 0, and IsTrigger then answers false.
  if (parts.size() < 2) return;
  LevelsBefore = ToInt(parts[0]);
  PlayTimes = ToInt(parts[1]);
}

bool SlotRulesPassLowRate::IsTrigger() const {
  const auto& tries = StorageManager::GetStorage<StorageM3Game>()->LevelPassPlayCounts();
  // The count must be checked before the iterator arithmetic below, which would otherwise step
  // back past the first entry.
  if (LevelsBefore <= 0 || PlayTimes == 0 || tries.Count() < LevelsBefore) return false;
  // With "3,2" and the tries 1, 2, 4, 2 the last three are 2, 4, 2. None is under 2, so the rule
  // fires; the leading 1 is not looked at.
  if (std::any_of(tries.end() - LevelsBefore, tries.end(), [this](int count) { return count < PlayTimes; }))
    return false;
  DebugUtil::Log("M3GameManager.Slot -> SlotRulesPassLowRate.IsTrigger() true");
  return true;
}

std::shared_ptr<SlotRulesBase> SlotRulesFactory::Create(SlotRulesEnum rules, std::string_view data) {
  switch (rules) {
    case SlotRulesEnum::FailCount: return std::make_shared<SlotRulesFailCount>(data);
    case SlotRulesEnum::PassLevelLowRate: return std::make_shared<SlotRulesPassLowRate>(data);
  }
  // Reached when the number cast from the config matches no enumerator; the SlotConfig constructor
  // then skips the rule.
  return nullptr;
}

std::vector<SlotConfig> SlotConfig::LoadDatas() {
  constexpr size_t kFieldCount = 3;
  std::vector<SlotConfig> configs;
  const std::optional<SlotCommon> common = configSlot->GetCommon();
  if (!common) return configs;
  for (const std::string& entry : Strings::Split(common->Config, '#')) {
    const std::vector<std::string> fields = Strings::Split(entry, ',');
    // The constructor reads three fields with at(), which would throw on a shorter entry, so such
    // an entry is dropped here.
    if (fields.size() >= kFieldCount) configs.emplace_back(*common, fields);
  }
  std::ranges::stable_sort(configs, {}, &SlotConfig::LevelCount);
  return configs;
}

SlotConfig::SlotConfig(const SlotCommon& common, const std::vector<std::string>& fields)
    : LevelCount(ToInt(fields.at(0))),
      LuckyChance(ToInt(fields.at(1))),
      MaxCount(ToInt(fields.at(2))),
      IsOpen(common.IsOpen) {
  // Types and parameters pair up by position, and a surplus on either side is ignored. '#' parts
  // the rules and leaves the commas to each rule: types 1 and 2 with "5#3,2" give a fail count of
  // 5, and 3 levels of at least 2 tries.
  const std::vector<std::string> parameters = Strings::Split(common.RulesValue, '#');
  for (size_t i = 0; i < std::min(common.RulesType.size(), parameters.size()); ++i) {
    auto rule = SlotRulesFactory::Create(static_cast<SlotRulesEnum>(common.RulesType[i]), parameters[i]);
    if (rule) _slotRules.push_back(std::move(rule));
  }
}

bool SlotConfig::IsTriggerSlotControl() const { return std::ranges::any_of(_slotRules, &SlotRulesBase::IsTrigger); }

bool SlotConfig::IsTriggerLucky() const { return Random::Range(1, 101) < LuckyChance; }

}  // namespace velmora
