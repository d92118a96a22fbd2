#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageSafeCount;
extern template class StorageRecord<StorageSafeCount>;
// An amount kept as two random parts, so that a memory editor cannot find it by its value. It is never negative, and
// exact up to 2^24.
class StorageSafeCount : public StorageRecord<StorageSafeCount> {
 public:
  StorageSafeCount() = default;

  int GetValue() const;
  void SetValue(int value);

 protected:
  explicit StorageSafeCount(unsigned changeFlags) : _changeFlags(changeFlags) {}

 private:
  float _vc0 = Declare(&_vc0, "_vc0", kNotCleared);
  int _vc1 = Declare(&_vc1, "_vc1", kNotCleared);
  unsigned _changeFlags = 0;
};

// A balance of coins, which is saved as soon as it changes.
class StorageCoin : public StorageSafeCount {
 public:
  StorageCoin() : StorageSafeCount(kSaveNow) {}
};
using StorageSMCoin = StorageCoin;

}  // namespace velmora
