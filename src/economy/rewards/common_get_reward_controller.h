#pragma once

#include <string_view>

#include "economy/rewards/reward_claim.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Button;
class LocalizeTextMeshProUGUI;

// The window through which nearly every reward reaches the player. Claiming flies the rewards to their bars, unless a
// level is being played, and then calls back. Opened again while it shows, it takes the new rewards and answers every
// caller at the claim. Each entry gives an empty Ref when the window cannot be opened.
class CommonGetRewardController : public UIWindowController {
 public:
  using Self = Ref<CommonGetRewardController>;

  // These three leave the wallet as it is. Without `isPop` the way home does not wait for the window; with `isOnlyUI`
  // nothing flies.
  static Self Show(ResList rewards, Action<> callback = {});
  static Self Show(ResList rewards, bool isOnlyUI, Action<> callback);
  static Self ShowUI(ResList rewards, bool isPop, Action<> callback = {});
  // Credits the wallet as it opens.
  static Self ShowAndUpdateUserData(ResList rewards, const ItemChangeReasonArgs& bi, Action<> callback = {});

  // Both take a key or a plain text.
  void SetTitle(std::string_view title);
  void SetButtonText(std::string_view buttonTitle);
  // Offers to double the rewards for watching an ad.
  void ShowAndBindingDailySignDouble();
  // For goods that the bars count as soon as they are paid: the unlimited lives show there too, before the claim.
  void ShowUnlimitedLivesNow() { _claim.ReleaseUnlimitedLives(); }
  // For goods that a later window flies to the bars: the unlimited lives stay out of them past this claim.
  void LeaveUnlimitedLivesHeld() { _claim.HandOverUnlimitedLives(); }
  void OnClaimButton();
  bool OnBack() override;

 private:
  enum class Doubling { None, Watching, Won };

  static Self Open(const Args& args, bool isPop);
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override { _claim.ReleaseUnlimitedLives(); }
  Routine RefreshUI(ResList rewards);
  void ShowRewards(const ResList& rewards);
  void OnRvWatchClick();
  void OnRvResult(bool watched);
  void EndDoubleOffer();
  void Deliver();
  Routine CloseSoon();
  Routine FinishDouble();

  Ref<LocalizeTextMeshProUGUI> _textTitle;
  Ref<LocalizeTextMeshProUGUI> _textButton;
  Ref<LocalizeTextMeshProUGUI> _desText;
  Ref<Button> _claimBtn;
  Ref<Node> _adObj;
  Ref<Node> _adLoading;
  Ref<Node> _content;
  RewardClaim _claim;
  RoutineHandle _refreshing;
  RoutineHandle _closing;
  Doubling _doubling = Doubling::None;
  bool _isOnlyUI = false;
};

}  // namespace velmora
