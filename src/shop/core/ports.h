#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "engine/core/wiring.h"
#include "platform/store/store_service.h"

// What the shop needs from the activities and the other modes, and its model from its own offers and windows.
namespace velmora {

// What a paid row of the shop table does to the shop's offers and windows, which stand on its model.
struct ShopPayoutPort {
  virtual ~ShopPayoutPort() = default;
  // Moves the pushed offers on, and lets the window that offered the row know.
  virtual void RetireOffer(const TableShop& row) {}
  // Ends the start pack, and answers what the row sold as it.
  virtual ResList TakeStartPack(const TableShop& row) { return {}; }
  virtual void AddIapPiggyReward() {}
};
inline Port<ShopPayoutPort> shopPayout{"ShopPayout"};

struct PassShopPort {
  virtual ~PassShopPort() = default;
  // While its entrance shows and its gold pass has not been bought.
  virtual std::optional<int> TryGetShopId() const { return std::nullopt; }
  // With the source type 0.
  virtual void OpenBuyWindow() {}
};
inline Port<PassShopPort> battlePassShop{"BattlePassShop"};
inline Port<PassShopPort> battleCatPassShop{"BattleCatPassShop"};

// The tile level's revive window, which offers a pack of its own.
struct ReviveShopPort {
  virtual ~ReviveShopPort() = default;
  // Tells the open revive window, if there is one, that its pack was bought.
  virtual void PackBought() {}
};
inline Port<ReviveShopPort> reviveShop{"ReviveShop"};

struct FirstPayPackShopPort {
  // The module's first PackPush row.
  struct Push {
    int FirstPayPackCd = 0;
    std::vector<int> FirstPayPackChain;
    std::vector<int> FirstPayPackNum;
    int FirstPayPackLimit = 0;
  };

  virtual ~FirstPayPackShopPort() = default;
  virtual std::optional<Push> GetPackPush() const { return std::nullopt; }
  // Nothing when there is no such pack.
  virtual std::optional<int> UnlockLevel(int /*packId*/) const { return std::nullopt; }
  // Of the pack at that place in the chain.
  virtual ResList GetPackReward(int /*index*/) const { return {}; }
  virtual void BITileIcebreakPackGet() {}
  virtual void CloseWindow() {}
};
inline Port<FirstPayPackShopPort> firstPayPackShop{"FirstPayPackShop"};

struct FreeCoinsOfferPort {
  virtual ~FreeCoinsOfferPort() = default;
  // Opens the popup if its own rules allow.
  virtual void CanShowUI() {}
};
inline Port<FreeCoinsOfferPort> freeCoinsOffer{"FreeCoinsOffer"};

// The debug overlay that follows the pack chains.
struct OfferLogPort {
  virtual ~OfferLogPort() = default;
  virtual void NewerPackShown() {}
  // The energy purchase window has opened.
  virtual void EnergyWindowShown() {}
};
inline Port<OfferLogPort> offerLog{"OfferLog"};

}  // namespace velmora
