/*
 * Moves a node along a quadratic curve frame by frame, then plays the landing effects and destroys
 * the node. InitData must hand over the flight before Start and Update read it. Update first
 * counts down the delay, then advances the curve until progress reaches 1 and Land takes over.
 */
#include "economy/fx/effect_fly.h"

#include "economy/fx/curves.h"
#include "engine/canvas/image.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

void Pulse(Node* node, float peak, float secondsUp, float end, float secondsDown) {
  Tweens::Sequence().Append(Tweens::Scale(node, peak, secondsUp)).Append(Tweens::Scale(node, end, secondsDown));
}

}  // namespace

void EffectFly::Awake() { _image = GetInChildren<Image>(true); }

void EffectFly::ChangeImage() { _image = Child<Image>("Image"); }

void EffectFly::InitData(Flight flight) {
  _flight = std::move(flight);
  if (_flight.destTransform) _flight.destPos = _flight.destTransform->Position();
  MoveKeepingDepth(OwnNode(), _flight.srcPos);
}

// Static and holding a Ref, so the wait does not depend on the component: after StopAndDestroy the
// emptied Ref ends the loop.
Routine EffectFly::AwaitLanding(Ref<EffectFly> fly) {
  while (fly && !fly->_landed) co_await NextFrame();
}

void EffectFly::StopAndDestroy() {
  StopAllRoutines();
  OwnNode().Destroy();
}

void EffectFly::Start() {
  if (!_flight.sprite) return OwnNode().SetLocalScale(_flight.scale);
  _image->SetSprite(_flight.sprite);
  _image->SetNativeSize();
  _image->OwnNode().SetLocalScale(_flight.scale);
}

void EffectFly::Update() {
  if (_flight.delay > 0) {
    _flight.delay -= Time::DeltaTime();
    return;
  }
  _tick += Time::DeltaTime();
  // A moving target is followed; once it is gone, the flight heads for the position it had at
  // InitData.
  const Vec2 destination = _flight.destTransform ? Vec2(_flight.destTransform->Position()) : _flight.destPos;
  const float progress = _flight.time > 0 ? _tick / _flight.time : 1;
  MoveKeepingDepth(OwnNode(), CurvePoint(progress, _flight.srcPos, _flight.controlPos, destination));
  if (progress >= 1) Land();
}

void EffectFly::Land() {
  constexpr float kLongestPop = 0.5f;

  _landed = true;
  // With updates off, Land cannot run again while the node waits to be destroyed.
  SetEnabled(false);
  if (_flight.endTrans) Pulse(_flight.endTrans, 1.5f, 0.2f, 1, 0.15f);
  if (!_flight.sound.empty()) AudioManager::Instance().PlaySound(_flight.sound);
  if (_flight.delayDestroy <= 0) return OwnNode().Destroy();

  // The pop takes 0.9 of `pop`, so it ends before the node goes: a stay of 2 s gives 0.2 s up and
  // 0.25 s down.
  const float pop = std::min(_flight.delayDestroy, kLongestPop);
  if (_flight.playEndScale) Pulse(GetNode(), 1.4f, pop * 0.4f, 0, pop * 0.5f);
  OwnNode().DestroyAfter(_flight.delayDestroy);
}

void EffectDiamond::InitData(SpritePtr sprite, Vec2 srcPos, Vec2 controlPos, Vec2 destPos, float time, float delay) {
  EffectFly::InitData({.sprite = std::move(sprite),
                       .srcPos = srcPos,
                       .controlPos = controlPos,
                       .destPos = destPos,
                       .time = time,
                       .delay = delay,
                       .delayDestroy = 0});
}

}  // namespace velmora
