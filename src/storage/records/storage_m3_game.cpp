#include "storage/records/storage_m3_game.h"

#include "storage/records/activities/storage_activity.h"

namespace velmora {

template <>
struct FieldTraits<std::unique_ptr<StorageBase>> {
  using Held = std::unique_ptr<StorageBase>;

  static void FromJson(Held& record, const Json& json, const JsonOptions& options) { record->Fill(json, options); }
  static Json ToJson(const Held& record, const JsonOptions& options) { return record->ToJson(options); }
  static void Reset(Held& record) { record->Clear(); }
};

StorageActivity& StorageM3Game::ActivityData() { return static_cast<StorageActivity&>(*_activityData); }

const StorageActivity& StorageM3Game::ActivityData() const {
  return static_cast<const StorageActivity&>(*_activityData);
}

std::unique_ptr<StorageBase> StorageM3Game::DeclareActivityData() {
  Declare(&_activityData, "activityData");
  return std::make_unique<StorageActivity>();
}

template class StorageRecord<StorageM3Game>;

}  // namespace velmora
