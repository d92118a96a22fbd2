#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip_player.h"

namespace velmora {

// Plays named states on its node and the nodes below, and moves between them by triggers and conditions. It begins in
// its default state, if it has one, each time its node is activated; disabling the component only freezes it. A clip's
// events call the methods of that name on the node's components.
class Animator : public ClipPlayer {
 public:
  DERIVED_FIELDS(Animator, ClipPlayer, _start);
  METHODS(Animator, PlayState, SetTrigger);

  // From that fraction of the state's length. It is the current state at once and shows before the frame is drawn;
  // Advance(0) shows it now. A missing state is an engine error.
  void Play(std::string_view state, float phase = 0);
  // False, and nothing more, when the state is missing.
  bool TryPlay(std::string_view state, float phase = 0);
  // Plays the state and waits for its length, as a part of the routine that awaits this.
  Routine PlayAndWait(std::string state);
  // Back to the default state, with the nodes as they were and no parameters set.
  void Rebind();

  bool HasState(std::string_view state) const { return FindState(state) != nullptr; }
  bool IsInState(std::string_view state) const { return CurrentClip() && CurrentClip()->state == state; }
  // Empty when nothing plays.
  std::string_view CurrentState() const;
  float CurrentLength() const { return PlayLength(); }
  // The fraction played; it goes on growing beyond 1.
  float CurrentPhase() const;
  bool IsFinished() const { return HasEnded(); }

  // Both are zero for what is missing.
  float StateLength(std::string_view state) const;
  float ClipLength(std::string_view clipName) const;
  ClipPtr FindClip(std::string_view clipName) const;

  // Stays set until a state takes it.
  void SetTrigger(std::string trigger);
  void ResetTrigger(std::string_view trigger);
  void SetBool(std::string_view name, bool value) { SetInteger(name, value ? 1 : 0); }
  bool GetBool(std::string_view name) const { return GetInteger(name) != 0; }
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // With the state's name, at its end or at the end of each of its loops.
  Multicast<const std::string&> stateFinished;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayState(const std::string& state) { Play(state); }
  void Run(float seconds) override;
  void OnClipEvent(const ClipEvent& event) override;
  void BeginDefault();
  void TakeTransition();
  bool Holds(std::string_view condition) const;

  // The state to begin in, over the one marked as the default.
  std::string _start;
  std::vector<std::string> _triggers;
  std::map<std::string, int, std::less<>> _parameters;
  bool _needsDefault = true;
  bool _transitionsDue = false;
};

}  // namespace velmora
