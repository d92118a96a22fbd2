#pragma once

#include <optional>
#include <vector>

#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/wallet/res_data.h"
#include "ui/windows/ui_window.h"

// Two windows that list numbered rewards beside a progress bar.
namespace velmora {

// A row of either, in one of three looks.
class RewardTrackRow : public Component {
 public:
  enum class RewardType { None, Normal, Finish, Lock };

  RewardType Type() const { return _rewardType; }

 protected:
  // The names, below "NumGroup", of its number when it is within reach and when it is locked.
  RewardTrackRow(std::string_view openNumber, std::string_view lockedNumber);

  void ShowNumber(int index);
  void ShowAmount(const std::string& amount);
  void SetType(RewardType type);

 private:
  std::string _openNumber;
  std::string _lockedNumber;
  RewardType _rewardType = RewardType::None;
};

class UIPopupGoldRewardItem : public RewardTrackRow {
 public:
  UIPopupGoldRewardItem() : RewardTrackRow("Get", "Normal") {}

  void SetData(const TableGoldenTileConfig& step, int index);
};

// Shows the steps of the golden-tile collection. It pays nothing.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupGoldenRewardController : public UIWindowController {
 private:
  void PrivateAwake() override;
};

class UIPopupRVRewardItem : public RewardTrackRow {
 public:
  UIPopupRVRewardItem() : RewardTrackRow("Normal", "Lock") {}

  void SetData(const TableRvReward& row, int index, int progress);
  // The bubble that lists a pair of rewards closes by itself.
  void OpenBubble();
  void CloseBubble();

 private:
  void Awake() override;
  void ShowPair(const ResList& rewards, int index);

  bool _isPair = false;
};

// A track of rewards for videos. The offer is switched off.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupRVRewardController : public UIWindowController {
 public:
  static bool CanGetRvReward() { return false; }
  static bool CanShowUI() { return CanGetRvReward(); }
  static void InitRvReward() { CanGetRvReward(); }

  // Today's progress.
  static int RvRewardId();
  static void SetRvRewardId(int id);
  static RowPtr<TableRvReward> GetRvRewardConfig(int id);
  static std::optional<ResList> GetRvReward(int id);

 private:
  void PrivateAwake() override;
  void OnScroll(Vec2 position);
};

}  // namespace velmora
