/*
 * Plays animator states and calls back when they end. The CommonUtils routines measure a length
 * and wait it out, then start the end state and call back. The ExtendMethods functions switch the
 * animator on first, and then either set a delayed call or watch the animator frame by frame.
 * Since the animator may be gone or switched off after a wait, it is checked again before it is
 * used.
 */
#include "ui/windows/common_animation.h"

#include "engine/animation/figure.h"
#include "engine/tweens/tween.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

constexpr std::string_view kCloseState = "disappear";

void PlayCloseSound() { AudioManager::Instance().PlaySound("sfx_pop_close"); }

// The callback runs even if the animator went away during the wait. The end state starts first, so
// the callback has the last word on what plays.
void Finish(Animator* animator, const std::string& endAnimName, const Action<>& onEnd) {
  if (animator && !endAnimName.empty()) animator->Play(endAnimName);
  onEnd();
}

bool IsSwitchedOn(Animator* animator) { return animator && animator->Enabled() && animator->OwnNode().ActiveSelf(); }

void ShowNow(Animator& animator, std::string_view state, float phase) {
  animator.SetActive(true);
  animator.SetEnabled(true);
  animator.Play(state, phase);
  animator.Advance(0);
}

}  // namespace

namespace CommonUtils {

float GetAnimTime(Animator* animator, std::string_view playAnimName) {
  return animator ? animator->ClipLength(playAnimName) : 0;
}

float GetAnimationClipLength(Animator* animator, std::string_view stateName) {
  return animator && animator->IsInState(stateName) ? animator->CurrentLength() : 0;
}

Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      bool isPlaySound) {
  constexpr float kShortest = 0.001f;
  constexpr float kFallbackSeconds = 1;

  if (!animator) co_return onEnd();
  animator->Play(playAnimName);
  if (playAnimName == kCloseState) {
    if (isPlaySound) PlayCloseSound();
    co_await NextFrame();
  }
  float seconds = GetAnimTime(animator, playAnimName);
  // The clip's own length comes first, then that of the current state, then a second. A clip of
  // 0.5 seconds waits 0.5; when both lengths are 0, the wait is 1.
  if (seconds < kShortest) seconds = GetAnimationClipLength(animator, playAnimName);
  co_await Seconds(seconds < kShortest ? kFallbackSeconds : seconds);
  Finish(animator, endAnimName, onEnd);
}

Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      float timeScale, bool isPlaySound) {
  if (!animator) co_return;
  if (isPlaySound && playAnimName == kCloseState) PlayCloseSound();
  animator->Play(playAnimName);
  // The scale stretches the wait and not the playback: a clip of 2 seconds at 0.5 calls back after
  // 1 second. There is no fallback here, so a missing clip gives a wait of 0.
  co_await Seconds(GetAnimTime(animator, playAnimName) * timeScale);
  Finish(animator, endAnimName, onEnd);
}

void ResetSpineAnim(Node* node, float time) {
  const Ref<Figure> figure = node ? node->Get<Figure>() : nullptr;
  if (!figure) return;
  // Clearing comes before the check, so a figure without a starting animation ends up cleared.
  figure->Clear();
  if (figure->StartingAnimation().empty()) return;
  figure->Play(figure->StartingAnimation());
  figure->SetTrackTime(time);
}

}  // namespace CommonUtils

namespace ExtendMethods {

bool Play(Animator* animator, std::string_view state, Action<Ref<Animator>> onComplete) {
  return Play(animator, state, 0, std::move(onComplete));
}

bool Play(Animator* animator, std::string_view state, float normalized, Action<Ref<Animator>> onComplete) {
  // A little early, so that the state is still the current one when another follows it.
  constexpr float kLeadSeconds = 0.01f;

  if (!animator || !animator->HasState(state)) return false;
  ShowNow(*animator, state, normalized);
  if (!onComplete) return true;

  // Only the part still to be played counts. A state of 2 seconds begun at 0.25 leaves 1.5, and
  // the callback comes at 1.49. Begun at 1 it leaves 0, and the callback runs before this function
  // returns.
  const float delay = (1 - normalized) * animator->CurrentLength();
  // The name is copied, because the view may not outlive this call while the delayed one waits.
  const auto complete = [animator = Ref(animator), state = std::string(state), onComplete] {
    if (IsSwitchedOn(animator) && animator->IsInState(state)) onComplete(animator);
  };
  if (delay > 0) {
    Tweens::DelayedCall(delay > kLeadSeconds ? delay - kLeadSeconds : delay, complete, animator->IsUnscaled());
  } else {
    onComplete(animator);
  }
  return true;
}

bool PlayDefault(Animator* animator, Action<> onComplete) {
  const std::vector<ClipPtr> clips = animator ? animator->Clips() : std::vector<ClipPtr>();
  if (clips.empty()) return false;
  const auto marked = std::ranges::find(clips, true, &Clip::isDefault);
  // The clip marked as default, or the first one when none is marked.
  const Clip& clip = **(marked == clips.end() ? clips.begin() : marked);

  ShowNow(*animator, clip.state, 0);
  // A clip without length completes at once. The exchange empties the callback, so the routine
  // below can't call it a second time.
  if (clip.length <= 0) std::exchange(onComplete, nullptr)();
  StartGlobalRoutine(WaitPlay(animator, Guard(animator, [animator, onComplete] {
                                // Read before the animator is disabled, which would make the
                                // answer false every time.
                                const bool wasOn = IsSwitchedOn(animator);
                                animator->SetEnabled(false);
                                if (wasOn) onComplete();
                              })));
  return true;
}

// The action runs however the wait ends, be it a finished clip, a disabled animator or a destroyed
// one, so the caller must tell these apart. If nothing is playing, it runs without waiting a
// frame.
Routine WaitPlay(Ref<Animator> animator, Action<> action) {
  while (animator && animator->IsActiveAndEnabled() && animator->CurrentClip() && !animator->IsFinished()) {
    co_await NextFrame();
  }
  action();
}

}  // namespace ExtendMethods
}  // namespace velmora
