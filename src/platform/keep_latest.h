#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace velmora {

inline constexpr size_t kMostReports = 256;

// Nothing collects what a desktop or scripted service is told, so it must not pile up: only the latest are kept.
template <class Reports>
void KeepLatest(Reports& reports, typename Reports::value_type report) {
  if (reports.size() >= kMostReports) reports.erase(reports.begin());
  reports.push_back(std::move(report));
}

}  // namespace velmora
