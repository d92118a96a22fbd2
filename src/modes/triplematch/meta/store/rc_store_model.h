#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configs/rows/global_rows.h"
#include "engine/core/wiring.h"
#include "framework/core/singleton.h"
#include "modes/triplematch/core/config/store_config.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"

namespace velmora {

class Node;

// One entry of the store: its row of the mode's store sheet and its offer.
struct IFRcIAPItemData {
  RowPtr<TMatchLevel::Store> storeCfg;
  RowPtr<Rc::TMStore> shopCfg;
};

// The golden pass as the mode's store sells it; the pass fills this.
struct TMatchStorePassPort {
  virtual ~TMatchStorePassPort() = default;
  // Its activity runs and its golden pass is not bought.
  virtual bool IsShopShow() const { return false; }
  virtual bool IsOpen() const { return false; }
  virtual int ShopId() const { return 0; }
  virtual int EnergyMax() const { return 0; }
  virtual void OpenBuyWindow() {}
  // A golden pass paid in the store, with the store's transaction; the pass grants its own goods.
  virtual void OnPurchase(int /*shopId*/, const std::string& /*transactionId*/) {}
};
inline Port<TMatchStorePassPort> tripleMatchStorePass{"TripleMatchStorePass"};

// Which offers the mode's store lists for the player's group, how often each was bought, which follow-up takes a
// limited offer's place, and the grant of every paid purchase of the mode.
class IFRcStoreModel : public Singleton<IFRcStoreModel> {
 public:
  static constexpr int kCoinItem = 50001;

  const std::vector<RowPtr<TMatchLevel::Store>>& GetStores();
  static bool IsSetGroupId(const Rows<TMatchLevel::Mapping>& mapping) { return !mapping.empty(); }
  // Kept once joined, unless the offers' table could not be read then. The list may be joined again by any later call,
  // so a caller that asks the model more while walking it walks a copy.
  const std::vector<IFRcIAPItemData>& GetTMatchIAPItemDatas();
  bool IsInBundleList(int shopId);
  // The entry shown in the place of that offer; none once it is sold out.
  std::optional<IFRcIAPItemData> GetDrivedWithBundleList(int shopId);
  static int GetPurchasedTimes(int shopId);
  static void AddPurchasedTimes(int shopId, int cnt);
  // Counts the purchase and pays it out; golden passes go to the pass, with the store's transaction.
  void SendTMShopReward(const RowPtr<TableShop>& shopConfig, Node* from, bool isShopTmBundlePack, bool isBuDan,
                        const std::string& transactionId = {});

  // For tests, which change the player's group.
  void Forget() {
    storeList.clear();
    iapItemDatas.clear();
    joinedWithoutOffers = false;
  }

 private:
  std::vector<RowPtr<TMatchLevel::Store>> storeList;
  std::vector<IFRcIAPItemData> iapItemDatas;
  bool joinedWithoutOffers = false;
};

}  // namespace velmora
