#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip_player.h"

namespace velmora {

// Plays a jointed 2D figure: the nodes below it are the joints, and their images or sprites the parts, on the canvas
// or in the world alike. It plays one named animation at a time, wears one skin, and tells its listeners of events.
class Figure : public ClipPlayer {
 public:
  DERIVED_FIELDS(Figure, ClipPlayer, _animation, _loop, _skin);

  // From its start, dropping whatever is queued. A missing animation is an engine error.
  void Play(std::string_view animation, bool loop = false);
  // After the present animation, or its present loop, and any queued before.
  void Queue(std::string animation, bool loop = false);
  // Stops in the present pose.
  void Clear();
  // Stops, with every joint back where the layout has it.
  void ResetPose();

  bool HasAnimation(std::string_view animation) const { return FindState(animation) != nullptr; }
  std::vector<std::string> AnimationNames() const;
  // Zero for one that is missing.
  float Duration(std::string_view animation) const;
  // The one that the layout starts it with.
  const std::string& StartingAnimation() const { return _animation; }
  // Empty when nothing plays.
  std::string_view CurrentAnimation() const;
  bool IsLooping() const { return Loops(); }
  bool IsComplete() const { return HasEnded(); }

  // Seconds into the present animation. Events on the way to a later time fire when it is next shown, so a figure
  // with speed 0 can be driven by SetTrackTime and Advance(0).
  float TrackTime() const { return Playhead(); }
  void SetTrackTime(float seconds) { SetPlayhead(seconds); }
  // Limits the present animation to that part, from whose start the track time counts.
  void SetRange(float start, float end) { SetPlayRange(start, end); }
  float RangeStart() const { return PlayStart(); }
  float RangeEnd() const { return PlayStart() + PlayLength(); }

  bool HasSkin(std::string_view skin) const { return FindState(skin, true) != nullptr; }
  const std::string& Skin() const { return _skin; }
  // Shows at once. Empty is the figure as laid out; a missing skin is an engine error.
  void SetSkin(std::string skin);
  // Wears, under a name of its own, every listed skin at once; later ones win where two dress the same joint. A
  // missing skin is an engine error, and the others are still worn.
  void CombineSkins(std::string name, std::span<const std::string> skins);

  // With the animation's name, at its end or at the end of each of its loops.
  Multicast<const std::string&> completed;
  // How many animations it has begun, and, while `completed` calls its listeners, which of them has come to its end:
  // a listener tells its own play from a later one of the same animation.
  uint64_t Plays() const { return _plays; }
  uint64_t CompletingPlay() const { return _completing; }

 protected:
  void Awake() override;

 private:
  struct Queued {
    std::string animation;
    bool loop;
  };

  void Run(float seconds) override;
  void BeginAnimation(std::string_view animation, bool loop);

  std::string _animation;
  bool _loop = true;
  std::string _skin;
  Poser _dresser;
  std::deque<Queued> _queue;
  bool _stopped = false;
  uint64_t _plays = 0;
  uint64_t _completing = 0;
};

}  // namespace velmora
