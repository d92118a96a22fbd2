#pragma once

#include "framework/device/device_helper.h"

namespace velmora::DeviceHelper {

// How the device reaches the server now, as the connection last saw it.
NetworkStatus GetNetworkStatus();

}  // namespace velmora::DeviceHelper
