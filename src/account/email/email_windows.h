#pragma once

#include <string>
#include <vector>

#include "account/email/email_model.h"
#include "framework/events/event_dispatcher.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class BaseEvent;
class Button;
class TextField;
class Image;

namespace EmailAccount {

// The windows hold a variant of each button for every lobby, and show the one of the binding's lobby.
Ref<Node> PickVariant(UIWindow& window, std::string_view parent, std::initializer_list<std::string_view> variants);

// The rewards of the binding, one slot for each: the layout's first slot is copied as often as needed.
class UIEmailAccountRewardItem {
 public:
  explicit UIEmailAccountRewardItem(Ref<Node> slot);
  void Show(const ResData& reward);
  Ref<Node> Slot() const { return _slot; }

 private:
  Ref<Node> _slot;
};
std::vector<UIEmailAccountRewardItem> ShowRewards(Node& content, const ResList& rewards);

}  // namespace EmailAccount

// Invites the player to bind an e-mail address, and shows what it pays.
class UIEmailAccountMainController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void OnJoinClick();

  bool isClose = false;
  bool isClickJoin = false;
};

// Says what a bound address is for before the player gives one.
class UIEmailVerifyWarnController : public UIWindowController {
 protected:
  void PrivateAwake() override;
};

// Takes the address, and has the server mail a code to it.
class UIEmailAddressController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override { isClose = true; }

 private:
  void OnAgreeClick();
  void OnContinueClick();
  void OnSent(bool success, EmailAccount::Result result);

  Ref<TextField> _inputTxt;
  Ref<Node> _objMark;
  bool isClose = false;
};

// Asks whether to leave the address entry.
class UIEmailVerifyExitController : public UIWindowController {
 protected:
  void PrivateAwake() override;
};

// Takes the code that the server mailed, and binds the address.
class UIEmailVerifyCodeController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void OnAgreeClick();
  void OnOkClick();
  void OnBound(bool success, EmailAccount::Result result);
  void OnConflictChosen(const BaseEvent& event);
  void ManualCheckBindResult();
  void Close();

  Ref<TextField> _inputTxt;
  Ref<Node> _objMark;
  bool isClose = false;
  bool isSelectedServerProfile = false;
  EventSubscriptions _listening;
};

// Pays the binding's reward once, and sends it flying home.
class UIEmailAccountGetRewardsController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnClaimClick();

  std::vector<EmailAccount::UIEmailAccountRewardItem> _rewardItems;
  ResList _rewards;
};

}  // namespace velmora
