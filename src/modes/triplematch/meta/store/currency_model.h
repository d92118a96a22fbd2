#pragma once

#include "framework/core/singleton.h"

namespace velmora {

// A book of the mode's currencies by resource id, kept in the profile as split counters. An amount never goes below 0.
// The flags that would announce a change are kept for callers; the book announces nothing.
class CurrencyModel : public Singleton<CurrencyModel> {
 public:
  // 0 for an id never written, which stays unwritten.
  int GetRes(int resourceId) const;
  // Below 1 stores 0.
  void SetRes(int resourceId, int amount, bool dispathEvent = false);
  // False, with nothing changed, for an amount below 1, an id never written or too little in the book.
  bool CostRes(int resourceId, int amount, bool disEvent = false);
  // Nothing for an amount of 0 or less.
  void AddRes(int resourceId, int amount, bool disEvent = false);
};

}  // namespace velmora
