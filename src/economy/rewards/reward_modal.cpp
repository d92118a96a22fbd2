/*
 * Turns chest rows of the level configuration into reward lists, by parsing a packed string for
 * level chests and by collecting id lists and a key count for stage chests.
 */
#include "economy/rewards/reward_modal.h"

#include "configs/m3_config_manager.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {

ResList RewardModal::ParseReward(std::string_view strReward) {
  ResList rewards;
  // An empty string means no rewards and isn't treated as a malformed entry.
  if (strReward.empty()) return rewards;
  for (const std::string& entry : Strings::Split(strReward, '#')) {
    const auto fields = Strings::Split(entry, ',');
    // Fields after the second are ignored: "101,50,7" gives id 101 with count 50.
    if (fields.size() < 2) throw std::invalid_argument(fmt::format("the reward \"{}\" has no count", entry));
    rewards.emplace_back(Numbers::ParseInt(fields[0]), Numbers::ParseInt(fields[1]));
  }
  return rewards;
}

ResList RewardModal::GetLevelChestReward(int chestID) {
  const auto chest = M3ConfigManager::Instance().GetLevelChestByID(chestID);
  return chest ? ParseReward(chest->bonusList) : ResList();
}

ResList RewardModal::GetStageChestReward(int chestID) {
  ResList rewards;
  const auto chest = M3ConfigManager::Instance().GetStageChestByID(chestID);
  if (!chest) return rewards;
  // The count of a tile or theme entry holds its id, so a tileList of 4 and 9 gives two entries,
  // not 13 tiles.
  for (const int tile : chest->tileList) rewards.emplace_back(ResourceId::Tile, tile);
  for (const int theme : chest->themeList) rewards.emplace_back(ResourceId::BackGround, theme);
  if (chest->flowerList > 0) rewards.emplace_back(ResourceId::Key, chest->flowerList);
  return rewards;
}

}  // namespace velmora
