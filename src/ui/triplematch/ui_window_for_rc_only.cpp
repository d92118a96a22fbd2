#include "ui/triplematch/ui_window_for_rc_only.h"

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/core/log.h"
#include "engine/input/touch_hold.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "ui/audio/audio_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_window.h"

namespace velmora {
namespace {

Routine AfterRealSeconds(float seconds, Action<> then) {
  co_await RealSeconds(seconds);
  then();
}

}  // namespace

void UIWindowForRcOnly::Awake() {
  isForRC = true;
  InitCanvas();
  if (canvas) OwnNode().GetOrAdd<GraphicRaycaster>();
  SetWindowAnimator(Get<Animator>());
  MarkModalShade();
  LocalizePlainTexts();
  if (IsTouchBgClose() && FindObj("BG")) BindEvent("BG", Bind(this, &UIWindowForRcOnly::OnClickBG));
  PrivateAwake();
}

void UIWindowForRcOnly::SetWindowAnimator(Ref<Animator> animator) { _animator = animator; }

void UIWindowForRcOnly::LateUpdate() {
  FitWindowToScreen();
  // The bar goes back to the window beneath in the frame that the way out leaves this one unseen, as the store's does
  // to the lobby's with its "+", rather than as the close ends a frame or two later, over a window no longer there.
  if (!_pendingDestroy || !_isShowItemBar) return;
  const Ref<Animator> animator = WindowAnimator();
  const Ref<CanvasGroup> fade = animator ? animator->OwnNode().Get<CanvasGroup>() : nullptr;
  if (fade && animator->IsInState(HideAnimationName()) && fade->Alpha() <= 0 && std::exchange(_isShowItemBar, false))
    itemBar->HideNow(*this);
}

namespace {

bool Stretches(const RectTransform& rect) { return rect.AnchorMin() != rect.AnchorMax(); }

// The window's panel: its "Root", or, where that fills the window or the window has none, the first framed panel
// within it.
const RectTransform* PanelOf(Node& window) {
  const Ref<Node> root = window.Find("Root");
  const RectTransform* rect = root ? root->RectOrNull() : nullptr;
  if (rect && !Stretches(*rect)) return rect;
  std::vector<Node*> level{root ? root.Get() : &window};
  for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
    std::vector<Node*> next;
    for (Node* node : level) {
      for (Node* child : node->ChildSpan()) {
        const RectTransform* panel = child->RectOrNull();
        if (panel && !Stretches(*panel) && child->Find("Frame")) return panel;
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

}  // namespace

std::optional<Rect> UIWindowForRcOnly::ShownArea() {
  // Room for the ribbon and the close button that stand out over the panel's top edge, and for the mode's bar of
  // tickets and cash along the screen's top while it shows, for this window or for one beneath that stays open.
  constexpr float kAboveAndBelow = 120, kBeside = 40, kBar = 130;
  const UIWindowLayer layer = WindowLayer();
  if (WindowType() != UIWindowType::Popup ||
      (layer != UIWindowLayer::Normal && layer != UIWindowLayer::ForeGround && layer != UIWindowLayer::Notice)) {
    return std::nullopt;
  }
  const RectTransform* panel = PanelOf(OwnNode());
  // A panel that stretches with the window fits whatever the screen.
  if (!panel || Stretches(*panel)) return std::nullopt;
  const Vec2 margin(kBeside, kAboveAndBelow + (itemBar->Shows() ? 2 * kBar : 0));
  return Rect::FromCenter(Vec2(0), panel->Size() + margin);
}

void UIWindowForRcOnly::OpenWindow(const UIWindowDataPtr& data) {
  SetTouchable(true);
  if (HideMain()) EventDispatcher::Instance().DispatchEventImmediately(kOpenEvent, {this});
  if (IsUsedInTaskChokedEvent() && !std::exchange(_holdsLobbyTasks, true)) lobbyTasks->ChangeChokeTaskEvent(true);
  _isOpening = true;
  ShowUI();
  FitWindowToScreen();
  if (!EngineErrors::Contain(WindowName(), [&] { OnOpenWindow(data); })) return;
  OpenWindowAudio();
  // The open hook may have closed the window again, and its hide animation must not be replaced.
  if (IsWindowOpened() && !_pendingDestroy) {
    // Until it has appeared it takes no touch, nor lets one through: a tap meant for what lay there a moment before
    // would land on a button that the player has not yet seen.
    if (Animates(ShowAnimationName())) HoldTouches(true);
    PlayThen(ShowAnimationName(), Bind(this, &UIWindowForRcOnly::Appeared));
  }
}

void UIWindowForRcOnly::HoldTouches(bool hold) {
  // Should the way in never end, touches come back all the same.
  constexpr float kLongestAppear = 1.5f;
  if (!_appearHold && hold) _appearHold = OwnNode().Add<TouchHold>();
  if (!_appearHold) return;
  hold ? _appearHold->HoldFor(kLongestAppear) : _appearHold->SetEnabled(false);
}

void UIWindowForRcOnly::Appeared() {
  HoldTouches(false);
  OnOpenWindowCompleted();
}

void UIWindowForRcOnly::Internal_CloseWindow(bool destroy) {
  if (_pendingDestroy) {
    _pendingDestroy = *_pendingDestroy || destroy;
    return;
  }
  _pendingDestroy = destroy;
  HoldTouches(false);
  SetTouchable(false);
  _closing = PlayThen(HideAnimationName(), Bind(this, &UIWindowForRcOnly::FinishPendingClose));
}

void UIWindowForRcOnly::FinishPendingClose() {
  if (!_pendingDestroy) return;
  const bool destroy = *std::exchange(_pendingDestroy, std::nullopt);
  StopRoutine(_closing);

  auto& events = EventDispatcher::Instance();
  EngineErrors::Contain(WindowName(), [&] { OnCloseWindow(destroy); });
  CloseWindowAudio();
  TryHideItemBar();
  if (HideMain()) EngineErrors::Contain(WindowName(), [&] { events.DispatchEventImmediately(kCloseEvent, {this}); });
  destroy ? DestroyUI() : HideUI();
  for (const std::string& step : TaskCheckName()) events.DispatchEvent(kTaskStepCompleteEvent, {step});
  if (std::exchange(_holdsLobbyTasks, false)) lobbyTasks->ChangeChokeTaskEvent(false);
  _isOpening = false;
}

// The wait is not hosted by the window, whose parent may be hidden meanwhile.
bool UIWindowForRcOnly::Animates(const std::string& animation) const {
  const auto animator = WindowAnimator();
  return animator && PlayRootAnimation() && IsWindowOpened() && CommonUtils::GetAnimTime(animator, animation) > 0;
}

RoutineHandle UIWindowForRcOnly::PlayThen(const std::string& animation, Action<> then) {
  const auto animator = WindowAnimator();
  const float seconds = Animates(animation) ? CommonUtils::GetAnimTime(animator, animation) : 0;
  if (seconds <= 0) {
    then();
    return nullptr;
  }
  animator->Play(animation);
  return StartGlobalRoutine(AfterRealSeconds(seconds, std::move(then)));
}

void UIWindowForRcOnly::SetTouchable(bool touchable) {
  if (const auto raycaster = Get<GraphicRaycaster>()) raycaster->SetEnabled(touchable);
}

void UIWindowForRcOnly::CloseWindowWithinUIMgr(bool destroy, bool resumeFullWindow) {
  UIManagerForRcOnly::Instance().InternalCloseWindow(Class(), destroy, resumeFullWindow);
}

// The key does what a tap would: it presses the close button, so that what the button does on the way out is done (the
// map after the contest's invitation, the lobby's popups let go), or taps the background of a window that closes so. A
// window with neither stays until one of its own buttons ends it, and keeps the key from the windows below, as one
// that takes no touches does; a screen lets it through.
bool UIWindowForRcOnly::OnBack() {
  if (WindowType() == UIWindowType::FullScreen) return false;
  if (const auto raycaster = Get<GraphicRaycaster>(); raycaster && !raycaster->Enabled()) return true;
  if (PressBackKeyButton(OwnNode())) return true;
  if (const Ref<Node> bg = IsTouchBgClose() ? FindObj("BG") : nullptr; bg && bg->ActiveInHierarchy()) OnClickBG();
  return true;
}

void UIWindowForRcOnly::OnBackButtonCallBack() {
  if (!WindowName().empty()) DebugUtil::LogError("返回键触发,当前界面为:{0}", WindowName());
}

void UIWindowForRcOnly::OnClickBG() { CloseWindowWithinUIMgr(); }

void UIWindowForRcOnly::PlayTMBtnTapSound() { PlayButtonSound(); }

void UIWindowForRcOnly::OpenWindowAudio() {
  if (!isPlayDefaultOpenAudio) return;
  DebugUtil::Log("Play window {0} open audio", OwnNode().Name());
  AudioManager::Instance().PlaySound("sfx_ui_tab_open");
}

void UIWindowForRcOnly::CloseWindowAudio() {
  if (!isPlayDefaultCloseAudio || !IsWindowOpened()) return;
  DebugUtil::Log("Play window {0} close audio", OwnNode().Name());
  AudioManager::Instance().PlaySound("sfx_ui_tab_close");
}

void UIWindowForRcOnly::ShowItemBar(const ItemBarRequest& request) {
  _isShowItemBar = true;
  itemBar->Show(*this, request);
}

void UIWindowForRcOnly::ShowDefaultItemBar(bool isShowAddBtn) {
  constexpr int kCoins = 101;
  constexpr int kEnergy = 301;
  ShowItemBar({.left1 = ResBarData{kCoins, isShowAddBtn}, .right = ResBarData{kEnergy, isShowAddBtn}});
}

void UIWindowForRcOnly::TryHideItemBar() {
  if (std::exchange(_isShowItemBar, false)) itemBar->Hide(*this);
}

}  // namespace velmora
