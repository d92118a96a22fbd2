#pragma once

#include <string_view>

#include "engine/animation/figure.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "modes/asmr/runtime/tween_manager.h"

namespace velmora::ASMR {

class ASMRLevel;

enum class AsmrHintType { None = 0, Once = 1, Loop = 2 };

// The hand that shows where and how to touch, with a one-shot and a looping glow beside it.
class GuideHand {
 public:
  // The root holds the figure "GuideHand" and the glows "vfx_hint" and "vfx_batter". It starts hidden.
  explicit GuideHand(Node& root);

  void ShowGuideHand(bool showHand, Vec3 position, AsmrHintType hintType);
  void PlayHandAnim(std::string_view animName, bool loop, AsmrHintType hintType, bool useHand);
  // Holds and glides from `startPos` to `targetPos` and back, 1.2 s each way, until stopped.
  void PlayDragTip(Vec3 startPos, Vec3 targetPos, ASMRLevel& level);
  void PlaySwipeSingleTip(Vec3 startPos);
  void PlaySwipeDoubeTip(Vec3 startPos);
  void HideGuideHand();
  void StopDragTip();
  // True while the hand is hidden.
  bool IsStop() const;

  Ref<Node> Root() const { return _root; }

 private:
  Ref<Node> _root;
  Ref<Figure> _handSpine;
  Ref<Node> _hit_Go;
  Ref<Node> _batter_Go;
  TweenHandle _iUpdateTween;
};

// Drives a figure by a progress that the player's gesture makes, in place of time, and turns the figure's events into
// short vibrations: "start" opens the window in which progress vibrates, "vib" vibrates at once, "end" closes it.
class SpinePlayer {
 public:
  SpinePlayer(Figure& skeleton, ASMRLevel& level);
  ~SpinePlayer();
  SpinePlayer(const SpinePlayer&) = delete;
  SpinePlayer& operator=(const SpinePlayer&) = delete;

  void Play(std::string_view animName);
  // 0 to 1 over the animation; moving back vibrates never.
  void SetProgress(float progress);
  bool Finish() const;
  void PauseVibration() { _isPuaseVibration = true; }
  void ResumeVibration() { _isPuaseVibration = false; }
  void ClearEvent();

 private:
  void OnEvent(std::string_view name);

  Ref<Figure> _animation;
  float _startTime = 0;
  float _endTime = 0;
  bool _startVib = false;
  bool _isPuaseVibration = true;
  ASMRLevel& _asmrLevel;
  Action<const ClipEvent&> _listener;
};

}  // namespace velmora::ASMR
