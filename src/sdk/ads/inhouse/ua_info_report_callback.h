#pragma once

#include <string>

#include "sdk/ads/inhouse/ua_sdk_callbacks.h"
#include "sdk/plugins/core/ad_types.h"

// Tells the attribution service of each in-house ad that is loaded, shown or clicked.
namespace velmora::Nexlet::UaInfoReportCallback {

// May be called again.
void Setup();
std::string Convert(AD_Type type, const UA::UaAdInfo& info);

}  // namespace velmora::Nexlet::UaInfoReportCallback
