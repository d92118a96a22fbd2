#pragma once

#include <string>

#include "configs/core/table.h"
#include "economy/wallet/res_data.h"
#include "engine/routines/routine.h"
#include "framework/core/singleton.h"
#include "sdk/ad_config/ad_rows.h"

namespace velmora {

class StoragePigbank;

// How a bank is emptied.
enum class M3PigBankType { AD, IAP };

// A bank that gains coins with every won level. Once it holds enough it can be emptied into the wallet, by a purchase
// or by watching ads. It lasts for a set time, and after a pause a new one begins.
class PiggyBankModel : public Singleton<PiggyBankModel> {
 public:
  PiggyBankModel();

  bool IsPiggyBankLocked() const;
  // Whether the player's group has banks at all.
  bool HasPiggyBank() const;
  bool IsAlwaysOpen() const;
  // Outside that time, this and the next also forget which popups have been shown.
  bool IsInPiggyBankActiveTime();
  bool IsPiggyBankOpen();
  bool IsAllReward() const;

  // Starts the next bank when it is due.
  void UpdatePiggyBank();
  // 0 starts a bank, and -1 leaves none.
  void ResetPiggyBank(int index);
  void DebugResetPiggy();

  // Null when there is no bank.
  RowPtr<Ad::PiggyBank> PigBankConfig() const;
  M3PigBankType GetPigBankType() const;
  int GetPigBankMaxExpCoin() const;
  int GetPigBankCurrValue() const;
  float GetPigBankSliderValue() const;
  // What the lobby shows until the newest coins have flown in.
  int GetPrevValue() const { return _preValue; }
  int GetNeedCoin() const;
  bool IsCurPiggyFull() const;
  bool CanPiggyGet() const;
  std::string GetCurPiggyLeftTime() const;
  std::string GetWatchProgressStr() const;
  int BackHomeCd() const { return _backHomeCd; }
  int LevelLockPerDay() const { return _levelLockPerDay; }

  // A yes from either counts as a showing.
  bool CanPiggyShowWhenHalfFull();
  bool CanPiggyPopToday();

  // Adds the coins of a won level.
  bool AwardPigBank();
  void AddIapPiggyReward();
  void AddOrCheckPiggyReward(int count);
  // Shows coins that are in the wallet already.
  void ClaimPigBank(const ResList& rewards);
  Routine FlyPigBankCollect();

 private:
  static StoragePigbank& Record();
  void StartBank(bool isAlwaysOpen);
  void KeepWindowWithinItsLength();
  void NotePop(int popsToday);
  void Empty();

  int _unlockLevel = 15;
  int _preValue = 0;
  int _backHomeCd = 1800;
  int _levelLockPerDay = 10;
  bool _isResetting = false;
};

}  // namespace velmora
