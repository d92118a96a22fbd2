/*
 * Starts figures on demand, and switches their animation when a number changes.
 */
#include "ui/tools/figure_tools.h"

namespace velmora {

void SkeletonGraphicEx::Awake() {
  if (immediate) StartExecute();
}

void SpineAnimationChange::Update() {
  // `_playedIndex` stays -1 until an animation has been played, so a figure or index that is not
  // there yet is tried again each frame.
  if (AnimationIndex_Int != _playedIndex) Play(/*afresh=*/_playedIndex < 0);
}

void SpineAnimationChange::Play(bool afresh) {
  const auto figure = Get<Figure>();
  if (!figure) return;
  const std::vector<std::string> names = figure->AnimationNames();
  if (AnimationIndex_Int < 0 || AnimationIndex_Int >= std::ssize(names)) return;

  _playedIndex = AnimationIndex_Int;
  _playName = names[_playedIndex];
  figure->Play(_playName, AnimationLoop_Bool);
  if (afresh) figure->Advance(0);
}

}  // namespace velmora
