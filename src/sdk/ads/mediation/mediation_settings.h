#pragma once

#include <cstdint>

namespace velmora::Nexlet {

// What the server says of choosing and discarding ads. A failed request changes nothing.
class MediationSettings {
 public:
  // Asks the server at the first call, and then every five minutes.
  void Tick(float deltaTime);
  // Whether an in-house ad may win at all.
  bool UaSplitterEnabled() const { return uaSplitterRate > 0; }

  // The chance that the in-house network bids at a choice.
  double uaSplitterRate = 0;
  // Only reported.
  double uaSplitterEcpmFloor = 0;
  // An ad that pays less is never played.
  double noOpEcpmFloor = 0;
  // Whether the server is asked about each loaded ad.
  bool adsDisposeEnabled = true;
  // Milliseconds.
  int64_t reloadDelayWhenDisposed = 10'000;

 private:
  void FetchSplitter();
  void FetchBidding();

  float _secondsToRefresh = 0;
};

}  // namespace velmora::Nexlet
