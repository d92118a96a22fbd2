#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configs/core/table.h"
#include "economy/wallet/res_data.h"
#include "engine/render/sprite.h"
#include "framework/core/manager.h"
#include "sdk/ad_config/ad_rows.h"

namespace velmora {

class StorageAdData;

// The shop of daily videos: a chain of rewards, each paid for one video and unlocked after a wait counted from the
// video before; a new chain comes on each later local day. Times are milliseconds of the device's local wall clock.
// It lasts one start of the game, whose ad settings name the chain.
class DailyRVModel : public Manager<DailyRVModel> {
 public:
  using Item = RowPtr<Ad::RVshopResource>;

  // Ids of the chain's list without a row of their own are passed over, as a reward of another type is.
  const std::vector<Item>& GetCurRVShopList();
  bool IsRVShopOpen() const;
  void UpdateRVShopState();
  void RefreshRVShopList();
  void LevelPassed4RVShop(int passedCount);
  bool CheckRVShopListReward(int elementIdx);
  bool RVShopFinishItem(const Ad::RVshopResource& item, int elementIdx);
  bool HasGotInCurRVShopList(int elementIdx) const;
  bool HasFinishedCDInCurRVShopList(int elementIdx);
  bool IsRVShopListFinished(int elementIdx);
  bool IsRVShopItemInCurListPurple(int elementIdx);
  std::string GetCurRVShopListRestTimeString() const;
  std::string GetCurRVShopListPerItemCDTimeString(int elementIdx);
  int CurRvShopElementIdx() const;
  void DebugRefreshRVShopList();

  bool Time2PopUpRVShop();
  static bool IsNoConstrainRV(std::string_view placement);
  bool IsLastIndexInCurRVShopList(int elementIdx);
  // The current item's icons in turn, one a call; none once the chain is done.
  SpritePtr GetCurRVShopListItemImg();

  // The video of the current item has ended.
  void RecordVideoStart();
  // The rewards of the item, or nothing with a logged reason when its lists do not pair up.
  static std::optional<ResList> RewardsOf(const Ad::RVshopResource& item);
  // The current item is still cooling: its video must wait.
  bool IsCooling(int elementIdx);

  static StorageAdData& Record();
  static int64_t Now();

 private:
  int64_t CooledAt(int elementIdx);

  std::vector<Item> _rVshopResources;
  std::vector<int> _colorList;
  size_t _curRvListItemSpsIndex = 0;
};

}  // namespace velmora
