#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/playback.h"
#include "engine/animation/poser.h"

namespace velmora {

// What animators and figures share: the clips of the node, and a playhead on one of them.
class ClipPlayer : public Playback {
 public:
  DERIVED_FIELDS(ClipPlayer, Playback, _set, _clips);

  // Those written on the component, then those of its shared set that they do not replace. Skins are left out.
  std::vector<ClipPtr> Clips() const;
  bool HasClips() const { return _set.set || _clips.set; }
  // Takes the place of the shared set.
  void SetClips(ClipSetPtr set) { _set.set = std::move(set); }
  const ClipSetPtr& SharedClips() const { return _set.set; }
  // Null when nothing plays.
  const ClipPtr& CurrentClip() const { return _clip; }

  Multicast<const ClipEvent&> eventFired;

 protected:
  ClipPtr FindState(std::string_view state, bool skin = false) const;
  // Takes effect on the nodes when the playhead next moves. Events before `time` are passed over.
  void Begin(ClipPtr clip, bool loop, float time = 0);
  // Plays only that part of the clip.
  void SetPlayRange(float start, float end);
  // Seconds since the start, over all loops and beyond the end.
  float Playhead() const { return _time; }
  void SetPlayhead(float seconds);
  float PlayStart() const { return _start; }
  float PlayLength() const { return _length; }
  bool Loops() const { return _loop; }
  bool HasEnded() const;
  // Poses the nodes and fires the events on the way. True if that reached the end of the clip or of a loop, and no
  // listener has begun another clip.
  bool MovePlayhead(float seconds);
  virtual void OnClipEvent(const ClipEvent& event) { eventFired(event); }

 private:
  int LoopsAt(float time) const;
  void FireEvents(float after, float upTo);

  ClipSetAsset _set;
  InlineClips _clips;
  ClipPtr _clip;
  Poser _poser;
  float _start = 0;
  float _length = 0;
  float _time = 0;
  // The time last shown, up to which events have fired.
  float _shownTime = 0;
  int _takes = 0;
  bool _loop = false;
  bool _fresh = false;
};

}  // namespace velmora
