/*
 * Covers the screen during a change of view, with two separate curtains. UITransitionController
 * runs either on fixed delays, through Show and TryToClose, or on its animations, through Play,
 * TryClose and OnAppearEnd. LoadingTransitionController moves from Showing to Loading to Hiding,
 * and FixedUpdate starts the last step once Hide has asked for it. In both, a request to leave
 * that comes during the appearing animation is remembered and carried out when that animation
 * ends.
 */
#include "ui/dialogs/transitions.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/core/log.h"
#include "engine/tweens/tween.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

void UITransitionController::Show(Action<> callback) {
  constexpr float kCoveredSeconds = 1.05f;
  UIManager::Instance().OpenWindow(UINameConst::UITransition);
  // Counts from the opening, without asking the animator, so this delay has to suit the length of
  // the animation and its speed.
  if (callback) CallLater(kCoveredSeconds, std::move(callback));
}

void UITransitionController::TryToClose(Action<> callback) {
  constexpr float kLingerSeconds = 0.2f;
  const auto curtain = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UITransition);
  // A CanvasGroup fades the whole curtain as one. The fade lasts as long as the delay below, so
  // the window closes when it has become invisible.
  if (curtain) Tweens::Fade(curtain->OwnNode().GetOrAdd<CanvasGroup>(), 0, kLingerSeconds).SetEase(Ease::InQuad);
  // Runs even when no curtain was found, so the caller gets its callback either way.
  CallLater(kLingerSeconds, [callback = std::move(callback)] {
    UIManager::Instance().CloseWindow(UINameConst::UITransition, true);
    callback();
  });
}

void UITransitionController::PrivateAwake() {
  constexpr float kSpeed = 1.8f;
  constexpr int kAboveEveryLayer = 10000;

  CurInstance = this;
  _animator = OwnNode().Require<Animator>();
  _animator->SetSpeed(kSpeed);
  canvas->SetSortingOrder(kAboveEveryLayer);
  isPlayDefaultAudio = false;
  AudioManager::Instance().PlaySound("sfx_change_scene");
}

void UITransitionController::Play() {
  constexpr float kSpeed = 2;
  _animator->Play(UIAnimationConst::Appear);
  _animator->SetSpeed(kSpeed);
  _appearEnded = false;
  _closeAsked = false;
}

void UITransitionController::PlayLoop() { _animator->Play("loop"); }

void UITransitionController::PlayEnd() { _animator->Play("disappaer"); }

void UITransitionController::TryClose(Action<> callback) {
  _onClosed = std::move(callback);
  _closeAsked = true;
  // Before the appearing animation has ended, the request is only noted and OnAppearEnd acts on
  // it. Whichever of the two comes second starts the leaving.
  if (_appearEnded) PlayEnd();
}

void UITransitionController::OnAppearEnd() {
  _appearEnded = true;
  _closeAsked ? PlayEnd() : PlayLoop();
}

void UITransitionController::Close() {
  CloseWindowWithinUIMgr();
  CurInstance = nullptr;
  _closeAsked = false;
  // Comes last, so the callback finds CurInstance empty and the flags reset, and may store a new
  // _onClosed without losing it.
  std::exchange(_onClosed, nullptr)();
}

void LoadingTransitionController::Show(const LoadingTransitionPara& param, Callback<float()> progressGetter,
                                       Action<> onShowAnimationFinished) {
  Data data;
  data.progressGetter = std::move(progressGetter);
  data.onShowAnimationFinished = std::move(onShowAnimationFinished);
  const auto curtain =
      UIManager::Instance().OpenWindow<LoadingTransitionController>(UINameConst::LoadingTransition, {data});
  if (curtain) curtain->InitLoadingType(param);
}

void LoadingTransitionController::InitLoadingType(const LoadingTransitionPara& param) {
  if (param.loadingType != LoadingType::Saffrel) return;
  setUIType(param.uiType);
  SetText("Text", Localized("&key.UI_loading_desc"));
}

void LoadingTransitionController::Hide(Action<> onAnimationFinished) {
  const auto curtain =
      UIManager::Instance().GetOpenedWindowByPath<LoadingTransitionController>(UINameConst::LoadingTransition);
  // With no curtain open, onAnimationFinished is dropped without being called.
  if (!curtain) return;
  curtain->_onHidden = std::move(onAnimationFinished);
  curtain->_readyToHide = true;
}

void LoadingTransitionController::OnOpenWindow(const Args& args) {
  const auto data = args.GetOr<Data>(0);
  _progressGetter = data.progressGetter;
  // Clears a request left from an earlier showing, which would dismiss this one as soon as it had
  // appeared.
  _readyToHide = false;
  // Paired with OnCloseWindow, which gives touches back.
  UIRoot::Instance().EnableTouch(false);
  // A routine left from an earlier showing could still change _status or close the window.
  StopAllRoutines();
  StartRoutine(Appear(data.onShowAnimationFinished));
}

void LoadingTransitionController::OnCloseWindow(bool) { UIRoot::Instance().EnableTouch(true); }

void LoadingTransitionController::FixedUpdate() {
  // A getter result of 0.425 shows as 42.5.
  if (_progressGetter) SetText("Text", FormatValue(_progressGetter() * 100, "#0.0"));
  if (_status == Status::Loading && _readyToHide) StartRoutine(Disappear());
}

Routine LoadingTransitionController::Appear(Action<> onShown) {
  _status = Status::Showing;
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "LoadingTransition_Appear", "", {});
  // Set before onShown, so a Hide called from that callback is picked up by the next FixedUpdate.
  _status = Status::Loading;
  onShown();
}

Routine LoadingTransitionController::Disappear() {
  // Leaving Loading keeps FixedUpdate from starting this routine again while the animation plays.
  _status = Status::Hiding;
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "LoadingTransition_Disappear", "", {});
  EngineErrors::Contain("LoadingTransition", _onHidden);
  // Has to be reached whatever _onHidden does, since touches return only when the window closes.
  CloseWindowWithinUIMgr();
}

}  // namespace velmora
