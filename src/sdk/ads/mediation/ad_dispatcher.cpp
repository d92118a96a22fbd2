/*
 * Sorts the caller's list in place and picks from its head, passing over a leading in-house unit
 * when the rules prefer an outside one.
 */
#include "sdk/ads/mediation/ad_dispatcher.h"

#include <algorithm>

namespace velmora::Nexlet::AdDispatcher {
namespace {

bool IsInHouse(const AdsUnitPtr& unit) { return unit->pluginName == Constants::UA; }

AdsUnitPtr TakeOut(AdsUnits& units, AdsUnits::iterator place) {
  AdsUnitPtr unit = *place;
  units.erase(place);
  return unit;
}

}  // namespace

void SortAdUnits(AdsUnits& units) {
  // Floor and weight pairs (2, 9), (5, 1), (5, 3) become (5, 3), (5, 1), (2, 9). Full ties keep
  // their order.
  std::ranges::stable_sort(units, std::greater(),
                           [](const AdsUnitPtr& unit) { return std::pair(unit->ecpmFloor, unit->weight); });
}

AdsUnitPtr PickAdsUnitDefine(AdsUnits& sources, double ecpmFloor, bool uaBidding, bool uaSplitterEnabled,
                             bool removeOriginAdsUnit) {
  SortAdUnits(sources);
  // The head has the highest floor, so if it fails, all do.
  if (sources.empty() || sources.front()->ecpmFloor < ecpmFloor) return nullptr;
  if (IsInHouse(sources.front()) && !(uaBidding && uaSplitterEnabled)) {
    const auto outside = std::ranges::find_if_not(sources, IsInHouse);
    if (outside != sources.end() && (*outside)->ecpmFloor >= ecpmFloor) return TakeOut(sources, outside);
    if (!uaSplitterEnabled) return nullptr;
  }
  return removeOriginAdsUnit ? TakeOut(sources, sources.begin()) : sources.front();
}

}  // namespace velmora::Nexlet::AdDispatcher
