#pragma once

#include <string>
#include <vector>

#include "sdk/plugins/core/records.h"

namespace velmora {
class Json;
}

namespace velmora::Nexlet {

// The circumstances in which an ad was chosen.
struct AdChoice {
  AD_Type type = AD_Type::Unknown;
  bool uaBidding = false;
  double splitterRate = 0;
  double countryEcpmFloor = 0;
  double noOpEcpmFloor = 0;
  double maxRevenue = 0;
  double levelPlayRevenue = 0;
  double uaRevenue = 0;
  std::vector<std::string> allInstanceId;
  // The in-house network's, as JSON.
  std::string extraData;
};

// The server's answer about a loaded ad.
struct BiddingVerdict {
  bool disposed = false;
  double disposeRate = 0;
  double userEcpmFloor = 0;
  double countryEcpmFloor = 0;
  std::string modelId;
};

// Reports to the attribution service. One that fails is logged and stops nothing.
namespace AdsEventReporter {

// The winner is null when nothing was chosen.
void ReportBidding(const AdChoice& choice, const AdsUnitDefine* winner);
void ReportAdsQueryDisposing(const AdsUnitDefine& unit, const BiddingVerdict& verdict);

// `step` is "loaded", "impression" or "clicked"; `source` names the reporter in the log.
void ReportAdInfo(const std::string& source, const std::string& step, const Callback<std::string()>& makeRecord);
// An empty text is an empty object, and one that is not JSON is left out.
void AddExtraData(Json& report, const std::string& extraData);

}  // namespace AdsEventReporter
}  // namespace velmora::Nexlet
