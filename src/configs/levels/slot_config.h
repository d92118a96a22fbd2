#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/core/ports.h"

namespace velmora {

enum class SlotRulesEnum { FailCount = 1, PassLevelLowRate = 2 };

// One sign that the player is struggling. A rule with a parameter of 0 never fires.
class SlotRulesBase {
 public:
  virtual ~SlotRulesBase() = default;
  virtual bool IsTrigger() const = 0;
};

// The level being played has been failed `TriggerValue` times, and no other has been played since.
class SlotRulesFailCount final : public SlotRulesBase {
 public:
  explicit SlotRulesFailCount(std::string_view data);

  bool IsTrigger() const override;
  static int FailCount();
  static bool IsCurLevel();

  int TriggerValue = 0;
};

// Each of the last `LevelsBefore` levels took at least `PlayTimes` tries.
class SlotRulesPassLowRate final : public SlotRulesBase {
 public:
  explicit SlotRulesPassLowRate(std::string_view data);

  bool IsTrigger() const override;

  int LevelsBefore = 0;
  int PlayTimes = 0;
};

namespace SlotRulesFactory {
// Null for an unknown kind.
std::shared_ptr<SlotRulesBase> Create(SlotRulesEnum rules, std::string_view data);
}  // namespace SlotRulesFactory

// When the board may help a struggling player by swapping a stacked tile for a luckier one, and how often.
class SlotConfig {
 public:
  // The config hub's entries, by rising LevelCount.
  static std::vector<SlotConfig> LoadDatas();

  // `fields` holds at least three numbers.
  SlotConfig(const SlotCommon& common, const std::vector<std::string>& fields);

  // Whether any rule fires.
  bool IsTriggerSlotControl() const;
  // Draws from the shared generator, and is true in `LuckyChance` - 1 draws of a hundred.
  bool IsTriggerLucky() const;

  // The entry applies from this level on.
  int LevelCount = 0;
  int LuckyChance = 0;
  // Swaps in one level.
  int MaxCount = 0;
  bool IsOpen = false;

 private:
  std::vector<std::shared_ptr<const SlotRulesBase>> _slotRules;
};

}  // namespace velmora
