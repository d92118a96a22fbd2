#pragma once

#include "framework/core/singleton.h"

namespace velmora {

// A seven-day login calendar by whole UTC days of the device's clock: days in a row pick today's cell, and collecting
// marks the day. It pays nothing, and nothing in the game opens it.
class DailyBonusModel : public Singleton<DailyBonusModel> {
 public:
  static constexpr int DailyDays = 7;
  enum class BonusState { NotCanClaim = 0, CanClaim = 1, NextDayCanClaim = 2, Claimed = 3 };

  bool IsOpen() const;
  int CheckConsecutiveLoginDays();
  BonusState GetDailyBonusState(int day);
  bool CheckIsHaveCanClaim();
  bool ClaimBonus(int day, bool disEvent = false, int ratio = 1);
  bool IsDailyBonusPopingUp() const;
  bool ShouldShowDailyBonusIcon() const { return false; }

  static int Today();
};

}  // namespace velmora
