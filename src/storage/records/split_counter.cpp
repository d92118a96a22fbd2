#include "storage/records/split_counter.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/core/random.h"

namespace velmora {
namespace {

constexpr float kScale = 8;

}  // namespace

int StorageSafeCount::GetValue() const { return Numbers::RoundToInt(_vc0 * kScale + static_cast<float>(_vc1)); }

void StorageSafeCount::SetValue(int value) {
  // Not the shared generator: earning a coin must not change how a seeded level goes on.
  static RandomGenerator generator;

  if (value == GetValue()) return;
  value = std::max(value, 0);
  _vc1 = Numbers::FloorToInt(generator.Value() * static_cast<float>(value));
  _vc0 = static_cast<float>(value - _vc1) / kScale;
  MarkProfileChanged(_changeFlags);
}

template class StorageRecord<StorageSafeCount>;

}  // namespace velmora
