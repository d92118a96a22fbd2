#include "economy/energy/energy_model.h"

#include "app/scenes/scene_fsm.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/core/numbers.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/global_ab_test.h"
#include "home/lobby/ui_home_main_controller.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_const_define.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

int Scaled(int price, float factor) { return Numbers::ToInt(factor * static_cast<float>(price)); }

}  // namespace

Lives::Record EnergyModel::Load() const {
  const StorageHome& home = Home();
  return {home.Energy(), home.LastAddEnergyTime(), home.UnlimitEnergyEndUTCTimeInSeconds()};
}

void EnergyModel::Save(const Record& record) {
  StorageHome& home = Home();
  home.SetEnergy(record.energy);
  home.SetLastAddEnergyTime(record.lastAddEnergyTime);
  home.SetUnlimitEnergyEndUTCTimeInSeconds(record.unlimitedEndSeconds);
}

bool EnergyModel::HasPaid() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0; }

int EnergyModel::BuyEnergyCoin() const {
  int price = GlobalABTest::Instance().EnergyGemPrice();
  if (!CommonUtils::IsSameDayWithToday(Home().BuyEnergyTime()) && !HasPaid()) price = Scaled(price, discout);
  const auto ads = AdConfigHandle::Instance().GetCommon();
  return ads && ads->EnergyRefillCoef != 0 ? Scaled(price, ads->EnergyRefillCoef) : price;
}

bool EnergyModel::BuyEnergyWithDiamond(Action<> finishCall) {
  UserData& wallet = UserData::Instance();
  const int price = BuyEnergyCoin();
  if (IsEnergyFull() || !wallet.CanAford(ResourceId::Coin, price)) return false;

  if (SceneFsm::Instance().IsInHome()) UIHomeMainController::MoneyAnim(ResourceId::Coin, price, /*time=*/1);
  const ItemChangeReasonArgs reason{ItemChangeReason::BuyEnergy};
  wallet.CosumeRes(ResourceId::Coin, price, reason);
  const ResData refill(ResourceId::Energy, MaxEnergy() - EnergyNumber());
  CommonGetRewardController::ShowAndUpdateUserData({refill}, reason, std::move(finishCall));
  return true;
}

int EnergyModel::GerRvEnergy() const {
  const ResList bonus = AdConfigHandle::Instance().GetBonus(ADConstDefine::RV_ForEnergy);
  return !bonus.empty() && bonus.front().id == ResourceId::Energy ? bonus.front().count : 0;
}

}  // namespace velmora
