#include "modes/triplematch/core/config/store_config.h"

#include <stdexcept>

namespace velmora {

void TMStoreConfigManager::tryLoad(std::string_view subModule) {
  if (subModule != "tmstore") throw std::out_of_range("subModule");
  _rows.All();
}

RowPtr<Rc::TMStore> TMStoreConfigManager::GetShopCfgById(int id) {
  for (const auto& row : TMStoreList()) {
    if (row->Id == id) return row;
  }
  return nullptr;
}

RowPtr<Rc::TMStore> TMStoreConfigManager::GetShopCfgByShopId(int shopId) {
  for (const auto& row : TMStoreList()) {
    if (row->StoreId == shopId) return row;
  }
  return nullptr;
}

}  // namespace velmora
