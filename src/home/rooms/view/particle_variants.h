#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/data/json.h"
#include "engine/render/particles/particle_modules.h"
#include "framework/settings/variant_member.h"

// What one use of a particle effect changes of the shared one.
namespace velmora {

class ParticleSystem;

// The overrides of one module of a particle system. Its members are the module's settings, in their order.
struct ModuleVariant {
  // An empty variant of every kind, in the order of writing: PSCommonVariant, PSMainVariant, …, PSRendererVariant.
  static std::vector<ModuleVariant> AllKinds();

  // "Home.Core.PSMainVariant"
  std::string key;
  // As ParticleSystem::Setting names it.
  std::string_view module;
  OrderedMap<std::string, VariantMember<Json>> members = {};
  // Throws for a value that does not suit the member.
  std::function<void(const std::string& member, const Json& value)> check = {};
};

namespace VariantUtils {

// A value that does not suit its member is logged, and the member gets its type's default. Throws JsonError for a key
// that is no member.
void Deserialize(ModuleVariant& variant, const Json& jsonObject);
void Serialize(Json& jsonObject, const ModuleVariant& variant);
void Cover(const ModuleVariant& variant, ParticleSystem& destination);
// Uses the members in which the two differ, with the values of `change`.
void Variants(ModuleVariant& variant, ParticleSystem& source, ParticleSystem& change);
bool HasChange(const ModuleVariant& variant);

}  // namespace VariantUtils

struct PSBurst {
  static PSBurst Parse(const ParticleBurst& burst);
  ParticleBurst Coverto() const { return {time, count, cycleCount, repeatInterval, probability}; }

  float time = 0;
  MinMaxCurve count;
  int cycleCount = 0;
  float repeatInterval = 0;
  float probability = 0;

  FIELDS(PSBurst, time, count, cycleCount, repeatInterval, probability);
};

// The overrides that are no single setting. Materials are named as in RoomRes/Materials, and are never recorded.
struct PSSpecialVariant {
  void Cover(ParticleSystem& particleSystem) const;
  void Variants(const ParticleSystem& source, const ParticleSystem& change);
  bool HasChange() const { return use_bursts || use_shareMaterial || use_trailMaterial; }

  bool use_bursts = false;
  std::vector<PSBurst> bursts;
  bool use_shareMaterial = false;
  std::string shareMaterial;
  bool use_trailMaterial = false;
  std::string trailMaterial;

  FIELDS(PSSpecialVariant, use_bursts, bursts, use_shareMaterial, shareMaterial, use_trailMaterial, trailMaterial);
};

namespace ParticleSystemVariantUtils {

// Throws JsonError at the first faulty entry; those before it stay applied.
void Deserialize(ParticleSystem& particleSystem, const Json& jsonObject);
std::string Serialize(ParticleSystem& source, ParticleSystem& change);

}  // namespace ParticleSystemVariantUtils

}  // namespace velmora
