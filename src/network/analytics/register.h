#pragma once

namespace velmora {

// Connects the server connection and the locales to the analytics and to the remote config.
void RegisterAnalytics();

}  // namespace velmora
