#pragma once

#include <span>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/render/particles/particle_system.h"

// Each of these ignores an effect that is missing.
namespace velmora::ParticleSystemUtils {

inline void Play(ParticleSystem* effect, bool withChildren = true) {
  if (effect) effect->Play(withChildren);
}

inline void Stop(ParticleSystem* effect, bool withChildren = true) {
  if (effect) effect->Stop(withChildren);
}

inline void Play(std::span<const Ref<ParticleSystem>> effects, bool withChildren = true) {
  for (const auto& effect : effects) Play(effect, withChildren);
}

inline void Stop(std::span<const Ref<ParticleSystem>> effects, bool withChildren = true) {
  for (const auto& effect : effects) Stop(effect, withChildren);
}

}  // namespace velmora::ParticleSystemUtils

namespace velmora::AnimatorUtils {

// Null without an animator or such a clip.
inline ClipPtr GetClipInfo(Animator* animator, std::string_view clipName) {
  return animator ? animator->FindClip(clipName) : nullptr;
}

}  // namespace velmora::AnimatorUtils
