#pragma once

#include <string>

namespace velmora::DeviceHelper {

// The first id seen is kept in the profile, and so outlasts a change of the platform's.
std::string GetDeviceId();

}  // namespace velmora::DeviceHelper
