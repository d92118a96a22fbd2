#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

AdsUnitPtr IAdsProvider::NewUnit(AD_Type type) const {
  auto unit = std::make_shared<AdsUnitDefine>();
  unit->m_Type = type;
  unit->pluginParam = pluginDefine.pluginParam;
  unit->m_PluginName = pluginDefine.m_PluginName;
  unit->m_Weight = _interstitialWeight;
  return unit;
}

}  // namespace velmora::Nexlet
