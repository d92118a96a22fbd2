/*
 * Decides whether the first-pay pack may be shown now and, if so, counts the showing in the
 * player's record. The checks run from the player's purchases through the daily limit and the
 * cooldown to the pack's place in the chain and its unlock level. True means that the showing is
 * already spent, so call it only when ready to show.
 */
#include "shop/offers/first_pay_showings.h"

#include "economy/utils/time_texts.h"
#include "framework/utils/time_utils.h"
#include "network/api_manager.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

bool TakeFirstPayPackShowing(StorageFirstPayPackData& data, const std::optional<FirstPayPackShopPort::Push>& push,
                             int passedLevels, const std::function<std::optional<int>(int packId)>& unlockLevel) {
  if (StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0 || data.IsBuy() || !push) return false;
  const std::vector<int>& chain = push->FirstPayPackChain;
  if (chain.size() != push->FirstPayPackNum.size()) return false;

  if (CommonUtils3::IsDayAfter(data.LastShowPackTime())) data.SetDayShowPackNum(0);
  if (data.DayShowPackNum() >= push->FirstPayPackLimit) return false;
  const int64_t now = APIManager::Instance().GetServerTime();
  // The signed difference makes a last showing later than now refuse, where an unsigned one would
  // wrap to a huge wait.
  if (now - static_cast<int64_t>(data.LastShowPackTime()) < int64_t{push->FirstPayPackCd} * kMillisecondsPerSecond)
    return false;

  // A damaged record's place below the chain counts as past its end.
  size_t place = data.CurShowPackIndex();
  if (place >= chain.size()) return false;
  // With counts 2 and 3, the third showing moves to the second pack and starts its count afresh.
  // The move stays even if the level check below refuses.
  if (data.CurPackShowNum() >= push->FirstPayPackNum[place]) {
    if (++place == chain.size()) return false;
    data.SetCurShowPackIndex(static_cast<int>(place));
    data.SetCurPackShowNum(0);
  }
  const std::optional<int> unlock = unlockLevel(chain[place]);
  if (!unlock || passedLevels < *unlock) return false;

  data.SetCurPackShowNum(data.CurPackShowNum() + 1);
  data.SetDayShowPackNum(data.DayShowPackNum() + 1);
  data.SetLastShowPackTime(static_cast<uint64_t>(now));
  return true;
}

}  // namespace velmora
