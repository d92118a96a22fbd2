#pragma once

#include <string>
#include <vector>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "framework/core/manager.h"
#include "framework/events/sdk_events.h"

namespace velmora {

class StorageDailySign;

// The seven-day sign-in: one row of the table a local day, by the server's clock, and only after the row before was
// claimed. A row may pay a room's piece, which then cannot be had for a video until the sign-in has paid it. Its week
// is set up on the profile of each start of the game, and again on a profile taken from the server.
class DailySignModel : public Manager<DailySignModel>, private IEventHandler<ProfileReplacedEvent> {
 public:
  static constexpr int DailyDays = 7;
  static constexpr int DaySeconds = 86400;
  enum State { NotClaimable = 0, Claimable = 1, Claimed = 2 };

  bool IsOpen() const;
  bool CheckIsHaveCanClaim();
  int GetDailySignState(int day);
  int GetCurDailySignState();
  bool IsCurDayItem(const TableDailySign* row) const;
  bool IsPopularShow() const;
  ResList GetRewardData(const TableDailySign& row) const;
  const Rows<TableDailySign>& DailySignDatas() const { return _week; }

  void CheckOrUpdateData();
  bool IsActiveNewDay();
  void InitData();
  bool TryClaimBonus(Action<> finishCall);
  bool IsCanPopupUI();
  bool CheckIsDailySignRoomNode(int roomNodeId, std::string* lockTips) const;
  void OpenMainUI();

  void DebugClearData();
  void DebugOpenUI();
  void DebugSetLastDay();

  static StorageDailySign& Record();
  // The local day by the server's clock, and the seconds that it counts from.
  static uint64_t LocalSeconds();
  static int Today() { return static_cast<int>(LocalSeconds() / DaySeconds); }

 protected:
  void InitImmediately() override;

 private:
  void OnNotify(const ProfileReplacedEvent& event) override;

  Rows<TableDailySign> _week;
};

}  // namespace velmora
