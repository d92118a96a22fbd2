#include "economy/energy/energy_model.h"

#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

}  // namespace

Lives::Record EnergyModel::Load() const {
  const StorageHome& home = Home();
  return {home.Energy(),
          home.LastAddEnergyTime(),
          home.UnlimitEnergyEndUTCTimeInSeconds(),
          home.LastEnergyCheckTime(),
          home.UnlimitedSecondsMovedBack(),
          home.UnlimitedSecondsBehindTheServer()};
}

void EnergyModel::Save(const Record& record) {
  StorageHome& home = Home();
  home.SetEnergy(record.energy);
  home.SetLastAddEnergyTime(record.lastAddEnergyTime);
  home.SetUnlimitEnergyEndUTCTimeInSeconds(record.unlimitedEndSeconds);
  home.SetLastEnergyCheckTime(record.lastCheckTime);
  home.SetUnlimitedSecondsMovedBack(record.unlimitedSecondsMovedBack);
  home.SetUnlimitedSecondsBehindTheServer(record.unlimitedSecondsBehindTheServer);
}

bool EnergyModel::HasPaid() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0; }

}  // namespace velmora
