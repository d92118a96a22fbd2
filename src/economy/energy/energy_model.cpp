/*
 * Keeps the lives record in the home save, reading and writing it through the shared record
 * helpers, and counts a player as paying once the stored revenue exceeds zero cents.
 */
#include "economy/energy/energy_model.h"

#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

}  // namespace

Lives::Record EnergyModel::Load() const { return RecordOf(Home()); }

void EnergyModel::Save(const Record& record) { Keep(record, Home()); }

bool EnergyModel::HasPaid() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0; }

}  // namespace velmora
