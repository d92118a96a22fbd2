#include "ui/windows/ui_window.h"

#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/input/touch_hold.h"
#include "engine/scene/rect_transform.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void UIWindow::Awake() {
  InitCanvas();
  OwnNode().GetOrAdd<GraphicRaycaster>();
  MarkModalShade();
  LocalizePlainTexts();
  const auto guarded = [](std::string_view hook, const auto& run) {
    try {
      run();
    } catch (const std::exception& error) {
      EngineErrors::Report("Error: {} 初始化失败：{}", hook, error.what());
    }
  };
  guarded("CloseBtnAwake", [this] { CloseBtnAwake(); });
  guarded("PrivateAwake", [this] { PrivateAwake(); });
}

void UIWindow::LateUpdate() {
  if (ShownNodesChanged()) FitWindowToScreen();
}

void UIWindow::OpenWindow(const Args& args) {
  ShowUI();
  // Once before the open hook, which may start a panel's way in from a smaller size, so that the window learns the
  // sizes that its layout gave; and once as the hook has set it out.
  FitWindowToScreen();
  OnOpenWindow(args);
  FitWindowToScreen();
  OpenWindowAudio();
  HoldTouchesWhileAppearing();
}

// A tap that was meant for what lay there a moment before, the board or the window that has just closed, would
// otherwise land on a button that the player has not yet seen: the win's video, the next popup's offer.
void UIWindow::HoldTouchesWhileAppearing() {
  const auto animator = Get<Animator>();
  if (!animator || !IsWindowOpened() || !OwnNode().ActiveInHierarchy() || _pendingClose) return;
  if (!animator->IsInState(UIAnimationConst::Appear) || animator->CurrentPhase() >= 1) return;
  // However the clock stands and whatever stops the lift below, touches come back: a window held under a stopped clock
  // must not take the game's input with it.
  constexpr float kLongestAppear = 1.5f;
  if (!_appearHold) _appearHold = OwnNode().Add<TouchHold>();
  _appearHold->HoldFor(kLongestAppear);
  StopRoutine(_appearing);
  _appearing = StartRoutine(LiftWhenAppeared());
}

bool UIWindow::IsAppearing() const { return _appearHold && _appearHold->Holding(); }

Routine UIWindow::LiftWhenAppeared() {
  const auto animator = Get<Animator>();
  while (IsAppearing() && animator && animator->IsInState(UIAnimationConst::Appear) && animator->CurrentPhase() < 1)
    co_await NextFrame();
  if (_appearHold) _appearHold->SetEnabled(false);
}

void UIWindow::CloseWindow(bool destroy) {
  OnCloseWindow(destroy);
  // Hiding also stops a close animation, which would have lifted the block, and what was to follow it.
  DestroyNow(_blocker);
  if (_appearHold) _appearHold->SetEnabled(false);
  StopRoutine(_closingAnimation);
  StopRoutine(_appearing);
  _pendingClose = {};
  destroy ? DestroyUI() : HideUI();
  UIManager::Instance().TryRemovePopView(WindowName());
}

void UIWindow::ReloadWindow() {
  ShowUI();
  OnReloadWindow();
  FitWindowToScreen();
}

void UIWindow::CloseWindowWithinUIMgr(bool destroy, const Action<>& callback) {
  callback();
  UIManager::Instance().CloseWindow(WindowName(), destroy);
}

void UIWindow::CloseWithAnimator(Action<> onClose, bool destroy) {
  CloseWithAnimator(UIAnimationConst::DisAppear, std::move(onClose), destroy);
}

void UIWindow::CloseWithAnimator(std::string_view state, Action<> onClose, bool destroy) {
  const auto finish = [name = WindowName(), destroy, onClose = std::move(onClose)] {
    UIManager::Instance().CloseWindow(name, destroy);
    onClose();
  };
  const auto animator = Get<Animator>();
  if (!animator || !OwnNode().ActiveInHierarchy()) return finish();
  BlockTouches();
  CloseAfterAnimation(std::string(state), finish);
}

void UIWindow::CloseAfterAnimation(std::string state, Action<> close, bool isPlaySound) {
  _pendingClose = std::move(close);
  _closingAnimation = StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), std::move(state), "",
                                                              Guard(this, [this] { FinishClosing(); }), isPlaySound));
}

void UIWindow::FinishClosing() {
  if (!_pendingClose) return;
  StopRoutine(_closingAnimation);
  std::exchange(_pendingClose, {})();
}

void UIWindow::BlockTouches() {
  if (_blocker) return;
  _blocker = Node::Create("EmptyImage", GetNode());
  _blocker->GetRect()->Stretch();
  _blocker->Add<Image>()->SetColor(Color::Clear());
}

bool PressBackKeyButton(Node& root) {
  for (const auto& mark : root.GetAllInChildren<BackKeyButton>(false)) {
    const Ref<Button> button = mark->OwnNode().Get<Button>();
    if (!button || !mark->OwnNode().ActiveInHierarchy()) continue;
    button->Click();
    return true;
  }
  return false;
}

// Closing the window behind its close button's back would skip what that button does on the way out: give the level
// back, pay out, answer the caller.
bool UIWindow::OnBack() {
  if (PressBackKeyButton(OwnNode())) return true;
  const Ref<Node> dim = OwnNode().FindDescendant("Dim");
  return dim && dim->ActiveInHierarchy();
}

void UIWindow::PlayClickSound() { PlayButtonSound(); }

void UIWindow::OpenWindowAudio() {
  if (isPlayDefaultAudio) AudioManager::Instance().PlaySound("sfx_pop_open");
}

std::string ScrewClassName(std::string_view className) {
  const size_t qualifier = className.find_last_of(":.");
  if (qualifier != std::string_view::npos) className.remove_prefix(qualifier + 1);
  return fmt::format("ScrewScripts.{}", className);
}

}  // namespace velmora
