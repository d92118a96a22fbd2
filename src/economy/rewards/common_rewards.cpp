/*
 * Grants single rewards without a window, and offers short ways into the common reward window.
 * AddReward sends props, coins and keys to the wallet and lives to the model of the mode they
 * belong to. The ShowReward calls forward to CommonGetRewardController, so what they return may be
 * empty.
 */
#include "economy/rewards/common_rewards.h"

#include "app/modes.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "framework/utils/time_utils.h"

namespace velmora::CommonUtils {

void AddReward(ResourceId rewardCfgId, int num, const ItemChangeReasonArgs& bi) {
  const bool isScrew = rewardCfgId == ResourceId::SMEnergy || rewardCfgId == ResourceId::SMInfinity_Energy;
  // The Screw mode may have no lives of its own; the pointer is then null and a reward of its
  // lives is dropped.
  Lives* lives = isScrew ? ModeOf(GameMode::Screw).OwnLives() : &EnergyModel::Instance();
  switch (rewardCfgId) {
    case ResourceId::Back:
    case ResourceId::SuperBack:
    case ResourceId::Shuffle:
    case ResourceId::Coin:
    case ResourceId::Key: UserData::Instance().AddRes(rewardCfgId, num, bi); break;
    case ResourceId::Energy:
    case ResourceId::SMEnergy:
      if (lives) lives->AddEnergy(num, bi);
      break;
    case ResourceId::Infinity_Energy:
    case ResourceId::SMInfinity_Energy:
      // For unlimited lives `num` is in seconds. It is widened before multiplying because 30 days,
      // 2,592,000 seconds, come to 2,592,000,000 milliseconds, more than a 32-bit int holds.
      if (lives) lives->AddEnergyUnlimitedTime(int64_t{num} * kMillisecondsPerSecond, bi);
      break;
    default: break;
  }
}

void AddReward(int rewardCfgId, int num, const ItemChangeReasonArgs& bi) {
  AddReward(ResourceId{rewardCfgId}, num, bi);
}

Ref<CommonGetRewardController> ShowReward(ResList rewards, Action<> callback) {
  return CommonGetRewardController::Show(std::move(rewards), std::move(callback));
}

Ref<CommonGetRewardController> ShowRewardUpdate(ResList rewards, const ItemChangeReasonArgs& bi, Action<> callback) {
  return CommonGetRewardController::ShowAndUpdateUserData(std::move(rewards), bi, std::move(callback));
}

Ref<CommonGetRewardController> ShowRewardUpdate(int type, int num, const ItemChangeReasonArgs& bi, Action<> callback) {
  // Wraps the single reward in a list, so both forms share one path.
  return ShowRewardUpdate({ResData(type, num)}, bi, std::move(callback));
}

}  // namespace velmora::CommonUtils
