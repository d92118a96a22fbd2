#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

AdsUnitPtr IAdsProvider::NewUnit(AD_Type type) const {
  auto unit = std::make_shared<AdsUnitDefine>();
  unit->m_Type = type;
  unit->m_PluginParam = m_PluginDefine.m_PluginParam;
  unit->m_PluginName = m_PluginDefine.m_PluginName;
  unit->m_Weight = m_InterstitialWeight;
  return unit;
}

}  // namespace velmora::Nexlet
