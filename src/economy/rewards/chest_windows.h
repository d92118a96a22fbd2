#pragma once

#include <string>
#include <string_view>

#include "configs/core/table.h"
#include "economy/rewards/reward_claim.h"
#include "ui/windows/ui_window.h"

namespace velmora {

struct TableThemeConf;

// A window in which a chest opens and its rewards rise into fixed slots.
class ChestRewardWindow : public UIWindowController {
 public:
  // The layouts have slots for this many.
  static constexpr int kMostRewards = 9;

  // Both take a key or a plain text.
  void SetTitle(std::string_view title);
  void SetButtonText(std::string_view buttonTitle);
  bool IsPlayingAni() const { return static_cast<bool>(_opening); }
  virtual void OnClaimButton() = 0;
  bool OnBack() override;

 protected:
  void PrivateAwake() override;
  // Fills the slots with the claim's rewards, plays that state, and then reveals them.
  void OpenChest(std::string openingState);

  RewardClaim claim;

 private:
  Routine PlayOpening(std::string openingState, int count);
  Routine PlayRewardSounds(int count);

  RoutineHandle _opening;
};

// The common reward window with a chest of the caller's, whose layout has the state "Open".
class CommonGetRewardBoxController : public ChestRewardWindow {
 public:
  using Self = Ref<CommonGetRewardBoxController>;
  static constexpr auto kPlainChest = "Prefabs/Home/RewardChest";

  // The first leaves the wallet as it is; the second credits it as the window opens.
  static Self Show(ResList rewards, std::string boxPath, Action<> callback = {});
  static Self ShowAndUpdateUserData(ResList rewards, const ItemChangeReasonArgs& bi, std::string boxPath,
                                    Action<> callback = {});

  void OnClaimButton() override;

 private:
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override { claim.ReleaseUnlimitedLives(); }
  Routine CloseSoon(bool thenAnswer);

  RoutineHandle _closing;
};

enum class ChestType { Level, Stage, DailyChallenge, RankBlue };

// The chest that a level, a stage or a rank has earned. Nothing flies from it.
class UIGameGetRewardController : public ChestRewardWindow {
 public:
  using Self = Ref<UIGameGetRewardController>;

  // The first leaves the wallet as it is; the second credits it as the window opens.
  static Self Show(ResList rewards, ChestType type, Action<> callback = {});
  static Self ShowAndUpdateUserData(ResList rewards, ChestType type, const ItemChangeReasonArgs& bi,
                                    Action<> callback = {});

  // Ignored while the chest is opening.
  void OnClaimButton() override;
  // Claims, and puts the won theme to use.
  void OnChangeTheme();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OfferTheme();

  RowPtr<TableThemeConf> _themeConfig;
};

}  // namespace velmora
