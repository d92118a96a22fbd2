/*
 * Moves a playhead over one clip at a time, poses the nodes through the poser and fires the events
 * it passes. Begin and SetPlayhead only set values; nodes and listeners see them at the next
 * MovePlayhead. Hooks and listeners may begin another clip during that call, so a counter raised
 * by Begin tells it to stop.
 */
#include "engine/animation/clip_player.h"

namespace velmora {
namespace {

// Frame times never add up to a clip's length exactly.
constexpr float kSlack = 1e-4f;

}  // namespace

std::vector<ClipPtr> ClipPlayer::Clips() const {
  std::vector<ClipPtr> clips;
  for (const ClipSetPtr& set : {_clips.set, _set.set}) {
    if (!set) continue;
    for (const Clip& clip : set->clips) {
      // FindState gives the first match, so comparing addresses drops skins as well as shared
      // clips whose state the component's own set already has.
      if (FindState(clip.state).get() == &clip) clips.emplace_back(set, &clip);
    }
  }
  return clips;
}

ClipPtr ClipPlayer::FindState(std::string_view state, bool skin) const {
  for (const ClipSetPtr* set : {&_clips.set, &_set.set}) {
    if (!*set) continue;
    for (const Clip& clip : (*set)->clips) {
      if (clip.state == state && clip.isSkin == skin) return {*set, &clip};
    }
  }
  return nullptr;
}

void ClipPlayer::Begin(ClipPtr clip, bool loop, float time) {
  _clip = std::move(clip);
  _loop = loop;
  _start = 0;
  _length = _clip ? _clip->length : 0;
  _time = _shownTime = time;
  _fresh = true;
  ++_takes;
  MarkUnshown();
}

void ClipPlayer::SetPlayRange(float start, float end) {
  _start = start;
  _length = std::max(end - start, 0.f);
}

void ClipPlayer::SetPlayhead(float seconds) {
  _time = seconds;
  MarkUnshown();
}

bool ClipPlayer::HasEnded() const { return !_clip || (!_loop && _time + kSlack >= _length); }

int ClipPlayer::LoopsAt(float time) const {
  if (!_loop || _length <= 0) return time + kSlack >= _length ? 1 : 0;
  return static_cast<int>(std::floor((time + kSlack) / _length));
}

bool ClipPlayer::MovePlayhead(float seconds) {
  const int take = _takes;
  const bool fresh = std::exchange(_fresh, false);
  if (fresh) _poser.Use(OwnNode(), _clip);
  if (!_clip || take != _takes) return false;

  // Time runs on past the end of a clip that does not loop: at 5 in one of length 2, a step of
  // -0.5 must give 1.5, not 4.5.
  if (seconds < 0 && !_loop) _time = std::min(_time, _length);
  _time = _loop ? _time + seconds : std::max(_time + seconds, 0.f);
  const float before = std::exchange(_shownTime, _time);
  // A clip that stands still writes nothing, which leaves its nodes free for code to move.
  const bool standsAtEnd = !_loop && LoopsAt(before) > 0 && LoopsAt(_time) > 0;
  if (!fresh && (before == _time || standsAtEnd)) return false;

  const int loops = LoopsAt(_time);
  // The slack can count a loop early: at 0.99995 of length 1, loops is 1 and the difference falls
  // just below zero, hence the clamp.
  const float within = _loop ? Clamp(_time - static_cast<float>(loops) * _length, 0, _length) : loops ? _length : _time;
  _poser.Pose(_start + within);
  // A window starts where the last one ended, so an event at 0.5 is not fired twice; a fresh
  // clip's starts a little earlier, to include an event at its very start.
  if (take == _takes) FireEvents(fresh ? before - kSlack : before + kSlack, _time + kSlack);
  return take == _takes && (loops > LoopsAt(before) || (fresh && HasEnded()));
}

void ClipPlayer::FireEvents(float after, float upTo) {
  // Keeps the events alive when a listener begins another clip.
  const ClipPtr clip = _clip;
  const int take = _takes;
  const bool repeats = _loop && _length > 0;
  const int lastLoop = repeats ? static_cast<int>(upTo / _length) : 0;
  for (int loop = repeats ? static_cast<int>(after / _length) : 0; loop <= lastLoop; ++loop) {
    for (const ClipEvent& event : clip->events) {
      const float within = event.time - _start;
      const float time = static_cast<float>(loop) * _length + within;
      if (within < 0 || within > _length || time <= after || time > upTo) continue;
      OnClipEvent(event);
      if (take != _takes || IsDestroyed()) return;
    }
  }
}

}  // namespace velmora
