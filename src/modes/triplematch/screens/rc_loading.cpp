/*
 * Runs two loading layers of the mode: a step that reports bundle downloads, and a curtain that
 * blocks touches while it covers the screen. Both leave by playing a disappear animation in a
 * global routine, waiting out its length, closing the window and then calling the caller's
 * callback. The curtain moves from Showing to Loading to Hiding, and a request to hide is only a
 * flag that its per-frame update acts on.
 */
#include "modes/triplematch/screens/rc_loading.h"

#include <cmath>

#include "assets/dynamic/dynamic_download_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_root.h"

namespace velmora {

// No window is opened here: the callback runs before this returns, and only entering a level sets
// the stored flag.
void RcUILoading::Open(int /*levelId*/, LoadingType type, Action<> onFinish) {
  onFinish();
  if (type == LoadingType::Enter) StorageManager::GetStorage<StorageHome>()->SetTodayFinishRedPointTM(true);
}

void RcUILoading::Close(Action<> onFinish) {
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<RcUILoading>();
  // A second call during the closing is dropped together with its callback, so the sequence runs
  // once per opening.
  if (!window || window->_closing) return;
  window->_closing = true;
  window->StopWaiting();
  // Not hosted by the window, which the sequence destroys.
  StartGlobalRoutine(CloseSequence(window, std::move(onFinish)));
}

void RcUILoading::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  DownloadingText = GetItem<Text>("DownloadingText");
  if (DownloadingText) DownloadingText->OwnNode().SetActive(false);
}

void RcUILoading::OnOpenWindow(const UIWindowDataPtr& data) {
  const auto* loading = dynamic_cast<const Data*>(data.get());
  _t = loading ? loading->type : LoadingType::Enter;
  isNeedDownLoad = loading && loading->isNeedDownLoad;
  _closing = false;
}

void RcUILoading::StopWaiting() {
  isNeedDownLoad = false;
  if (DownloadingText) DownloadingText->OwnNode().SetActive(false);
}

void RcUILoading::Update() {
  if (_t != LoadingType::Enter || !DownloadingText || !isNeedDownLoad || _closing) return;
  const auto info = DynamicDownloadManager::Instance().GetDownResBundleInfo(GroupEnum::TMatch);
  // With no bundle info or a failed download there is no progress to wait for, so the window
  // closes itself without the disappear animation.
  if (!info || info->state == DownloadState::DownFailed) {
    StopWaiting();
    CloseWindowWithinUIMgr(true, true);
    return;
  }
  DownloadingText->OwnNode().SetActive(true);
  // Progress is a fraction: 0.456 becomes 45.6 and shows as 46 percent.
  DownloadingText->SetText(LocalizationManager::Instance().GetLocalizedStringWithFormat(
      "UI_loading_progress_text", FormatPercent(std::lround(info->progress * 100))));
  if (info->state == DownloadState::Downloaded) StopWaiting();
}

Routine RcUILoading::CloseSequence(Ref<RcUILoading> window, Action<> onFinish) {
  const Ref<Animator> animator = window->WindowAnimator();
  if (animator) animator->Play(UIAnimationConst::DisAppear);
  co_await EndOfFrame();
  co_await Seconds(animator ? CommonUtils::GetAnimTime(animator, UIAnimationConst::DisAppear) : 0);
  // The window may have gone during the waits; the callback still runs, so the caller's flow goes
  // on.
  if (window) window->CloseWindowWithinUIMgr(true, true);
  onFinish();
}

Ref<RcLoadingTransMgr> RcLoadingTransMgr::Open(Action<> onShowAnimationFinished) {
  auto data = std::make_shared<RcLoadingTransData>();
  data->OnShowAnimationFinished = std::move(onShowAnimationFinished);
  return UIManagerForRcOnly::Instance().OpenWindow<RcLoadingTransMgr>(kPath, data);
}

void RcLoadingTransMgr::Hide(Action<> onAnimationFinished) {
  const auto curtain = UIManagerForRcOnly::Instance().GetOpenedWindow<RcLoadingTransMgr>();
  if (!curtain) return;
  // A later call made before the hiding ends replaces the earlier callback.
  curtain->_onHideAnimationFinish = std::move(onAnimationFinished);
  curtain->_readyToHide = true;
}

void RcLoadingTransMgr::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

void RcLoadingTransMgr::OnOpenWindow(const UIWindowDataPtr& data) {
  _animator = Get<Animator>();
  UIRoot::Instance().EnableTouch(false);
  _status = Status::Showing;
  // Opening clears the flag, so a request to hide counts only when made after this.
  _readyToHide = false;
  HideItemBar();
  const auto* trans = dynamic_cast<const RcLoadingTransData*>(data.get());
  StartRoutine(Showing(trans ? trans->OnShowAnimationFinished : nullptr));
}

Routine RcLoadingTransMgr::Showing(Action<> onShown) {
  if (_animator) _animator->Play(kAppear);
  co_await Seconds(_animator ? CommonUtils::GetAnimTime(_animator, kAppear) : 0);
  onShown();
  // Set after the callback, so a hide requested during the appearance or from the callback itself
  // waits for a later update.
  _status = Status::Loading;
}

void RcLoadingTransMgr::Update() {
  if (_status != Status::Loading || !_readyToHide) return;
  // Leaving Loading first keeps the next frame from starting a second routine.
  _status = Status::Hiding;
  StartGlobalRoutine(Hiding(this));
}

Routine RcLoadingTransMgr::Hiding(Ref<RcLoadingTransMgr> curtain) {
  const Ref<Animator> animator = curtain->_animator;
  if (animator) animator->Play(kDisappear);
  co_await Seconds(animator ? CommonUtils::GetAnimTime(animator, kDisappear) : 0);
  if (!curtain) co_return;
  // Taken out of the window before the close destroys it, so that it can still be called
  // afterwards.
  Action<> then = std::exchange(curtain->_onHideAnimationFinish, nullptr);
  curtain->CloseWindowWithinUIMgr(true, true);
  then();
}

void RcLoadingTransMgr::OnCloseWindow(bool /*destroy*/) { UIRoot::Instance().EnableTouch(true); }

}  // namespace velmora
