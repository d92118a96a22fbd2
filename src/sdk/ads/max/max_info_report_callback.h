#pragma once

#include <string>

#include "engine/scene/component.h"
#include "sdk/plugins/core/ad_types.h"

namespace velmora {
struct NetworkAdInfo;
}

namespace velmora::Nexlet {

class MaxPlugin;

// Hears from the phone's side of each outside ad that is loaded, shown or clicked, and passes its record on to the
// attribution service with the id of that load.
class MaxInfoReportCallback : public Component {
 public:
  static constexpr char CallbackObjectName[] = "[MaxInfoReport]";

  METHODS(MaxInfoReportCallback, OnLoaded, OnImpression, OnClicked);

  static void Setup(MaxPlugin* plugin);
  // Throws JsonError for a text that is no object.
  static std::string FillInstanceId(const std::string& json);
  static std::string Convert(AD_Type type, const NetworkAdInfo& info);

  void OnLoaded(const std::string& message) { Receive("loaded", message); }
  void OnImpression(const std::string& message) { Receive("impression", message); }
  void OnClicked(const std::string& message) { Receive("clicked", message); }

  // The same reports from the network's own ad info, for a platform whose phone side sends none.
  static void OnAdLoaded(AD_Type type, const NetworkAdInfo& info) { Receive("loaded", Convert(type, info)); }
  static void OnAdDisplayed(AD_Type type, const NetworkAdInfo& info) { Receive("impression", Convert(type, info)); }
  static void OnAdClicked(AD_Type type, const NetworkAdInfo& info) { Receive("clicked", Convert(type, info)); }

 private:
  static void Receive(const std::string& step, const std::string& message);
  void Update() override;
};

}  // namespace velmora::Nexlet
