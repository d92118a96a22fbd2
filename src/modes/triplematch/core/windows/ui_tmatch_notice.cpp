/*
 * Fills a confirm dialog from a shared data object and closes it after a press. Open asks the
 * window manager for the window and hands the data to SetData, which redraws the dialog through
 * ReloadUi. The three buttons all go through Press, which runs the button's own callback, starts
 * DoClose and then runs CloseCallback. The _touched flag lets one press through, and OnOpenWindow
 * clears it for the next opening.
 */
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"

#include <algorithm>

#include "economy/utils/scene_helpers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/canvas.h"
#include "engine/routines/routine.h"
#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr auto kRoot = "Root";
constexpr auto kClose = "Root/BGGroup/Frame/BtClose";
constexpr auto kCancel = "Root/ButtonGroup/NoButton";
constexpr auto kCancelText = "Root/ButtonGroup/NoButton/Text";
constexpr auto kOk = "Root/ButtonGroup/YesButton";
constexpr auto kOkText = "Root/ButtonGroup/YesButton/Text";
constexpr auto kTitle = "Root/BGGroup/Frame/Text";
constexpr auto kDesc = "Root/Scroll View/Viewport/DescribeText";
constexpr auto kButtonRow = "Root/ButtonGroup";

}  // namespace

Ref<UITMatchNotice> UITMatchNotice::Open(std::shared_ptr<UITMatchNoticeData> data) {
  const auto notice = UIManagerForRcOnly::Instance().OpenWindow<UITMatchNotice>(kPath);
  if (notice) notice->SetData(std::move(data));
  return notice;
}

void UITMatchNotice::PrivateAwake() {
  OnClick(kOk, Bind(this, &UITMatchNotice::OnClickOKButton));
  OnClick(kCancel, Bind(this, &UITMatchNotice::OnClickCancelButton));
  OnClick(kClose, Bind(this, &UITMatchNotice::OnClickCloseButton));
  // The labels show what each question gives them.
  for (const char* label : {kOkText, kCancelText}) {
    if (const auto text = Child<LocalizeTextMeshProUGUI>(label)) text->SetText(text->GetText());
  }
}

void UITMatchNotice::OnOpenWindow(const UIWindowDataPtr&) {
  CommonUtils3::TweenOpen(Child(kRoot));
  _touched = false;
}

void UITMatchNotice::SetData(std::shared_ptr<UITMatchNoticeData> data) {
  // Null data becomes a default question, so _data is never null and the other methods can
  // dereference it unchecked.
  _data = data ? std::move(data) : std::make_shared<UITMatchNoticeData>();
  ReloadUi();
}

void UITMatchNotice::ReloadUi() {
  UITMatchNoticeData& data = *_data;
  if (data.IsHighSortingOrder && canvas) canvas->SetSortingOrder(kHighSortingOrder);
  if (!data.TitleString.empty()) SetText(kTitle, data.TitleString);
  SetText(kDesc, data.DescString);
  Child(kClose)->SetActive(data.HasCloseButton);
  Child(kCancel)->SetActive(data.HasCancelButton);
  Child(kOk)->SetActive(data.HasOKButton);
  // Only an absent text falls back to the localized one; a present but empty string gives a blank
  // label.
  SetText(kOkText, data.OKButtonText.value_or(Localized("&key.UI_button_ok")));
  SetText(kCancelText, data.CancelButtonText.value_or(Localized("&key.UI_button_no")));
  // A request of 300 by 900 is drawn at 500 by 700, and the caller's shared object then holds
  // those numbers.
  data.Width = std::clamp(data.Width, kMinWidth, kMaxWidth);
  data.Height = std::clamp(data.Height, kMinHeight, kMaxHeight);
  Child(kRoot)->GetRect()->SetSize({data.Width, data.Height});
  if (const auto row = Child<RowLayout>(kButtonRow)) {
    row->reverse = data.ReverseButton;
    // Rebuilt after the buttons' visibility and the direction are set, so that the row's positions
    // follow both.
    LayoutController::RebuildNow(row->OwnNode());
  }
}

void UITMatchNotice::OnClickOKButton() { Press(_data->OKCallback); }
void UITMatchNotice::OnClickCancelButton() { Press(_data->CancelCallback); }
void UITMatchNotice::OnClickCloseButton() { Press({}); }

void UITMatchNotice::Press(const Action<>& callback) {
  if (_touched) return;
  // Set before the callback runs, so a second press during the callback or the closing animation
  // is dropped.
  _touched = true;
  // Held apart: a callback may ask a new question of this same dialog.
  const std::shared_ptr<UITMatchNoticeData> data = _data;
  if (callback) callback();
  DoClose();
  // Runs as soon as DoClose returns, so the closing animation may still be playing.
  if (data->CloseCallback) data->CloseCallback();
}

void UITMatchNotice::DoClose() {
  // Closing a closed window does nothing, so whichever of these ends first closes it.
  const auto close = Guard(this, [this] {
    if (IsWindowOpened()) CloseWindowWithinUIMgr();
  });
  if (_data->NoTweenClose) {
    close();
  } else if (const Ref<Animator> animator = Get<Animator>()) {
    animator->Play(UIAnimationConst::DisAppear);
    CallLater(animator->CurrentLength(), close);
  }
  // Started in every case: with neither NoTweenClose nor an Animator, the end of this tween is
  // what closes the window.
  if (const Ref<Node> root = Child(kRoot)) CommonUtils3::TweenClose(root.Get(), close);
}

}  // namespace velmora
