/*
 * Finds a window's button by path or by index and gives it one handler in place of those it had.
 * Both lookups report a missing button and leave, and otherwise meet in Rebind, which does the
 * replacing. The second class adds closing by the back key, which passes through the busy window's
 * check and then the layout's IsCloseEnable.
 */
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

#include <cassert>

#include "engine/canvas/button.h"
#include "engine/core/log.h"

namespace velmora {

void UIWindowForRcOnlyController::SetClickListener(std::string_view path, Action<> onClick, bool defaultAudio) {
  const auto button = GetItem<Button>(path);
  if (!button) {
    EngineErrors::Report("Can't add click listener, {} not exist!", path);
    return;
  }
  Rebind(*button, std::move(onClick), defaultAudio);
}

void UIWindowForRcOnlyController::Awake() {
  // Fetched before the base's Awake, so that anything run from there can already bind by index.
  widgets = Get<UIWidgets>();
  UIWindowForRcOnly::Awake();
}

void UIWindowForRcOnlyController::SetClickListener(int index, Action<> onClick, bool defaultAudio) {
  if (!widgets) {
    EngineErrors::Report("Can't set click listener, {} not exist!", index);
    return;
  }
  assert(index >= 0 && index < static_cast<int>(widgets->buttons.size()));
  const Ref<Button> button = widgets->buttons[index];
  if (!button) {
    EngineErrors::Report("Can't set click listener, {} not exist!", index);
    return;
  }
  Rebind(*button, std::move(onClick), defaultAudio);
}

void UIWindowForRcOnlyController::Rebind(Button& button, Action<> onClick, bool defaultAudio) {
  button.onClick.Clear();
  button.onClick += Guard(this, [this, onClick = std::move(onClick), defaultAudio] {
    // The sound comes first, so it doesn't depend on what the handler does to the window. With an
    // empty handler the button still makes its sound.
    if (defaultAudio) PlayTMBtnTapSound();
    if (onClick) onClick();
  });
}

void UIWindowForRcOnlyControllerEx::DescribeFields(FieldBuilder<UIWindowForRcOnlyControllerEx> fields) {
  fields.Add("IsCloseEnable", &UIWindowForRcOnlyControllerEx::IsCloseEnable);
}

void UIWindowForRcOnlyControllerEx::OnBackButtonCallBack() {
  UIWindowForRcOnly::OnBackButtonCallBack();
  if (!rcBusyWindow->IsOpen()) InternalClose();
}

void UIWindowForRcOnlyControllerEx::InternalClose() {
  if (IsCloseEnable) CloseWindowWithinUIMgr(true, true);
}

}  // namespace velmora
