/*
 * Connects the activities' record to the tile game's record and counts kept payments.
 * StorageM3Game knows the record only as a StorageBase pointer, so the field traits, the two
 * accessors and the maker of the object are defined here. The payment functions read and write
 * decimal counts in the special flags.
 */
#include "storage/records/activities/storage_activity.h"

#include <charconv>

#include "storage/records/storage_m3_game.h"

namespace velmora {

template class StorageRecord<StorageActivity>;

// The tile game's record holds the activities' by a pointer to their base; it is made here, where its type is whole.
template <>
struct FieldTraits<std::unique_ptr<StorageBase>> {
  using Held = std::unique_ptr<StorageBase>;

  // Fills the object that is already there instead of making a new one, so the pointer must be set
  // before loading, and references from ActivityData() still refer to the same object afterwards.
  // Reset keeps the object in the same way.
  static void FromJson(Held& record, const Json& json, const JsonOptions& options) { record->Fill(json, options); }
  static Json ToJson(const Held& record, const JsonOptions& options) { return record->ToJson(options); }
  static void Reset(Held& record) { record->Clear(); }
};

// The cast is not checked at run time. It holds because DeclareActivityData makes a
// StorageActivity; putting any other type behind the pointer would be undefined behaviour.
StorageActivity& StorageM3Game::ActivityData() { return static_cast<StorageActivity&>(*_activityData); }

const StorageActivity& StorageM3Game::ActivityData() const {
  return static_cast<const StorageActivity&>(*_activityData);
}

std::unique_ptr<StorageBase> StorageM3Game::DeclareActivityData() {
  // Uses the traits above, which therefore have to stand before this function. Declare gets only
  // the field's address and key; the object itself is the return value, and the field must hold it
  // before ActivityData() is called.
  Declare(&_activityData, "activityData");
  return std::make_unique<StorageActivity>();
}

// No flag means 0, and a flag that is there means at least 1. So "3" gives 3, while "abc", "2x",
// "0", "-2" and a number too large for an int each give 1.
int KeptPayments(const StorageActivity& data, const std::string& key) {
  const auto& flags = data.SpecialFlag();
  if (!flags.ContainsKey(key)) return 0;
  const std::string& text = flags[key];
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The whole text has to be a number: for "2x" parsing succeeds with 2 but stops before the x, so
  // the count is not used.
  return error == std::errc() && end == text.data() + text.size() && count > 0 ? count : 1;
}

// The first payment writes "1" and the next "2". A flag without a count is replaced too: "abc"
// stands for one payment and becomes "2".
void AddKeptPayment(StorageActivity& data, const std::string& key) {
  data.SpecialFlag().Set(key, std::to_string(KeptPayments(data, key) + 1));
}

bool TakeKeptPayment(StorageActivity& data, const std::string& key) {
  const int kept = KeptPayments(data, key);
  if (kept == 0) return false;
  if (kept == 1) {
    // The flag has to go with the last payment. Writing "0" would not do, as KeptPayments reads
    // that as one payment and it could be taken again and again.
    data.SpecialFlag().Remove(key);
  } else {
    data.SpecialFlag().Set(key, std::to_string(kept - 1));
  }
  return true;
}

}  // namespace velmora
