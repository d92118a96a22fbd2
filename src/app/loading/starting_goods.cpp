/*
 * Pays a new player's opening coins, keys, boosts and energy into the wallet and the energy
 * models. RunOnce guards the tile goods and makes the first attempt at the screw mode's share.
 * Calls after that can reach only the screw share, which the profile's IsInit flag guards and
 * which needs a screw mode with lives of its own.
 */
#include "app/loading/starting_goods.h"

#include "app/modes.h"
#include "app/ports.h"
#include "configs/global_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "engine/timing/clock.h"
#include "framework/utils/common_utils.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

void GrantTileGoods() {
  constexpr auto kReason = ItemChangeReason::CreateProfile;
  const GlobalConfigManager& config = GlobalConfigManager::Instance();
  UserData& wallet = UserData::Instance();

  StorageManager::GetStorage<StorageHome>()->SetLocalFirstRunTimeStamp(Clock::UnixMilliseconds());
  wallet.AddRes(ResourceId::Coin, config.GetNumValue("InitCoin"), {kReason, "Coin"});
  wallet.AddRes(ResourceId::Key, config.GetNumValue("InitDeco"), {kReason, "Key"});
  for (const auto& boost : config.GetTableBoosts())
    wallet.AddRes(ResourceId{boost->id}, boost->initAmount, {kReason, boost->id});
  EnergyModel::Instance().AddEnergy(EnergyModel::Instance().MaxEnergyNum(), {kReason, "Energy"});
}

void InitSM() {
  constexpr auto kReason = ItemChangeReason::SmitemChangeReasonCreateProfile;
  Lives* lives = ModeOf(GameMode::Screw).OwnLives();
  // Returning before SetIsInit leaves the share owed, so a later GrantStartingGoods tries again.
  if (!lives) return;
  UserData& wallet = UserData::Instance();
  wallet.AddRes(ResourceId::SMCoin, ModeOf(GameMode::Screw).Setting("InitCoin"), {kReason, "SMCoin"});
  wallet.AddRes(ResourceId::SMKey, ModeOf(GameMode::Screw).Setting("InitDeco"), {kReason, "SMKey"});
  lives->AddEnergy(lives->MaxEnergyNum(), {kReason, "SMEnergy"});
  // Set only after the goods are added, as this flag is what stops later calls from granting them
  // twice.
  StorageManager::GetStorage<StorageSMHome>()->SetIsInit(true);
}

}  // namespace

void GrantStartingGoods() {
  const bool firstRun = StorageManager::Instance().RunOnce([] {
    GrantTileGoods();
    InitSM();
    StorageManager::Instance().SaveToLocal();
  });
  // Catches a profile whose flag is still unset, without paying the tile goods again.
  if (!firstRun && !StorageManager::GetStorage<StorageSMHome>()->IsInit()) InitSM();
}

}  // namespace velmora
