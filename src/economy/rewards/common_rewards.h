#pragma once

#include "economy/rewards/common_get_reward_controller.h"

// The common utilities that grant and show rewards.
namespace velmora::CommonUtils {

// Takes the first three props, coins, keys and both modes' lives, and ignores any other id.
void AddReward(ResourceId rewardCfgId, int num, const ItemChangeReasonArgs& bi);
void AddReward(int rewardCfgId, int num, const ItemChangeReasonArgs& bi);

// The first leaves the wallet as it is; the others credit it.
Ref<CommonGetRewardController> ShowReward(ResList rewards, Action<> callback = {});
Ref<CommonGetRewardController> ShowRewardUpdate(ResList rewards, const ItemChangeReasonArgs& bi,
                                                Action<> callback = {});
Ref<CommonGetRewardController> ShowRewardUpdate(int type, int num, const ItemChangeReasonArgs& bi,
                                                Action<> callback = {});

}  // namespace velmora::CommonUtils
