/*
 * Runs a particle system's life: starting, pausing, stepping and ending it, and reaching its
 * settings by name. Restart resets the clock and the random generator and turns emission on;
 * LateUpdate then advances the system through Simulate, which cuts time into short steps. Once
 * nothing is alive, Finish carries out the stop action. Play, Stop, Pause and Clear work on flags
 * and particle lists, for this system alone or for its children too.
 */
#include "engine/render/particles/particle_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

constexpr float kLongestStep = 1.0f / 20;

}  // namespace

// Hashes the seed with the purpose, so a particle gets the same number each time it asks for one
// purpose, with nothing stored. The top 24 bits fit a float exactly, which keeps the result below
// 1.
float Particle::Chance(uint32_t purpose) const {
  uint32_t bits = (seed + purpose * 0x9E3779B9u) * 0x85EBCA6Bu;
  bits = (bits ^ bits >> 15) * 0xC2B2AE35u;
  return static_cast<float>(bits >> 8) / (1 << 24);
}

void ParticleSystem::DescribeFields(FieldBuilder<ParticleSystem> fields) {
  using Self = ParticleSystem;
  Renderer::DescribeFields(fields);
  fields.Property("sortingLayerID", &Self::SortingLayer, &Self::SetSortingLayer, kNotCopied)
      .Add("useAutoRandomSeed", &Self::useAutoRandomSeed)
      .Add("randomSeed", &Self::randomSeed)
      .Add("sprite", &Self::sprite)
      .Add("trailMaterial", &Self::trailMaterial)
      .Add("main", &Self::main)
      .Add("emission", &Self::emission)
      .Add("shape", &Self::shape)
      .Add("velocityOverLifetime", &Self::velocityOverLifetime)
      .Add("limitVelocityOverLifetime", &Self::limitVelocityOverLifetime)
      .Add("forceOverLifetime", &Self::forceOverLifetime)
      .Add("colorOverLifetime", &Self::colorOverLifetime)
      .Add("sizeOverLifetime", &Self::sizeOverLifetime)
      .Add("sizeBySpeed", &Self::sizeBySpeed)
      .Add("rotationOverLifetime", &Self::rotationOverLifetime)
      .Add("textureSheetAnimation", &Self::textureSheetAnimation)
      .Add("trails", &Self::trails)
      .Add("renderer", &Self::renderer);
}

ParticleSystem::SettingPlace ParticleSystem::PlaceOf(std::string_view module, std::string_view name) {
  const auto in = []<class T>(T& object) { return SettingPlace{FieldsOf<T>(), &object}; };
  const std::pair<std::string_view, SettingPlace> places[] = {
      {"", in(*this)},
      {"main", in(main)},
      {"emission", in(emission)},
      {"shape", in(shape)},
      {"velocityOverLifetime", in(velocityOverLifetime)},
      {"limitVelocityOverLifetime", in(limitVelocityOverLifetime)},
      {"forceOverLifetime", in(forceOverLifetime)},
      {"colorOverLifetime", in(colorOverLifetime)},
      {"sizeOverLifetime", in(sizeOverLifetime)},
      {"sizeBySpeed", in(sizeBySpeed)},
      {"rotationOverLifetime", in(rotationOverLifetime)},
      {"textureSheetAnimation", in(textureSheetAnimation)},
      {"trails", in(trails)},
      {"renderer", in(renderer)},
      {"renderer", in(*this)},  // For the sorting layer and order.
  };
  // The first place that has the name wins, and "renderer" is listed twice: "sortingFudge" is
  // found in the module, while "sortingLayerID" falls through to the system itself. A field that
  // cannot be written as JSON is passed over.
  for (const auto& [placeName, place] : places) {
    const Field* field = placeName == module ? place.fields.Find(name) : nullptr;
    if (field && field->type->toJson) return place;
  }
  throw EngineError("A particle system has no setting \"{}\" in \"{}\"", name, module);
}

Json ParticleSystem::Setting(std::string_view module, std::string_view name) {
  // Throws for an unknown setting before anything is written out.
  const SettingPlace place = PlaceOf(module, name);
  return place.fields.ToJson(place.object, {})[name];
}

void ParticleSystem::SetSetting(std::string_view module, std::string_view name, const Json& value) {
  const SettingPlace place = PlaceOf(module, name);
  // The field list reads objects, so the value is wrapped in one with a single key.
  place.fields.FromJson(place.object, Json::Object{{std::string(name), value}}, {});
}

std::vector<Ref<ParticleSystem>> ParticleSystem::Family(bool withChildren) {
  if (withChildren) return GetAllInChildren<ParticleSystem>();
  return {this};
}

void ParticleSystem::Play(bool withChildren) {
  for (const Ref<ParticleSystem>& system : Family(withChildren)) {
    // The pause is lifted in any case, but a system counts as resumed just when it is still alive.
    // It then carries on where it was, while an idle one that is active and enabled restarts.
    const bool resumed = std::exchange(system->_paused, false) && system->IsAlive();
    if (!resumed && !system->_emitting && system->IsActiveAndEnabled()) system->Restart();
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  // Emission ends and a pause is lifted, but living particles stay unless `clear` is set.
  for (const Ref<ParticleSystem>& system : Family(withChildren)) system->_emitting = system->_paused = false;
  if (clear) Clear(withChildren);
}

void ParticleSystem::Pause(bool withChildren) {
  for (const Ref<ParticleSystem>& system : Family(withChildren)) system->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
  for (const Ref<ParticleSystem>& system : Family(withChildren)) system->_particles.clear();
}

void ParticleSystem::Emit(int count) {
  // Spreads the particles over 0..1 without reaching 1: a count of 4 gives 0, 0.25, 0.5 and 0.75.
  // The cast keeps this from being a whole-number division.
  for (int i = 0; i < count; ++i) Spawn(static_cast<float>(i) / count);
}

void ParticleSystem::Simulate(float seconds) {
  // 0.12 seconds run as steps of 0.05, 0.05 and 0.02; zero or less runs none.
  for (; seconds > 0; seconds -= kLongestStep) Step(std::min(seconds, kLongestStep));
}

// With an automatic seed, the play count in the low bits makes each play differ; a fixed seed
// repeats the same draws. Particles still alive from an earlier play are not removed.
void ParticleSystem::Restart() {
  // Effects draw from a generator of their own, so that they never change what the game deals.
  _random.Seed(useAutoRandomSeed ? (static_cast<int64_t>(DrawSerial()) << 32) + ++_plays : randomSeed);
  _emitting = true;
  _owed = 0;
  _lastPosition = OwnNode().Position();
  const bool prewarm = main.prewarm && main.loop;
  // A delay starts the clock below zero: 0.5 seconds give -0.5. Prewarming skips the delay.
  _time = prewarm ? 0 : -main.startDelay.Evaluate(0, _random.Value());
  // Comes last, since the steps use the state set above. With a duration of 1 and a lifetime of 3,
  // it runs 3 seconds at once.
  if (prewarm) Simulate(std::max(main.duration, main.startLifetime.Evaluate(0, 1)));
}

void ParticleSystem::Finish() {
  switch (main.stopAction) {
    case ParticleStopAction::None: return;
    case ParticleStopAction::Disable: return SetActive(false);
    case ParticleStopAction::Destroy: return OwnNode().Destroy();
    case ParticleStopAction::Callback: return stopped();
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Applies each time the system is enabled, not just the first.
  if (main.playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // Drops this system's particles, so that it comes back empty; children are left to themselves.
  Stop(false, true);
}

void ParticleSystem::LateUpdate() {
  if (!IsPlaying()) return;
  // The speed is applied before the limit of one second: a frame of 0.5 at speed 4 advances by 1,
  // not 2.
  const float frame = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // Unscaled time can leap by hours, after a pause.
  Simulate(std::min(frame * main.simulationSpeed, 1.0f));
  // Stays last, because the stop action may disable or destroy the node.
  if (!IsAlive()) Finish();
}

SortKey ParticleSystem::SortKeyFor(const Camera* camera) const {
  SortKey key = Renderer::SortKeyFor(camera);
  // Shifts the system in sorting by distance without moving its node.
  key.distance += renderer.sortingFudge;
  return key;
}

}  // namespace velmora
