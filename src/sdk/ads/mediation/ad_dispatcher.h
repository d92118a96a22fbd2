#pragma once

#include "sdk/plugins/core/records.h"

namespace velmora::Nexlet::AdDispatcher {

// Dearest first, and the heavier of two that pay the same.
void SortAdUnits(AdsUnits& units);

// The dearest unit, or null if it is below the floor. A leading in-house unit wins only with the splitter on, and
// then only if it has bid or no other unit reaches the floor. A unit that takes its place always leaves the list.
AdsUnitPtr PickAdsUnitDefine(AdsUnits& sources, double ecpmFloor, bool uaBidding, bool uaSplitterEnabled,
                             bool removeOriginAdsUnit);

}  // namespace velmora::Nexlet::AdDispatcher
