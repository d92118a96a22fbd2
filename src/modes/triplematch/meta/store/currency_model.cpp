/*
 * Reads and writes amounts by resource id straight in the mode's stored dictionary, holding no
 * copy of its own, so each change is seen by the next read.
 */
#include "modes/triplematch/meta/store/currency_model.h"

#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/split_counter.h"

namespace velmora {
namespace {

auto& Book() { return RcModel::StorageTMatch().UserResourceDic(); }

}  // namespace

int CurrencyModel::GetRes(int resourceId) const {
  const auto entry = Book().TryGetValue(resourceId);
  return entry && *entry ? (*entry)->GetValue() : 0;
}

void CurrencyModel::SetRes(int resourceId, int amount, bool /*dispathEvent*/) {
  Book().GetOrAdd(resourceId)->SetValue(amount < 1 ? 0 : amount);
}

bool CurrencyModel::CostRes(int resourceId, int amount, bool /*disEvent*/) {
  // The key is tested before the lookup, so a refused cost adds no entry. With 5 held, a cost of 7
  // returns false and leaves 5.
  if (amount < 1 || !Book().ContainsKey(resourceId)) return false;
  const auto& entry = Book()[resourceId];
  const int held = entry->GetValue();
  if (held < amount) return false;
  entry->SetValue(held - amount);
  return true;
}

void CurrencyModel::AddRes(int resourceId, int amount, bool /*disEvent*/) {
  if (amount <= 0) return;
  const auto entry = Book().GetOrAdd(resourceId);
  entry->SetValue(entry->GetValue() + amount);
}

}  // namespace velmora
