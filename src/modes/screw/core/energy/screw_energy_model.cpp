/*
 * Supplies the shared lives rules with what is particular to this mode: where the record is kept,
 * its settings, the raised cap and the refill price. Load and Save both go to the home record, and
 * no copy is held here.
 */
#include "modes/screw/core/energy/screw_energy_model.h"

#include "configs/ad_const_define.h"
#include "economy/rewards/lives_refill.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"

namespace velmora::ScrewScripts {
namespace {

StorageSMHome& Home() { return *StorageManager::GetStorage<StorageSMHome>(); }

}  // namespace

Lives::Record EnergyModel::Load() const { return RecordOf(Home()); }

void EnergyModel::Save(const Record& record) { Keep(record, Home()); }

int EnergyModel::Setting(std::string_view key) const { return GlobalConfigManager::Instance().GetNumValue(key); }

std::optional<int> EnergyModel::RaisedCap() const {
  if (isUseBattlePassMax && isUseBattlePassMax()) return Setting("MaxUserEnergyUp");
  return std::nullopt;
}

// The ad configuration scales the price, where a factor of 0 counts as unset. The product is cut
// towards zero: a price of 25 with factor 0.5 gives 12.
int EnergyModel::BuyEnergyCoin() const {
  const int price = Setting("EnergyGemPrice");
  const auto ads = AdConfigHandle::Instance().GetCommon();
  if (!ads) return price;
  const float factor = ads->EnergyRefillCoef == 0 ? 1.0f : ads->EnergyRefillCoef;
  return static_cast<int>(static_cast<float>(price) * factor);
}

// Fullness is checked first, so no price is worked out for a refill that has no room.
bool EnergyModel::BuyEnergyWithDiamond(Action<> finishCall) {
  if (IsEnergyFull()) return false;
  return BuyLivesRefill(*this, ResourceId::SMEnergy, ResourceId::SMCoin, BuyEnergyCoin(),
                        ItemChangeReason::SmitemChangeReasonBuyEnergy, std::move(finishCall));
}

int EnergyModel::GerRvEnergy() const { return LivesOfAd(ADConstDefine::RV_ForEnergy_SCREW, ResourceId::SMEnergy); }

}  // namespace velmora::ScrewScripts
