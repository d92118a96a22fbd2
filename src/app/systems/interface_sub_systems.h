#pragma once

#include <map>

#include "engine/layout/layout.h"
#include "framework/core/sub_system.h"

namespace velmora {

class UISubSystem : public GlobalSystem<UISubSystem>, public IInitable {
 public:
  void Init() override;
  void Release() override {}
};

enum class PrefabName {
  UIShopBaseBundleItem,
  UIShopBaseCommodityItem,
  UIShopBaseCommodityAbbreviationItem,
  UIShopBaseBundleCommodityItem1,
  UIShopTimeLimitedActivityBundleItem1,
  UIShopTimeLimitedActivityBundleItem2,
};

// Layouts that are kept ready for the shop.
class PreloadSubSystem : public GlobalSystem<PreloadSubSystem>, public IInitable {
 public:
  void Init() override {}
  void Release() override;

  // Null for one that has not been preloaded.
  LayoutPtr GetPrefab(PrefabName resName) const;
  int ExceptTag() const;
  void SetExceptTag(int tag);

  std::map<PrefabName, LayoutPtr> PreloadPrefabs;
};

}  // namespace velmora
