/*
 * Shows one question at a time in a shared dialog and runs the callbacks of the button that
 * answers it. Opening the window raises _question, and SetData then swaps in the new data and
 * redraws. The OK, cancel and close buttons all end in Answer, which starts Close; the back key
 * may reach Close directly. Callbacks can open the next question while this one is still being
 * handled, so code that runs after a callback or an animation compares its saved number with
 * _question first.
 */
#include "ui/dialogs/notice.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/tweens/tween.h"
#include "framework/utils/common_tweens.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kPanel = "Root";
constexpr auto kTitle = "Root/BgPopupBoand/TextTitle";
constexpr auto kMessage = "Root/MiddleGroup/TextHint";
constexpr auto kCloseButton = "Root/BgPopupBoand/ButtonClose";
constexpr auto kCancelButton = "Root/ButtonGroup/ButtonReturn";
constexpr auto kOkButton = "Root/ButtonGroup/ButtonNew";

}  // namespace

void CommonUtils::OpenCommonConfirmWindow(NoticeUIData data) {
  // If no window comes back, the data is dropped and none of its callbacks run.
  const auto notice = UIManager::Instance().OpenWindow<UIPopupNoticeController>(UINameConst::UINotice);
  if (notice) notice->SetData(std::move(data));
}

void CommonUtils::TellNoConnection() {
  OpenCommonConfirmWindow(
      {.DescString = Localized("&key.UI_no_internet_tips"), .OKButtonText = Localized("&key.UI_button_ok")});
}

void UIPopupNoticeController::PrivateAwake() {
  OnClick(kOkButton, Bind(this, &UIPopupNoticeController::OnClickOKButton));
  OnClick(kCancelButton, Bind(this, &UIPopupNoticeController::OnClickCancelButton));
  // Its click comes with the answer, which every button ends with.
  OnClick(kCloseButton, Bind(this, &UIPopupNoticeController::OnClickCloseButton), /*playAudio=*/false);
}

void UIPopupNoticeController::OnOpenWindow(const Args&) {
  ++_question;
  // A dialog reopened halfway through its closing has already started DisAppear, so Appear has to
  // be played again.
  if (std::exchange(_closing, false)) Get<Animator>()->Play(UIAnimationConst::Appear);
  // Ends a closing tween still at work on the panel, which would otherwise compete with the
  // opening one.
  Tweens::Kill(Child(kPanel));
  CommonUtils::TweenOpen(Child(kPanel));
}

void UIPopupNoticeController::SetData(NoticeUIData data) {
  // Must come before the assignment, which would overwrite the old question's GoneCallback before
  // it had run.
  LetGo();
  _data = std::move(data);
  ReloadUi();
}

void UIPopupNoticeController::ReloadUi() {
  IsLockSystemBack = _data.IsLockSystemBack;
  SetText(kMessage, _data.DescString);
  // A TitleString that is set but empty still wins and gives a blank title; an empty TitleText
  // counts as not given.
  if (_data.TitleString || !_data.TitleText.empty()) {
    SetText(kTitle, _data.TitleString.value_or(_data.TitleText));
  } else {
    Child<LocalizeTextMeshProUGUI>(kTitle)->SetTerm("UI_common_notice");
  }
  Child(kCloseButton)->SetActive(_data.HasCloseButton);
  Child(kCancelButton)->SetActive(_data.HasCancelButton);
  ShowButton(kOkButton, _data.OKButtonText.value_or(Localized("&key.UI_button_ok")), _data.OkButtonSprite);
  ShowButton(kCancelButton, _data.CancelButtonText.value_or(Localized("&key.UI_button_no")), _data.CancelButtonSprite);
  if (_data.IsHighSortingOrder) {
    canvas->SetSortingOrder(kHighSortingOrder);
  } else if (_data.sortingOrder >= 1) {
    // An order of 0 or -1 leaves the canvas as it is, 5 sets 5, and a high order sets 9998
    // whatever sortingOrder says.
    canvas->SetSortingOrder(_data.sortingOrder);
  }
}

void UIPopupNoticeController::ShowButton(std::string_view path, const std::string& label, const SpritePtr& background) {
  const auto button = Child(path);
  button->Child<LocalizeTextMeshProUGUI>("Text")->SetText(label);
  if (background) button->Child<Image>("UIBg")->SetSprite(background);
}

// Takes the callback by value because it may open another notice, which replaces _data and with it
// the stored callback. CloseCallback is copied beforehand for the same reason.
void UIPopupNoticeController::Answer(Action<> callback) {
  if (_closing) return;
  const int question = _question;
  const Action<> closeCallback = _data.CloseCallback;
  callback();
  PlayClickSound();
  // If question 3 is answered by opening question 4, the numbers differ and the new question stays
  // open.
  if (question == _question && IsWindowOpened()) Close();
  closeCallback();
}

bool UIPopupNoticeController::OnBack() {
  if (_data.IsLockSystemBack || PressBackKeyButton(OwnNode())) return true;
  // Skipped while a close is under way, so a second press doesn't restart the closing animation.
  if (!_closing && IsWindowOpened()) Close();
  return true;
}

void UIPopupNoticeController::OnDestroy() {
  // The flag is static and outlives this object, so it has to be cleared here.
  IsLockSystemBack = false;
  LetGo();
}

void UIPopupNoticeController::LetGo() {
  // Emptied before the call, so replacing, closing and destroying can all come here and each
  // GoneCallback still runs once.
  if (const Action<> gone = std::exchange(_data.GoneCallback, {})) gone();
}

void UIPopupNoticeController::Close() {
  _closing = true;
  const auto close = Guard(this, [this, question = _question] {
    if (question == _question && IsWindowOpened()) CloseWindowWithinUIMgr();
  });
  if (_data.NoTweenClose) return close();
  Get<Animator>()->Play(UIAnimationConst::DisAppear);
  CommonUtils::TweenClose(Child(kPanel), close);
}

}  // namespace velmora
