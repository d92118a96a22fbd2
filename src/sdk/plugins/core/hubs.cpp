/*
 * Creates the shared hub and forwards counted events to whichever services are set.
 */
#include "sdk/plugins/core/hubs.h"

namespace velmora::Nexlet {

PluginHubs& PluginHubs::Instance() {
  // Never deleted, so it stays usable even while other static objects are destroyed.
  static PluginHubs* const instance = new PluginHubs();
  return *instance;
}

void PluginHubs::TrackAdjustEvent(const std::string& name, const std::string& json) const {
  if (_dataProvider) _dataProvider->TrackEvent(name, 0, json);
}

void PluginHubs::LogAdEvent(AD_Type adType, AD_Event_Type eventType) const {
  if (_loginService) _loginService->LogAdEvent(adType, eventType);
}

}  // namespace velmora::Nexlet
