/*
 * Fills the announcement window from NewEventModel as it awakes, and writes the time back to the
 * model when the window is destroyed. Both buttons end in the closing animation; the update button
 * opens the store first.
 */
#include "liveops/core/new_event_popup.h"

#include "engine/canvas/image.h"
#include "network/api_manager.h"
#include "services/new_event_model.h"
#include "services/screens/global.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void UIPopupNewEventController::PrivateAwake() {
  OnClick("Root/BgPopupBoandBig/ButtonClose", Bind(this, &UIPopupNewEventController::OnCloseClick));
  OnClick("Root/ButtonGroup/ButtonUpdate", Bind(this, &UIPopupNewEventController::OnUpdateClick));

  const NewEventModel& announcement = NewEventModel::Instance();
  // The picture is optional: without a texture the icon keeps what its layout gave it.
  if (announcement.wwwImage) {
    Child<Image>("Root/MiddleGroup/Mask/Icon")->SetSprite(Sprite::FromTexture(announcement.wwwImage, {0, 0}));
  }
  Child<LocalizeTextMeshProUGUI>("Root/MiddleGroup/TextGroup/Text1")->SetText(announcement.GetCustomizeMsg());
}

void UIPopupNewEventController::OnUpdateClick() {
  Global::OpenAppStore();
  CloseWithAnimator();
}

// Stamping the time here covers both buttons alike. The model is touched only if it still exists,
// so a late teardown does not ask for an instance that is gone.
void UIPopupNewEventController::OnDestroy() {
  UIWindowController::OnDestroy();
  // On the server's clock, as the model reads it: the device's own may be set hours from it.
  if (NewEventModel::HasInstance())
    NewEventModel::Instance().LastPopWindowTime = APIManager::Instance().GetServerTime();
}

}  // namespace velmora
