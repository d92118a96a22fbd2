/*
 * Works out which level and stage chests a win has reached, pays them, and later shows the
 * progress bars and the opened chests. Payment comes first and display second: PayAhead may pay as
 * the level is won, and InitChest then takes over that result or pays itself. UpdateSlider fills
 * the bars that InitChest prepared, and HandOutChests only shows rewards already in the wallet.
 * The payment made ahead waits in a variable shared by the whole file and is used at most once.
 */
#include "game/tile/screens/victory/victory_chests.h"

#include <optional>
#include <utility>

#include "configs/m3_config_manager.h"
#include "economy/rewards/chest_windows.h"
#include "economy/rewards/reward_modal.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "engine/tweens/tween.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/screens/base/level_screens.h"
#include "liveops/core/modules/level_data_module.h"
#include "network/kept_claims.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {

using namespace LevelScreens;
using Progress = VictoryChests::Progress;

namespace {

struct Chest {
  ChestType type = ChestType::Level;
  // Empty when no chest is due.
  ResList rewards = {};
  // Nothing for a chest that is only shown.
  std::optional<ItemChangeReasonArgs> reason = {};
};

// Counts from the previous chest's level, or from 0 when there is none. With chests at levels 10
// and 20 and 13 levels passed, this gives 3 of 10.
template <class Row>
Progress TableProgress(const RowPtr<Row>& previous, const Row& current) {
  const int start = previous ? previous->unlockLevel : 0;
  return {PassedLevelCount() - start, current.unlockLevel - start};
}

// A count below 1 means that a round has just been completed, so it reads as a full bar: with an
// interval of 10, 0 becomes 10 of 10, while 3 stays 3 of 10. Without a config the total is 0.
Progress LoopProgress(int intoLoop, int Leveldata::ActivityConfig::* interval) {
  const auto config = ActivityLeveldataManager::Instance().GetActivityConfig();
  const int total = config ? (*config).*interval : 0;
  return {intoLoop < 1 ? total : intoLoop, total};
}

// A total of 0 gives an empty bar instead of a division by zero.
float Share(int done, int total) { return total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0; }

Chest DueLevelChest() {
  int id = 0;
  if (const auto row = M3ConfigManager::Instance().GetCurrentLevelChest()) {
    // While the table still has a row, a chest that is not yet due leaves the id at 0. The
    // repeating chests are asked only once the table has no current row.
    if (LevelGroupSystem::Instance().CanGetLevelChest()) id = row->id;
  } else {
    id = ActivityLeveldataManager::Instance().GetCurLevelChestId(PassedLevelCount());
  }
  if (id < 1) return {};
  return {ChestType::Level, RewardModal::GetLevelChestReward(id),
          ItemChangeReasonArgs(ItemChangeReason::LevelChest, id, PassedLevelCount())};
}

// Asking counts the chest as given.
Chest TakeStageChest() {
  if (const auto row = M3ConfigManager::Instance().GetCurrentStageChest()) {
    if (!LevelGroupSystem::Instance().CanGetStageChest()) return {};
    StorageManager::GetStorage<StorageM3Game>()->SetLastStageChestLevelIndex(row->unlockLevel);
    // Its faces and themes are unlocked by the count of passed levels.
    return {ChestType::Stage, RewardModal::GetStageChestReward(row->id)};
  }
  const int id = ActivityLeveldataManager::Instance().GetCurStageChestId(PassedLevelCount());
  if (id < 1) return {};
  return {ChestType::Stage, RewardModal::GetStageChestReward(id),
          ItemChangeReasonArgs(ItemChangeReason::StageChestNew, id, PassedLevelCount())};
}

// What a chest holds, in the player's hands; a chest that is only shown holds nothing to pay.
void Pay(const Chest& chest) {
  if (!chest.reason) return;
  for (const ResData& reward : chest.rewards) {
    // Only coins and keys are noted as winnings; the wallet below receives the whole list.
    if (reward.id == ResourceId::Coin || reward.id == ResourceId::Key)
      LevelDataHelper::NoteWinnings(ToInt(reward.id), reward.count);
  }
  UserData::Instance().AddRes(chest.rewards, *chest.reason);
}

// The chests that a win reached, paid, and the passed levels that it counted.
struct Paid {
  int passed = 0;
  Chest level;
  Chest stage;
};

// Paid as the level was won, for its victory still to open.
std::optional<Paid> paidAhead;

// Any other win leaves the passed count as it was, and would be given the same chest again.
bool WinCountsTowardsChests() { return Level().IsLevelEnum(LevelEnum::Normal) && !Level().IsCollectReward; }

// Call this once for a win: it marks a stage chest as given and adds the rewards to the wallet, so
// a second call could pay again.
Paid PayDue() {
  Paid paid{PassedLevelCount(), DueLevelChest(), TakeStageChest()};
  for (const Chest* chest : {&paid.level, &paid.stage}) Pay(*chest);
  return paid;
}

// A chest paid before: ends when the player has claimed it.
Routine Open(ChestType type, ResList rewards) {
  // Shared with the callback, so the flag stays valid for whichever of the two lives longer.
  const auto claimed = std::make_shared<bool>(false);
  Play(type == ChestType::Level ? Sound::LevelChest : Sound::StageChest);
  UIGameGetRewardController::Show(std::move(rewards), type, [claimed] { *claimed = true; });
  while (!*claimed) co_await NextFrame();
}

}  // namespace

Progress VictoryChests::LevelChestProgress() {
  const M3ConfigManager& tables = M3ConfigManager::Instance();
  if (const auto row = tables.GetCurrentLevelChest()) return TableProgress(tables.GetPreLevelChest(), *row);
  return LoopProgress(ActivityLeveldataManager::Instance().GetNextChestFinishLevel(PassedLevelCount()),
                      &Leveldata::ActivityConfig::LevelChest);
}

Progress VictoryChests::StageChestProgress() {
  const M3ConfigManager& tables = M3ConfigManager::Instance();
  if (const auto row = tables.GetCurrentStageChest()) return TableProgress(tables.GetPreStageChest(), *row);
  return LoopProgress(ActivityLeveldataManager::Instance().GetNextStageChestFinishLevel(PassedLevelCount()),
                      &Leveldata::ActivityConfig::StageChest);
}

void VictoryChests::PayAhead() {
  // Cleared first, so that a win that does not count cannot leave an earlier payment behind.
  paidAhead.reset();
  if (WinCountsTowardsChests()) paidAhead = PayDue();
}

void VictoryChests::InitChest() {
  // What was paid ahead is this win's only while nothing more has been passed since.
  const std::optional<Paid> ahead = std::exchange(paidAhead, std::nullopt);
  // UpdateSlider and HandOutChests return at once when this is false, because the bars and chests
  // below are then not set.
  _counts = WinCountsTowardsChests();
  Child("MiddleGroup/SliderGroup")->SetActive(_counts);
  if (!_counts) return;

  _levelBar = {Child("MiddleGroup/SliderGroup/Slider"), LevelChestProgress()};
  _stageBar = {Child("MiddleGroup/SliderGroup/Slider1"), StageChestProgress()};
  // Starts each bar one level short, so that UpdateSlider can show this win being added: 3 of 10
  // first appears as 2 of 10.
  for (const Bar& bar : {_levelBar, _stageBar}) Show(bar, bar.progress.done - 1);

  // A payment made at 41 passed levels is taken over only while the count is still 41. At 42 it
  // belongs to an earlier win, and what is due now is paid instead.
  const bool paidBefore = ahead && ahead->passed == PassedLevelCount();
  const Paid paid = paidBefore ? *ahead : PayDue();
  _levelChest = {paid.level.type, paid.level.rewards};
  _stageChest = {paid.stage.type, paid.stage.rewards};
  // Saves only what was paid just now. A chest without a reason added nothing to the wallet.
  if (!paidBefore && (paid.level.reason || paid.stage.reason)) KeptClaims::SaveWithProfile();
}

void VictoryChests::Show(const Bar& bar, int done) {
  bar.group->Child<Slider>("Slider")->SetValue(Share(done, bar.progress.total));
  bar.group->Child<Text>("Slider/SliderTxt")->SetText(fmt::format("{}/{}", done, bar.progress.total));
}

void VictoryChests::ShowOpened(const Bar& bar) {
  bar.group->Child("Package")->SetActive(false);
  bar.group->Child("OpenPackage")->SetActive(true);
}

Routine VictoryChests::UpdateSlider() {
  constexpr float kFillSeconds = 0.5f;

  if (!_counts) co_return;
  const std::array bars{_levelBar, _stageBar};
  Tween filling;
  for (const Bar& bar : bars) {
    bar.group->Require<Animator>()->Play("appear");
    filling = Tweens::Property(bar.group->Child<Slider>("Slider"), &Slider::Value, &Slider::SetValue,
                               Share(bar.progress.done, bar.progress.total), kFillSeconds);
  }
  // Waits for the last tween alone, which is enough because both start together and last equally
  // long.
  co_await filling;
  // The tween moves only the slider, so the text keeps the old count until this line writes the
  // new one.
  for (const Bar& bar : bars) Show(bar, bar.progress.done);
}

Routine VictoryChests::HandOutChests() {
  constexpr Vec3 kOffScreen{-10000, 0, 0};

  if (!_counts) co_return;
  const Vec3 place = OwnNode().LocalPosition();
  // The level chest comes before the stage chest, and each waits until the one before it has been
  // claimed.
  for (const auto& [bar, chest] : {std::pair(&_levelBar, &_levelChest), std::pair(&_stageBar, &_stageChest)}) {
    if (chest->rewards.empty()) continue;
    // The whole group moves out of sight while a reward window is open. The position is always
    // computed from the saved place, so a second chest does not push it further away.
    OwnNode().SetLocalPosition(place + kOffScreen);
    co_await Open(chest->type, chest->rewards);
    ShowOpened(*bar);
    ++_chestsOpened;
  }
  OwnNode().SetLocalPosition(place);
}

}  // namespace velmora
