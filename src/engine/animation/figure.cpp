/*
 * Plays a figure's animations one after another and dresses it in a skin. Two posers are at work,
 * the inherited one for the animation and _dresser for the skin, so each can change its clip
 * without the other's. Stopping is a flag that Run heeds, which leaves the last clip and its pose
 * in place.
 */
#include "engine/animation/figure.h"

#include <algorithm>

#include "engine/core/log.h"

namespace velmora {

void Figure::Awake() {
  if (!_skin.empty()) SetSkin(_skin);
  // Skipped when code has begun an animation before the component awoke.
  if (!_animation.empty() && !CurrentClip()) BeginAnimation(_animation, _loop);
}

void Figure::Play(std::string_view animation, bool loop) {
  _queue.clear();
  BeginAnimation(animation, loop);
}

void Figure::Queue(std::string animation, bool loop) {
  // With nothing under way, no end will come to set off the queue, so it begins at once.
  if (_queue.empty() && (_stopped || HasEnded())) return BeginAnimation(animation, loop);
  _queue.push_back({std::move(animation), loop});
}

void Figure::BeginAnimation(std::string_view animation, bool loop) {
  const ClipPtr clip = FindState(animation);
  if (!clip) return EngineErrors::Report("the figure on {} has no animation \"{}\"", OwnNode().Path(), animation);
  _stopped = false;
  Begin(clip, loop);
  ++_plays;
}

void Figure::Clear() {
  _queue.clear();
  _stopped = true;
}

void Figure::ResetPose() {
  Clear();
  Begin(nullptr, false);
  // Run does nothing while stopped, so the playhead is moved here to make the poser put the joints
  // back.
  MovePlayhead(0);
}

std::vector<std::string> Figure::AnimationNames() const {
  std::vector<std::string> names;
  for (const ClipPtr& clip : Clips()) names.push_back(clip->state);
  return names;
}

float Figure::Duration(std::string_view animation) const {
  const ClipPtr clip = FindState(animation);
  return clip ? clip->length : 0;
}

std::string_view Figure::CurrentAnimation() const {
  return CurrentClip() && !_stopped ? CurrentClip()->state : std::string_view();
}

void Figure::SetSkin(std::string skin) {
  const ClipPtr clip = FindState(skin, true);
  if (!clip && !skin.empty()) {
    return EngineErrors::Report("the figure on {} has no skin \"{}\"", OwnNode().Path(), skin);
  }
  _skin = std::move(skin);
  _dresser.Use(OwnNode(), clip);
  _dresser.Pose(0);
}

void Figure::CombineSkins(std::string name, std::span<const std::string> skins) {
  auto combined = std::make_shared<Clip>();
  combined->state = combined->name = name;
  combined->isSkin = true;
  for (const std::string& skin : skins) {
    const ClipPtr part = FindState(skin, true);
    if (!part) {
      EngineErrors::Report("the figure on {} has no skin \"{}\"", OwnNode().Path(), skin);
      continue;
    }
    combined->length = std::max(combined->length, part->length);
    // Pose writes tracks in their order, which is what lets a later skin win.
    combined->tracks.insert(combined->tracks.end(), part->tracks.begin(), part->tracks.end());
  }
  _skin = std::move(name);
  _dresser.Use(OwnNode(), combined);
  _dresser.Pose(0);
}

void Figure::Run(float seconds) {
  if (_stopped || !MovePlayhead(seconds)) return;
  // Both are noted before the next animation begins, which replaces the clip and raises the count.
  const ClipPtr finished = CurrentClip();
  const uint64_t play = _plays;
  if (!_queue.empty()) {
    const Queued next = std::move(_queue.front());
    _queue.pop_front();
    // Begun before completed is called, so that a Play by a listener has the last word over the
    // queue.
    BeginAnimation(next.animation, next.loop);
  }
  _completing = play;
  completed(finished->state);
}

}  // namespace velmora
