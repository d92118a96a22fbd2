/*
 * Makes ad units stamped with the identity of the provider that creates them.
 */
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

AdsUnitPtr IAdsProvider::NewUnit(AD_Type type) const {
  auto unit = std::make_shared<AdsUnitDefine>();
  unit->type = type;
  // Param and name must be set before the first GetKey, which caches what it builds from them.
  unit->pluginParam = pluginDefine.pluginParam;
  unit->pluginName = pluginDefine.pluginName;
  unit->weight = _interstitialWeight;
  return unit;
}

}  // namespace velmora::Nexlet
