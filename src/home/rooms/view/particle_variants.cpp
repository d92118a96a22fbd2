/*
 * Turns the differences between two particle systems into JSON text, and applies such text to
 * another system. Serialize compares the two setting by setting for each kind from AllKinds, and
 * writes only the kinds and members that differ. Deserialize fills a blank kind from the entry
 * under its key and writes the used members to the system at once. Bursts and materials go through
 * PSSpecialVariant instead. Member names come from the FIELDS lists, so these decide which single
 * settings can be overridden.
 */
#include "home/rooms/view/particle_variants.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "engine/render/particles/particle_system.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

constexpr std::string_view kSpecialKey = "Home.Core.PSSpecialVariant";
constexpr std::string_view kSortingLayer = "sortingLayerID";

struct CommonSettings {
  bool useAutoRandomSeed = false;
  unsigned randomSeed = 0;

  FIELDS(CommonSettings, useAutoRandomSeed, randomSeed);
};

// The bursts belong to the special variant.
struct EmissionSettings : EmissionModule {
  FIELDS(EmissionSettings, enabled, rateOverTime, rateOverDistance);
};

struct RendererSettings : RendererModule {
  int sortingLayerID = 0;
  int sortingOrder = 0;

  FIELDS(RendererSettings, renderMode, cameraVelocityScale, velocityScale, lengthScale, normalDirection, sortMode,
         sortingFudge, minParticleSize, maxParticleSize, alignment, flip, allowRoll, pivot, renderingLayerMask,
         shadowCastingMode, receiveShadows, shadowBias, motionVectorGenerationMode, sortingLayerID, sortingOrder,
         lightProbeUsage, reflectionProbeUsage);
};

// The value an override falls back on: false for a bool, 0 for a number. Other kinds of value,
// such as texts or objects, keep the module's default.
Json ZeroLike(const Json& value) {
  if (value.IsBool()) return false;
  return value.IsNumber() ? Json(0) : value;
}

ModuleVariant KindOf(std::string_view className, std::string_view module, const Json& defaults) {
  ModuleVariant variant{fmt::format("Home.Core.{}", className), module};
  for (const auto& [name, value] : defaults.Members()) variant.members[name] = {false, ZeroLike(value)};
  return variant;
}

template <class Settings>
ModuleVariant KindOf(std::string_view className, std::string_view module) {
  Settings defaults;
  ModuleVariant variant = KindOf(className, module, FieldsOf<Settings>().ToJson(&defaults, {}));
  // Tries the value on a throwaway Settings, so a bad one throws before it reaches a real system.
  variant.check = [](const std::string& member, const Json& value) {
    Settings trial;
    FieldsOf<Settings>().FromJson(&trial, Json::Object{{member, value}}, {});
  };
  return variant;
}

// The sorting layer has its own accessors, so Read and Write must both single it out.
Json Read(ParticleSystem& particles, std::string_view module, std::string_view name) {
  return name == kSortingLayer ? Json(particles.SortingLayer()) : particles.Setting(module, name);
}

void Write(ParticleSystem& particles, std::string_view module, std::string_view name, const Json& value) {
  if (name == kSortingLayer) return particles.SetSortingLayer(value.AsInt());
  particles.SetSetting(module, name, value);
}

MaterialPtr LoadMaterial(const std::string& name) {
  return name.empty() ? nullptr : ResourcesManager::Instance().LoadResource<Material>("RoomRes/Materials/" + name);
}

}  // namespace

std::vector<ModuleVariant> ModuleVariant::AllKinds() {
  // Built once. Each call returns a copy, so callers may fill in their kinds without spoiling the
  // blanks for the next call.
  static const std::vector<ModuleVariant> kinds{
      KindOf<CommonSettings>("PSCommonVariant", ""),
      KindOf<MainModule>("PSMainVariant", "main"),
      KindOf<EmissionSettings>("PSEmissionVariant", "emission"),
      KindOf<ShapeModule>("PSShapeVariant", "shape"),
      KindOf<VelocityOverLifetimeModule>("PSVelocityOverLifetimeVariant", "velocityOverLifetime"),
      KindOf<LimitVelocityOverLifetimeModule>("PSLimitVelocityOverLifetimeVariant", "limitVelocityOverLifetime"),
      KindOf<ForceOverLifetimeModule>("PSForceOverLifetimeVariant", "forceOverLifetime"),
      KindOf<ColorOverLifetimeModule>("PSColorOverLifetimeVariant", "colorOverLifetime"),
      KindOf<SizeOverLifetimeModule>("PSSizeOverLifetimeVariant", "sizeOverLifetime"),
      KindOf<SizeBySpeedModule>("PSSizeBySpeedVariant", "sizeBySpeed"),
      KindOf<RotationOverLifetimeModule>("PSRotationOverLifetimeVariant", "rotationOverLifetime"),
      KindOf<TextureSheetAnimationModule>("PSTextureSheetAnimationVariant", "textureSheetAnimation"),
      KindOf<RendererSettings>("PSRendererVariant", "renderer"),
  };
  return kinds;
}

void VariantUtils::Deserialize(ModuleVariant& variant, const Json& jsonObject) {
  for (const auto& [name, entry] : jsonObject.Members()) {
    // Checked first, because the index below would add an unknown name instead of failing.
    if (!variant.members.contains(name)) throw JsonError(fmt::format("{} has no member {}", variant.key, name));
    VariantMember<Json>& member = variant.members[name];
    // Set before the check, so a refused value still counts as used: a number setting then holds
    // 0, and Cover writes that 0.
    member.use = true;
    try {
      variant.check(name, entry["value"]);
      member.value = entry["value"];
    } catch (const std::exception&) {
      DebugUtil::LogError("can not Deserialize {0} {1}", name, entry["value"].Dump());
    }
  }
}

void VariantUtils::Serialize(Json& jsonObject, const ModuleVariant& variant) {
  for (const auto& [name, member] : variant.members) {
    // Deserialize takes the mere presence of a name as use, so unused members must stay out.
    if (member.use) jsonObject.Set(name, ToJson(member));
  }
}

// A failed write ends this module only: what was written before it stays, and the caller goes on
// to the next kind.
void VariantUtils::Cover(const ModuleVariant& variant, ParticleSystem& destination) {
  try {
    for (const auto& [name, member] : variant.members) {
      if (member.use) Write(destination, variant.module, name, member.value);
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
  }
}

// Equal members are left as they are, so the variant has to come in blank. With 5 in source and 8
// in change, the member becomes used with the value 8.
void VariantUtils::Variants(ModuleVariant& variant, ParticleSystem& source, ParticleSystem& change) {
  for (auto& [name, member] : variant.members) {
    Json changed = Read(change, variant.module, name);
    if (changed != Read(source, variant.module, name)) member = {true, std::move(changed)};
  }
}

bool VariantUtils::HasChange(const ModuleVariant& variant) {
  return std::ranges::any_of(variant.members, [](const auto& member) { return member.second.use; });
}

PSBurst PSBurst::Parse(const ParticleBurst& burst) {
  return {burst.time, burst.count, burst.cycleCount, burst.repeatInterval, burst.probability};
}

void PSSpecialVariant::Cover(ParticleSystem& particleSystem) const {
  // The list is replaced as a whole. In use but empty, it removes all bursts.
  if (use_bursts) {
    particleSystem.emission.bursts.clear();
    for (const PSBurst& burst : bursts) particleSystem.emission.bursts.push_back(burst.Coverto());
  }
  if (use_shareMaterial) particleSystem.SetMaterial(LoadMaterial(shareMaterial));
  if (use_trailMaterial) particleSystem.trailMaterial = LoadMaterial(trailMaterial);
}

void PSSpecialVariant::Variants(const ParticleSystem& source, const ParticleSystem& change) {
  bursts.clear();
  // One differing burst is enough to store the full list: with two bursts in source and three in
  // change, all three are kept.
  use_bursts = source.emission.bursts != change.emission.bursts;
  if (use_bursts) std::ranges::transform(change.emission.bursts, std::back_inserter(bursts), &PSBurst::Parse);
}

void ParticleSystemVariantUtils::Deserialize(ParticleSystem& particleSystem, const Json& jsonObject) {
  std::vector<ModuleVariant> kinds = ModuleVariant::AllKinds();
  // A key of no known kind is passed over, whereas an unknown member inside a known kind throws.
  for (const auto& [key, entry] : jsonObject.Members()) {
    if (key == kSpecialKey) {
      // This entry is a string that holds JSON text of its own, as Serialize writes it, so it is
      // parsed a second time.
      FromJsonText<PSSpecialVariant>(entry.AsString(), {.skipNulls = true}).Cover(particleSystem);
    } else if (const auto variant = std::ranges::find(kinds, key, &ModuleVariant::key); variant != kinds.end()) {
      VariantUtils::Deserialize(*variant, entry);
      VariantUtils::Cover(*variant, particleSystem);
    }
  }
}

std::string ParticleSystemVariantUtils::Serialize(ParticleSystem& source, ParticleSystem& change) {
  Json all = Json::EmptyObject();
  PSSpecialVariant special;
  special.Variants(source, change);
  if (special.HasChange()) all.Set(kSpecialKey, ToJsonText(special));

  for (ModuleVariant& variant : ModuleVariant::AllKinds()) {
    VariantUtils::Variants(variant, source, change);
    // With an automatic seed, a differing fixed seed is not recorded. The module test keeps
    // randomSeed from being added to the other kinds.
    if (variant.module.empty() && change.useAutoRandomSeed) variant.members["randomSeed"].use = false;
    if (!VariantUtils::HasChange(variant)) continue;
    Json entry;
    VariantUtils::Serialize(entry, variant);
    all.Set(variant.key, std::move(entry));
  }
  return all.Dump();
}

}  // namespace velmora
