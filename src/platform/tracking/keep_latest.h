#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace velmora {

// Nothing collects what a desktop service is told, so it must not pile up.
template <class T>
void KeepLatest(std::deque<T>& reports, T report) {
  constexpr size_t kMostReports = 256;
  if (reports.size() >= kMostReports) reports.pop_front();
  reports.push_back(std::move(report));
}

}  // namespace velmora
