/*
 * Gives the gallery one named exhibit for each dialog, tip or transition it is to show, with a
 * callback that opens it with fixed content. The callbacks capture nothing and ignore the driver
 * they are handed, so none depends on another having run. The exhibits of the failed save share
 * one helper, which opens the window and then rewrites a line of its text.
 */
#include "drive/gallery/exhibits.h"
#include "engine/assets/assets.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/tips.h"
#include "ui/dialogs/transitions.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The window names the data folder, which the gallery makes anew below the folder that it writes into: the picture
// names a player's in its place, the same at every run.
void TellCannotSave(Preferences::SaveProblem problem) {
  UIPopupCannotSaveController::Tell(problem);
  // Looked up only after Tell, which opens the window: the text below is written into that open
  // window, so the two steps can't be swapped.
  const auto window =
      UIManager::Instance().GetOpenedWindowByPath<UIPopupCannotSaveController>(UINameConst::UIPopupCannotSave);
  if (!window) throw DriveError("the window that tells of a failed save did not open");
  window->SetText("Root/Folder", "/home/robin/.local/share/velmora");
}

}  // namespace

void AddUiExhibits(Gallery& gallery) {
  gallery.AddAlone("ui-UIPopupNotice", [](Driver&) {
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_button_loading_ADS"), .HasCancelButton = true});
  });
  gallery.AddAlone("ui-UIPopupCannotSave", [](Driver&) { TellCannotSave(Preferences::SaveProblem::NoPermission); });
  // The same window as the exhibit above for another problem, so the name takes a suffix to stay
  // distinct.
  gallery.AddAlone("ui-UIPopupCannotSave-file",
                   [](Driver&) { TellCannotSave(Preferences::SaveProblem::FileReadOnly); });
  gallery.AddAlone("ui-UIPopupCannotSave-again", [](Driver&) { TellCannotSave(Preferences::SaveProblem::None); });
  gallery.AddAlone("ui-UIPopupMsgBox", [](Driver&) {
    UIPopupMsgBoxController::Popup(
        {.content = Localized("UI_NTWORKXNET_Content"), .txtOk = Localized("UI_BUTTON_Retry")});
  });
  gallery.AddAlone("ui-UIPopupComingSoon",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupComingSoon); });
  gallery.AddAlone("ui-Waiting", [](Driver&) { WaitingManager::Instance().OpenWindow(); });
  gallery.AddAlone("ui-CommonTips",
                   [](Driver&) { CommonTipsController::ShowTip(nullptr, Assets::Find<Sprite>("kit:coin"), "x250"); });
  // Takes the localization key itself, where the message box above is given text already passed
  // through Localized.
  gallery.AddAlone("ui-CommonHint", [](Driver&) { CommonHintController::Open("UI_NTWORKXNET_Content"); });
  gallery.AddAlone("ui-UICommonFly", [](Driver&) { UICommonFlyController::Show({}, Localized("UI_tap_to_continue")); });
  gallery.AddAlone("ui-UIPublicTextFly", [](Driver&) {
    // Opened by its path, the window comes back as a general handle, so it is cast to its
    // controller before OnPopup can give it the key of its text.
    const auto window = UIManager::Instance().OpenSaffrelWindow(UIPublicTextFlyController::kPath, UIWindowType::Normal);
    window.As<UIPublicTextFlyController>()->OnPopup("UI_NTWORKXNET_Title");
  });
  gallery.AddAlone("ui-UITransition", [](Driver&) { UITransitionController::Show({}); });
  gallery.AddAlone("ui-LoadingTransition", [](Driver&) {
    LoadingTransitionController::Show({.loadingType = LoadingTransitionController::LoadingType::Saffrel}, {}, {});
  });
}

}  // namespace velmora
