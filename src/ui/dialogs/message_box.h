/*
 * Declares the box that puts a message to the player and takes an OK or a cancel, and a plain
 * window for a feature that is not there yet. A caller fills a PopupInfo and gives it to Popup.
 * The box keeps a copy, from which the buttons take their action and the back handling its
 * permission, so a later message changes all of these together.
 */
#pragma once

#include <optional>
#include <string>

#include "ui/windows/ui_window.h"

namespace velmora {

// Shows one message with an OK button. There is one box: a second message replaces the first.
class UIPopupMsgBoxController : public UIWindowController {
 public:
  // Texts are shown as they stand. One that is left out keeps the layout's; the box shows no title.
  struct PopupInfo {
    std::string title = {};
    // An empty string counts as given and blanks the text; only an unset optional leaves the text
    // alone.
    std::optional<std::string> content = {};
    std::optional<std::string> txtOk = {};
    std::optional<std::string> txtCancel = {};
    // With the defaults the box shows OK and the close button, and back may close it.
    bool showCancel = false;
    bool showClose = true;
    // When false, OnBack does not reach the base class and Show raises IsLockSystemBack.
    bool canBackClose = true;
    // Both run once the box has closed; the close button cancels.
    Action<> onButtonOk = {};
    Action<> onButtonCancel = {};
  };

  // These are localization keys, not texts. The box does not translate, so a caller puts a key
  // through Localized before it goes into a PopupInfo.
  static constexpr auto COMMON_TITLE_MSG = "&key.UI_POPUP_MESSAGE_Title";
  static constexpr auto COMMON_TITLE_FAILED = "&key.UI_POPUP_FAILED_Title";
  static constexpr auto COMMON_BUTTON_CONTINUE = "&key.UI_button_continue";
  static constexpr auto COMMON_BUTTON_RETRY = "&key.UI_BUTTON_Retry";
  static constexpr auto COMMON_BUTTON_CANCEL = "&key.UI_button_cancel";
  static constexpr auto COMMON_BUTTON_OK = "&key.UI_button_ok";
  static constexpr auto Game_Name = "&key.Game_Name";
  static constexpr auto UI_NTWORKXNET_Title = "&key.UI_NTWORKXNET_Title";
  static constexpr auto UI_NTWORKXNET_Content = "&key.UI_NTWORKXNET_Content";
  static constexpr auto UI_NTWORKOVERTIME_Content = "&key.UI_NTWORKOVERTIME_Content";
  static constexpr auto UI_POPUP_RATEUS_Title = "&key.UI_POPUP_RATEUS_Title";
  static constexpr auto UI_POPUP_RATEUS_Content = "&key.UI_POPUP_RATEUS_Content";
  static constexpr auto UI_POPUP_RATEUS_BUTTON_Rating = "&key.UI_POPUP_RATEUS_BUTTON_Rating";
  static constexpr auto UI_POPUP_RATEUS_BUTTON_Later = "&key.UI_POPUP_RATEUS_BUTTON_Later";
  static constexpr auto UI_POPUP_RATEUS_BUTTON_NoRating = "&key.UI_POPUP_RATEUS_BUTTON_NoRating";
  static constexpr auto UI_POPUP_EXIT_Title = "&key.UI_POPUP_EXIT_Title";
  static constexpr auto UI_POPUP_EXIT_Content = "&key.UI_POPUP_EXIT_Content";
  static constexpr auto UI_POPUP_EXIT_BUTTON_Exit = "&key.UI_POPUP_EXIT_BUTTON_Exit";
  static constexpr auto UI_POPUP_SAVE_Content = "&key.UI_POPUP_SAVE_Content";
  static constexpr auto UI_HOME_LACKCOINS_Title = "&key.UI_HOME_LACKCOINS_Title";
  static constexpr auto UI_HOME_LACKCOINS_Content = "&key.UI_HOME_LACKCOINS_Content";
  static constexpr auto UI_HOME_LACKCOINS_BUTTON_StartColoring = "&key.UI_HOME_LACKCOINS_BUTTON_StartColoring";
  static constexpr auto UI_POPUP_FB_FAILED_Content = "&key.UI_POPUP_FB_FAILED_Content";
  static constexpr auto UI_POPUP_RESERROR_Content = "&key.UI_POPUP_RESERROR_Content";
  static constexpr auto UI_NEEDUPDATE_Msg = "&key.UI_NEEDUPDATE_Msg";
  static constexpr auto UI_MULTIDEVICE_LOGIN_Msg = "&key.UI_MULTIDEVICE_LOGIN_Msg";
  static constexpr auto Noti_Text_ = "&key.Noti_Text_";
  static constexpr auto UI_POPUP_SERVERERROR_ = "&key.UI_POPUP_SERVERERROR_";
  static constexpr auto UI_POPUP_BUY_Fail_Content = "&key.UI_POPUP_BUY_Fail_Content";
  static constexpr auto UI_NODE_LOCKED_TITLE = "&key.UI_NODE_LOCKED_TITLE";
  // A key may differ from its constant's name, here in case and for UI_SETTING_USER_ID in whole
  // words, so do not build one from the other.
  static constexpr auto UI_NODE_LOCKED_CONTENT = "&key.UI_node_locked_content";
  static constexpr auto UI_ITEM_PENDING_TIP = "&key.UI_home_pending_tips";
  static constexpr auto UI_LOGOUT_POPUP_FAILED_Content = "&key.UI_LOGOUT_POPUP_FAILED_Content";
  static constexpr auto UI_SETTING_USER_ID = "&key.UI_SETTING_LABEL_Pid";
  static constexpr auto UI_POPUP_NOADS_Title = "&key.UI_POPUP_NOADS_Title";
  static constexpr auto UI_POPUP_NOADS_Content = "&key.UI_POPUP_NOADS_Content";
  static constexpr auto UI_POPUP_ALL_LEVELS_COMPLETED_Title = "&key.UI_POPUP_ALLLEVELSCOMPLETED_Title";
  static constexpr auto UI_POPUP_ALLLEVELSCOMPLETED_Content = "&key.UI_POPUP_ALLLEVELSCOMPLETED_Content";

  // Shared by the whole class and readable without a box at hand. Show sets it to the opposite of
  // canBackClose, and destroying the window clears it.
  static inline bool IsLockSystemBack = false;

  static void Popup(const PopupInfo& info);
  // The action is looked up at the click, so it belongs to the message shown last.
  void BtnSureClick() { CloseThen(_info.onButtonOk); }
  void BtnCloseClick() { CloseThen(_info.onButtonCancel); }
  // Gives true without asking UIWindow when the message forbids closing by back; otherwise the
  // base class decides.
  bool OnBack() override { return !_info.canBackClose || UIWindow::OnBack(); }

 protected:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;

 private:
  // Reached through Popup, which opens the window first, as the texts and buttons set here belong
  // to it.
  void Show(const PopupInfo& info);
  void CloseThen(Action<> action);

  // Until the first Show this holds the defaults, under which back is left to UIWindow.
  PopupInfo _info;
};

// Tells the player that a feature is not there yet.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupComingSoonController : public UIWindowController {
 protected:
  // Ties the window's button to an animated close.
  void PrivateAwake() override;
};

}  // namespace velmora
