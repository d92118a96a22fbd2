#include "economy/rewards/lives_refill.h"

#include "configs/ad_const_define.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "engine/core/numbers.h"
#include "framework/utils/common_time.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

int Scaled(int price, float factor) { return Numbers::ToInt(factor * static_cast<float>(price)); }

}  // namespace

int EnergyModel::BuyEnergyCoin() const {
  int price = tileRewards->LivesRefillPrice();
  // Cheap once a day, from the day after the last refill bought: a clock set back keeps that day, so that neither the
  // day behind nor the clock put right again sells a second one cheap. A refill dated after tomorrow was bought on a
  // clock run ahead, and holds back no day once the clock is put right.
  const int64_t last = StorageManager::GetStorage<StorageHome>()->BuyEnergyTime();
  if ((CommonUtils::IsBeforeToday(last) || CommonUtils::IsAfterTomorrow(last)) && !HasPaid())
    price = Scaled(price, discout);
  const float factor = rewardVideos->LivesRefillFactor();
  return factor != 0 ? Scaled(price, factor) : price;
}

bool BuyLivesRefill(Lives& lives, ResourceId life, ResourceId currency, int price, ItemChangeReason why,
                    Action<> finishCall) {
  UserData& wallet = UserData::Instance();
  if (lives.IsEnergyFull() || !wallet.CanAford(currency, price)) return false;

  homeSpending->ShowSpent(currency, price);
  const ItemChangeReasonArgs reason{why};
  wallet.CosumeRes(currency, price, reason);
  const ResData refill(life, lives.MaxEnergy() - lives.EnergyNumber());
  CommonGetRewardController::ShowAndUpdateUserData({refill}, reason, std::move(finishCall));
  return true;
}

int LivesOfAd(std::string_view placement, ResourceId life) {
  const ResList bonus = rewardVideos->Bonus(placement);
  return !bonus.empty() && bonus.front().id == life ? bonus.front().count : 0;
}

bool EnergyModel::BuyEnergyWithDiamond(Action<> finishCall) {
  return BuyLivesRefill(*this, ResourceId::Energy, ResourceId::Coin, BuyEnergyCoin(), ItemChangeReason::BuyEnergy,
                        std::move(finishCall));
}

int EnergyModel::GerRvEnergy() const { return LivesOfAd(ADConstDefine::RV_ForEnergy, ResourceId::Energy); }

}  // namespace velmora
