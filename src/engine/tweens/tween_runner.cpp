/*
 * Holds the tweens and drives them once for each call of Advance. Add appends a state and returns
 * a handle that shares it, Advance plays the list and then drops what is dead or has joined a
 * sequence, and Clear ends everything at once. The frame loop reaches it through the port
 * registered at the end.
 */
#include "engine/tweens/tween_runner.h"

#include "engine/core/log.h"
#include "engine/scene/frame_tweens.h"
#include "engine/tweens/tween_state.h"

namespace velmora {

TweenRunner& TweenRunner::Instance() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static auto* runner = new TweenRunner;
  return *runner;
}

Tween TweenRunner::Add(std::shared_ptr<TweenState> state) {
  _tweens.push_back(state);
  return Tween(std::move(state));
}

std::vector<Tween> TweenRunner::Select(const std::function<bool(const TweenState&)>& matches) const {
  std::vector<Tween> selected;
  for (const auto& tween : _tweens) {
    if (!tween->inSequence && matches(*tween) && tween->IsAlive()) selected.emplace_back(tween);
  }
  return selected;
}

void TweenRunner::Advance(float scaledSeconds, float unscaledSeconds) {
  // The count is taken first, so tweens added by callbacks wait for the next advance. Indexing
  // survives the list growing.
  for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
    TweenState& tween = *_tweens[i];
    if (tween.inSequence) continue;
    if (!tween.IsAlive()) {
      // Only marked, without Kill, so OnKill stays silent.
      tween.killed = true;
    } else if (tween.playing) {
      const float seconds = (tween.unscaled ? unscaledSeconds : scaledSeconds) * tween.timeScale;
      if (!EngineErrors::Contain("a tween", [&] { tween.Advance(seconds); })) tween.killed = true;
    }
  }
  std::erase_if(_tweens, [](const auto& tween) {
    if (tween->killed) tween->Release();
    // Steps merely leave this list; their sequence holds and plays them.
    return tween->killed || tween->inSequence;
  });
}

void TweenRunner::Clear() {
  // Emptied before releasing, so whatever the destroyed callbacks reach finds an empty list.
  for (const auto& tween : std::exchange(_tweens, {})) tween->Release();
  _chance.Seed(0);
}

namespace {

struct TweensOfTheRunner : FrameTweensPort {
  void Advance(float scaledSeconds, float unscaledSeconds) override {
    TweenRunner::Instance().Advance(scaledSeconds, unscaledSeconds);
  }
  void Clear() override { TweenRunner::Instance().Clear(); }
};

}  // namespace

void RegisterTweens() { frameTweens.Emplace<TweensOfTheRunner>(); }

}  // namespace velmora
