/*
 * Runs the touch hint of a level and a gesture-driven figure. GuideHand moves and shows one root
 * node that carries the hand and its glows: each tip first places the root through ShowGuideHand,
 * then picks the hand's animation through PlayHandAnim, and a drag tip adds a tween from the level
 * that moves the whole root. SpinePlayer needs Play before SetProgress, because Play reads the
 * time range that progress is mapped onto.
 */
#include "modes/asmr/runtime/guide_hand.h"

#include "engine/scene/node.h"
#include "modes/asmr/runtime/asmr_level.h"

namespace velmora::ASMR {
namespace {

constexpr uint64_t kDragTipLegMs = 1200;

// The nodes are looked up by name and a layout may lack one, so an empty reference is skipped.
void SetActive(const Ref<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

GuideHand::GuideHand(Node& root) : _root(&root) {
  if (const Ref<Node> hand = root.Find("GuideHand")) {
    _handSpine = hand->Get<Figure>();
    // The hand runs on its own clock at normal speed, unlike the figure of SpinePlayer, which is
    // held at 0.
    if (_handSpine) _handSpine->SetSpeed(1);
  }
  _hit_Go = root.Find("vfx_hint");
  _batter_Go = root.Find("vfx_batter");
  root.SetActive(false);
}

// With None both glows go dark. With `showHand` false the hand is hidden while a chosen glow still
// shows.
void GuideHand::ShowGuideHand(bool showHand, Vec3 position, AsmrHintType hintType) {
  if (!_root) return;
  _root->SetActive(true);
  _root->SetPosition(position);
  SetActive(_hit_Go, hintType == AsmrHintType::Once);
  SetActive(_batter_Go, hintType == AsmrHintType::Loop);
  if (!_handSpine) return;
  _handSpine->OwnNode().SetActive(showHand);
  // Rewinds the current animation, so a hand shown again starts its gesture from the beginning.
  if (showHand && !_handSpine->CurrentAnimation().empty()) _handSpine->SetTrackTime(_handSpine->RangeStart());
}

// An empty name returns before `useHand` is looked at, so the hand then stays as it was, shown or
// hidden.
void GuideHand::PlayHandAnim(std::string_view animName, bool loop, AsmrHintType, bool useHand) {
  if (animName.empty() || !_handSpine) return;
  if (!useHand) return _handSpine->OwnNode().SetActive(false);
  _handSpine->Play(animName, loop);
  _handSpine->OwnNode().SetActive(true);
}

void GuideHand::PlayDragTip(Vec3 startPos, Vec3 targetPos, ASMRLevel& level) {
  ShowGuideHand(true, startPos, AsmrHintType::None);
  PlayHandAnim("hold", false, AsmrHintType::None, true);
  // The former glide has to end first, or two tweens would set the position of the same root at
  // every tick.
  if (_iUpdateTween && !_iUpdateTween->IsStop()) _iUpdateTween->Stop();
  _iUpdateTween = nullptr;
  if (level.Tweens() && _root) _iUpdateTween = level.Tweens()->MoveToCycle(*_root, startPos, targetPos, kDragTipLegMs);
}

void GuideHand::PlaySwipeSingleTip(Vec3 startPos) {
  ShowGuideHand(true, startPos, AsmrHintType::None);
  PlayHandAnim("right_left", true, AsmrHintType::None, true);
}

void GuideHand::PlaySwipeDoubeTip(Vec3 startPos) {
  ShowGuideHand(true, startPos, AsmrHintType::None);
  PlayHandAnim("loop2", true, AsmrHintType::None, true);
}

// Hides the root only. A glide begun by PlayDragTip runs on until StopDragTip or the next drag
// tip.
void GuideHand::HideGuideHand() { SetActive(_root, false); }

void GuideHand::StopDragTip() {
  StopTween(_iUpdateTween);
  HideGuideHand();
}

// Goes by the root, so a glow shown without the hand counts as running, and a missing root counts
// as stopped.
bool GuideHand::IsStop() const { return !_root || !_root->ActiveSelf(); }

// ---- skeleton player

SpinePlayer::SpinePlayer(Figure& skeleton, ASMRLevel& level) : _animation(&skeleton), _asmrLevel(level) {
  skeleton.SetSpeed(0);
  ClearEvent();
  // The listener holds a bare `this`, which is why the destructor detaches it and copying is ruled
  // out.
  _listener = [this](const ClipEvent& event) { OnEvent(event.name); };
  skeleton.eventFired += _listener;
}

SpinePlayer::~SpinePlayer() { ClearEvent(); }

void SpinePlayer::Play(std::string_view animName) {
  if (animName.empty() || !_animation) return;
  _animation->Play(animName, false);
  _animation->Advance(0);
  _startTime = _animation->RangeStart();
  _endTime = _animation->RangeEnd();
}

// With a range of 2 to 6, progress 0.25 gives time 3; coming from 2.5 the delta is 0.5, which
// vibrates inside an open window. The delta is taken before the track time is overwritten.
// Reaching 1 gives no vibration.
void SpinePlayer::SetProgress(float progress) {
  if (!_animation) return;
  const float target = _startTime + (_endTime - _startTime) * progress;
  const float delta = target - _animation->TrackTime();
  _animation->SetTrackTime(target);
  _animation->Advance(0);
  if (progress < 1 && delta > 0 && _startVib && !_isPuaseVibration) _asmrLevel.VibrationShort();
}

bool SpinePlayer::Finish() const { return _animation && _animation->TrackTime() >= _endTime; }

// The listener is forgotten once detached, so a second call, as from the destructor, does nothing.
void SpinePlayer::ClearEvent() {
  if (_animation && _listener) _animation->eventFired -= _listener;
  _listener = nullptr;
}

// "start" also lifts a pause. A pause mutes only the vibration of SetProgress; a "vib" event still
// vibrates.
void SpinePlayer::OnEvent(std::string_view name) {
  if (name == "start") {
    _startVib = true;
    _isPuaseVibration = false;
  } else if (name == "vib") {
    _asmrLevel.VibrationShort();
  } else if (name == "end") {
    _startVib = false;
  }
}

}  // namespace velmora::ASMR
