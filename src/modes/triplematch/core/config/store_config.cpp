/*
 * Finds store offers by their own Id or by the StoreId of the shop row they sell, and loads the
 * sheet by name.
 */
#include "modes/triplematch/core/config/store_config.h"

#include <stdexcept>

namespace velmora {

void TMStoreConfigManager::tryLoad(std::string_view subModule) {
  if (subModule != "tmstore") throw std::out_of_range("subModule");
  _rows.All();
}

RowPtr<Rc::TMStore> TMStoreConfigManager::GetShopCfgById(int id) {
  return FindRow(TMStoreList(), &Rc::TMStore::Id, id);
}

RowPtr<Rc::TMStore> TMStoreConfigManager::GetShopCfgByShopId(int shopId) {
  return FindRow(TMStoreList(), &Rc::TMStore::StoreId, shopId);
}

}  // namespace velmora
