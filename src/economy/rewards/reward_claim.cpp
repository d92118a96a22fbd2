/*
 * Carries one batch of rewards from the opening of a window to its claim. Begin stores the
 * rewards, queues the caller's callback and may credit the wallet at once. The unlimited lives
 * among them can then be kept off the bars by a delay, and the claim ends with a flight or a plain
 * answer. The two hold flags remember which delays were set here, so that a release resets just
 * those.
 */
#include "economy/rewards/reward_claim.h"

#include <algorithm>

#include "app/modes.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "framework/utils/time_utils.h"

namespace velmora {
namespace {

// Sums the matching durations, so entries of 600 and 300 seconds set one delay of 900,000 ms. The
// result tells the caller whether there is a delay to take back later.
bool Hold(Lives* lives, ResourceId unlimitedId, const ResList& rewards) {
  int64_t seconds = 0;
  for (const ResData& reward : rewards) seconds += reward.id == unlimitedId ? reward.count : 0;
  if (!lives || seconds == 0) return false;
  lives->SetEnergyUnlimitedTimeDelay(seconds * kMillisecondsPerSecond);
  return true;
}

}  // namespace

void RewardClaim::Begin(const Args& args, int callbackAt, int reasonAt) {
  // A hold left from the previous batch ends before its rewards are replaced.
  ReleaseUnlimitedLives();
  _rewards = args.Get<ResList>(0);
  _callbacks.push_back(args.GetOr<Action<>>(callbackAt));
  // Without the reset, Double could credit an uncredited batch under the previous batch's reason.
  _creditReason.reset();
  if (!args.GetOr(reasonAt - 1, false)) return;
  _creditReason = args.GetOr<ItemChangeReasonArgs>(reasonAt);
  UserData::Instance().AddRes(_rewards, *_creditReason);
}

void RewardClaim::Double() {
  // Credits before the counts change: 50 credited at the start plus 50 here matches the 100 shown
  // afterwards. Crediting after the loop would add 100 and make 150.
  if (_creditReason) UserData::Instance().AddRes(_rewards, *_creditReason);
  for (ResData& reward : _rewards) {
    // A count that is an id names a thing, and twice that number would name another.
    if (!reward.CountIsAnId()) reward.count *= 2;
  }
}

void RewardClaim::HoldUnlimitedLives(bool screwLivesToo) {
  _holdsLives = !InTileLevel() && Hold(&EnergyModel::Instance(), ResourceId::Infinity_Energy, _rewards);
  _holdsScrewLives = screwLivesToo && !InScrewLevel() &&
                     Hold(ModeOf(GameMode::Screw).OwnLives(), ResourceId::SMInfinity_Energy, _rewards);
}

void RewardClaim::ReleaseUnlimitedLives() {
  if (std::exchange(_holdsLives, false) && EnergyModel::HasInstance())
    EnergyModel::Instance().SetEnergyUnlimitedTimeDelay(0);
  if (std::exchange(_holdsScrewLives, false) && ModeOf(GameMode::Screw).OwnLives())
    ModeOf(GameMode::Screw).OwnLives()->SetEnergyUnlimitedTimeDelay(0);
}

void RewardClaim::HoldUnlimitedLivesOf(ResList rewards) {
  _rewards = std::move(rewards);
  const auto unlimited = [](const ResData& reward) {
    return reward.id == ResourceId::Infinity_Energy || reward.id == ResourceId::SMInfinity_Energy;
  };
  if (std::ranges::any_of(_rewards, unlimited)) HoldUnlimitedLives(/*screwLivesToo=*/true);
}

Action<> RewardClaim::TakeAnswer() {
  // The list is emptied before a callback runs, so one that opens the window again joins a new
  // list. The action owns its callbacks and needs nothing from this object.
  return [callbacks = std::exchange(_callbacks, {})] {
    for (const Action<>& callback : callbacks) callback();
  };
}

void RewardClaim::FlyAndAnswer() {
  // The flight itself lets the unlimited lives show.
  _holdsLives = _holdsScrewLives = false;
  rewardScenes->FlyToBars(_rewards, TakeAnswer());
}

void RewardClaim::Answer() {
  ReleaseUnlimitedLives();
  TakeAnswer()();
}

bool RewardClaim::InTileLevel() { return rewardScenes->InTileLevel(); }

bool RewardClaim::InScrewLevel() { return rewardScenes->InScrewLevel(); }

}  // namespace velmora
