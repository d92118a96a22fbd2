#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/random.h"

namespace velmora {

class Tween;
class TweenState;

// Advances the tweens in the order they were made.
class TweenRunner {
 public:
  static TweenRunner& Instance();

  Tween Add(std::shared_ptr<TweenState> state);
  // The living tweens that match, leaving out the steps of sequences.
  std::vector<Tween> Select(const std::function<bool(const TweenState&)>& matches) const;
  void Advance(float scaledSeconds, float unscaledSeconds);
  void Clear();

  // Shakes draw from here, so that they never change what the game deals.
  RandomGenerator& Chance() { return _chance; }

 private:
  std::vector<std::shared_ptr<TweenState>> _tweens;
  RandomGenerator _chance;
};

// Lets the frame loop advance the tweens, and a reset end them.
void RegisterTweens();

}  // namespace velmora
