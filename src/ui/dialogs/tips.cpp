/*
 * Shows four kinds of passing message: a pointing bubble, a one-line hint, a prompt over flying
 * rewards and a stack of floating texts. Each is a window opened through UIManager and filled in
 * afterwards or from its arguments. They differ in what ends them: the hint closes when its
 * animation does, the floating texts on a timer, and the reward prompt also on an event. A message
 * that arrives while its window is up must restart the pending close, or the old one would cut it
 * short.
 */
#include "ui/dialogs/tips.h"

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/game_events.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

Ref<CommonTipsController> CommonTipsController::ShowTip(Node* node, SpritePtr icon, std::string info, float px,
                                                        float py) {
  return ShowTip({.icon = std::move(icon), .info = std::move(info), .nodeTrans = node, .OffsetX = px, .OffsetY = py});
}

Ref<CommonTipsController> CommonTipsController::ShowTip(const Data& data) { return Get() ? nullptr : Open(data); }

Ref<CommonTipsController> CommonTipsController::Open(const Data& data) {
  // Opens without looking for a tip already on screen; ShowTip makes that test.
  const auto window = UIManager::Instance().OpenSaffrelWindow(UINameConst::CommonTips, UIWindowType::PopupTip);
  const auto tip = window.As<CommonTipsController>();
  if (tip) tip->RefrshUI(data);
  return tip;
}

Ref<CommonTipsController> CommonTipsController::Get() {
  return UIManager::Instance().GetUIWindow<CommonTipsController>();
}

void CommonTipsController::PrivateAwake() {
  _bubble = Child<RectTransform>("__TipPrompt");
  // Saved before RefrshUI first moves the bubble, since every later placement starts from here.
  _layoutPlace = _bubble->AnchoredPosition();
}

// Places the bubble in three steps: back to the layout's place, on to the target if there is one,
// then by the offset. Without the first step, offsets would add up for a tip with no target: from
// (0, 100), an offset of (10, -20) gives (10, 80) each time, not (20, 60) the second time.
void CommonTipsController::RefrshUI(const Data& data) {
  Node& bubble = _bubble->OwnNode();
  bubble.SetLocalScale({data.Scale, data.Scale, 1});
  _bubble->SetAnchoredPosition(_layoutPlace);
  // Takes the target's world x and y but keeps the bubble's own depth.
  if (data.nodeTrans) bubble.SetPosition(WithZ(data.nodeTrans->Position(), bubble.Position().z));
  _bubble->SetAnchoredPosition(_bubble->AnchoredPosition() + Vec2(data.OffsetX, data.OffsetY));

  const auto icon = bubble.Child<Image>("UIBoubble/Item/Icon");
  icon->SetSprite(data.icon);
  // Hides the image when there is no icon.
  icon->SetActive(data.icon != nullptr);
  SetText("__TipPrompt/UIBoubble/Item/Text1", data.info);
}

void CommonHintController::Open(std::string_view descKey) {
  UIManager::Instance().OpenWindow(UINameConst::CommonHint, {Localized(descKey)});
}

void CommonHintController::OnOpenWindow(const Args& args) {
  if (args.Has(0)) SetText("Root/BgImage/Text", args.Get<std::string>(0));
  // A second hint gets its full time.
  StopAllRoutines();
  StartRoutine(
      CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::Appear, "", [this] { CloseWindowWithinUIMgr(); }));
}

Ref<UICommonFlyController> UICommonFlyController::Show(Action<> call, std::string_view tipsStr) {
  const auto window = UIManager::Instance().OpenWindow(UINameConst::UICommonFly, /*isPop=*/true, {});
  const auto overlay = window.As<UICommonFlyController>();
  if (!overlay) return nullptr;
  // Set after opening, so the callback belongs to the overlay that is now showing.
  overlay->_onCloseCall = std::move(call);
  overlay->SetDescText(tipsStr);
  return overlay;
}

void UICommonFlyController::PrivateAwake() {
  Game::EventManager::Instance().UIEvtDispatcher().AddEvent(Game::UIEvent::UI_COMMON_FLY_FINISH,
                                                            Bind(this, &UICommonFlyController::OnFlyFinish));
}

void UICommonFlyController::SetDescText(std::string_view desc) {
  if (!desc.empty()) SetText("Root/Continue/Text", desc);
}

void UICommonFlyController::OnFlyFinish() {
  // Cleared before closing because OnCloseWindow runs whatever is stored here, and a flight that
  // ends by itself must not count as cut short.
  _onCloseCall = nullptr;
  if (IsWindowOpened()) CloseWindowWithinUIMgr();
}

// Runs the callback at most once, as it is taken out first. After OnFlyFinish it is empty, and
// calling it has to do nothing.
void UICommonFlyController::OnCloseWindow(bool) { std::exchange(_onCloseCall, nullptr)(); }

void UIPublicTextFlyController::PrivateAwake() {
  _template = Child("Animator");
  // The template stays hidden and serves only to be cloned; each copy is switched on by itself.
  _template->SetActive(false);
}

void UIPublicTextFlyController::OnPopup(std::string_view msg) {
  constexpr int kMaxMsgCount = 10;
  // Returns before the timer is touched, so a refused message doesn't keep the window open. If the
  // tenth comes at 9 seconds and another at 12, the window still closes at 14.
  if (_count >= kMaxMsgCount) return;
  ++_count;
  const auto copy = _template->Clone(_template->Parent());
  copy->SetActive(true);
  copy->Child<LocalizeTextMeshProUGUI>("TxtType")->SetText(Localized(msg));
  StopRoutine(_lateClose);
  _lateClose = StartRoutine(LateClose());
}

Routine UIPublicTextFlyController::LateClose() {
  constexpr float kLateCloseSeconds = 5;
  co_await Seconds(kLateCloseSeconds);
  CloseWindowWithinUIMgr();
}

}  // namespace velmora
