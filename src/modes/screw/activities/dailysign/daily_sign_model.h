#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "configs/core/table.h"
#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "framework/core/singleton.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {
class StorageSMDailySign;
}

namespace velmora::ScrewScripts {

// The rows of the screw sign-in: a reward for each day, and the level that opens it.
namespace DailySignRows {

struct DailySign {
  int Id = 0;
  int Day = 0;
  bool IsPopular = false;
  std::vector<int> RewardIds;
  std::vector<int> RewardCount;

  FIELDS(DailySign, Id, Day, IsPopular, RewardIds, RewardCount);
};

// Only the first row is read: its value is the unlock level.
struct GlobalDailySign {
  int Id = 0;
  std::string Key;
  std::string Value;
  std::string Desc;

  FIELDS(GlobalDailySign, Id, Key, Value, Desc);
};

}  // namespace DailySignRows

// Reads the two tables the first time each is asked for; a table that is missing is tried again at the next ask.
class DailySignConfigManager : public Singleton<DailySignConfigManager> {
 public:
  static constexpr auto kPrefix = "ScrewExport/Configs/DailySign/dailysign_";

  const Rows<DailySignRows::DailySign>& DailySignList();
  const Rows<DailySignRows::GlobalDailySign>& GlobalDailySignList();

 private:
  template <class T>
  void TryLoad(std::optional<Rows<T>>& rows, std::string_view sheet);

  std::optional<Rows<DailySignRows::DailySign>> _dailySign;
  std::optional<Rows<DailySignRows::GlobalDailySign>> _globalDailySign;
};

enum class BonusState { Locked = 0, Active = 1, CanClaim = 2, Claimed = 3 };

// The screw mode's seven-day sign-in. From its unlock level one day is claimed a calendar day, day 1 to day 7 in
// order; a missed day loses nothing, and after the seventh the sign-in closes for good. Days turn at local midnight
// of the server's clock, and a day claimed on a clock set back brings the next one only after the latest day reached.
// The window pops up by itself at most once a run.
class DailySignModel : public Singleton<DailySignModel> {
 public:
  static constexpr int kDays = 7;
  static constexpr int64_t DaySeconds = 86400;

  // Once a run; later calls do nothing.
  void Init();
  // The second's step.
  void UpdateData();

  bool IsOpen() const;
  bool CanShowEntrance() const { return IsOpen(); }
  bool HasCanClaimReward() const;
  // Seconds until the next day can be claimed by the clock: to its next midnight, or to the end of the day claimed
  // last, or of the day reached at that claim, while the clock stands behind it.
  int GetEntranceTime() const;
  // The home queue's check; true at most once a run.
  bool CanPopupUI();
  bool CollectAll() const;
  bool IsCurDayItem(int day) const { return day == CurActivateDay; }
  BonusState GetState(int day) const;
  const Rows<DailySignRows::DailySign>& DailySignDatas() const { return _datas; }
  // As far as the shorter of the two lists goes.
  static ResList GetRewardData(const DailySignRows::DailySign& row);
  // The ids and the amounts, each joined by ",".
  static std::optional<std::pair<std::string, std::string>> GetBIParam(const ResList& rewards);
  // Pays the next day into the wallet, shows it and calls `onComplete`; nothing without a row for that day.
  void OnClaimed(Action<> onComplete);

  void DebugOpenUI();
  void DebugClearData() {}
  void DebugSetLastDay() {}

  int CurActivateDay = 1;

  // Local seconds of the server's clock.
  static uint64_t Now();

 private:
  static StorageSMDailySign& Record();
  void Refresh();
  void Reset();
  std::optional<int> UnlockLevel() const;

  Rows<DailySignRows::DailySign> _datas;
  std::vector<std::pair<int, BonusState>> _bonusStates;
  EventSubscriptions _listening;
  bool _hasPoped = false;
  uint64_t _curLoginTime = 0;
};

void RegisterScrewDailySign();

}  // namespace velmora::ScrewScripts
