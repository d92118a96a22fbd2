/*
 * Translates the reachability that APIManager reports into a NetworkStatus, with Unknown for a
 * value outside the three cases.
 */
#include "network/network_status.h"

#include "network/api_manager.h"

namespace velmora::DeviceHelper {

NetworkStatus GetNetworkStatus() {
  switch (APIManager::Instance().GetNetworkStatus()) {
    case Reachability::NotReachable: return NetworkStatus::NoNetwork;
    case Reachability::CarrierData: return NetworkStatus::Cellular;
    case Reachability::LocalNetwork: return NetworkStatus::Wifi;
  }
  return NetworkStatus::Unknown;
}

}  // namespace velmora::DeviceHelper
