#include "storage/records/activities/storage_activity.h"

#include <charconv>

namespace velmora {

template class StorageRecord<StorageActivity>;

int KeptPayments(const StorageActivity& data, const std::string& key) {
  const auto& flags = data.SpecialFlag();
  if (!flags.ContainsKey(key)) return 0;
  const std::string& text = flags[key];
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count > 0 ? count : 1;
}

void AddKeptPayment(StorageActivity& data, const std::string& key) {
  data.SpecialFlag().Set(key, std::to_string(KeptPayments(data, key) + 1));
}

bool TakeKeptPayment(StorageActivity& data, const std::string& key) {
  const int kept = KeptPayments(data, key);
  if (kept == 0) return false;
  if (kept == 1) {
    data.SpecialFlag().Remove(key);
  } else {
    data.SpecialFlag().Set(key, std::to_string(kept - 1));
  }
  return true;
}

}  // namespace velmora
