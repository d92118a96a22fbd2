/*
 * Drives particle systems and trails through simulated time and checks what they hold. The
 * particle tests build each system from module texts with one shared helper, then either step the
 * engine's clock or emit and simulate by hand. Expected counts and positions follow from the
 * settings in those texts, so a changed default, such as the length of a cycle, changes them too.
 */
#include "engine/render/particles/particle_system.h"

#include "engine/core/log.h"
#include "engine/render/particles/trail_renderer.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class Particles : public EngineTest {
 protected:
  // Set up as a layout would, and then switched on.
  static Ref<ParticleSystem> Make(std::initializer_list<std::pair<const char*, const char*>> modules) {
    const auto node = Node::Create();
    // Switched off before the system is added, so that settings read at the start, such as
    // playOnAwake, are in place when the node is switched on.
    node->SetActive(false);
    const auto system = node->Add<ParticleSystem>();
    FieldContext context;
    for (const auto& [name, text] : modules) {
      EXPECT_TRUE(system->Class().fields->SetFromText(system->WholeObject(), name, text, context));
    }
    node->SetActive(true);
    return system;
  }
};

TEST_F(Particles, EmitsByRateAndBurst) {
  const struct {
    const char *main, *emission;
    size_t afterTwoAndAHalfSeconds;
  } cases[] = {
      {"startLifetime=9", "rateOverTime=3", 7},
      {"startLifetime=9", "bursts=5, 2@0.75", 19},
      {"startLifetime=9; loop=false", "bursts=5, 2@0.75", 7},
      {"startLifetime=9; startDelay=2", "bursts=5", 5},
      {"startLifetime=9; maxParticles=4", "rateOverTime=100", 4},
      {"startLifetime=0.2", "bursts=5", 0},
      {"startLifetime=9; playOnAwake=false", "bursts=5", 0},
  };
  for (const auto& [main, emission, count] : cases) {
    const auto system = Make({{"main", main}, {"emission", emission}});
    StepSeconds(2.5);
    EXPECT_EQ(system->Particles().size(), count) << main << " " << emission;
  }
}

TEST_F(Particles, ACloneEndsByItselfWithoutTouchingTheGamesChance) {
  const std::string chance = Random::SaveState();
  const auto original = Make(
      {{"main", "loop=false; duration=0.1; startLifetime=0.5..0.6; stopAction=Destroy"}, {"emission", "bursts=8"}});
  const Ref<Node> copy = original->OwnNode().Clone();
  StepSeconds(0.4);
  EXPECT_EQ(copy->Get<ParticleSystem>()->Particles().size(), 8u);
  // At 0.8 seconds even the longest life, 0.6 from a burst at the start, is over, so the stop
  // action has destroyed the copy and its reference tests false.
  StepSeconds(0.4);
  EXPECT_FALSE(copy);
  EXPECT_EQ(Random::SaveState(), chance);
}

TEST_F(Particles, StayBehindInWorldSpaceAtTheirNodesScale) {
  const auto system =
      Make({{"main", "simulationSpace=World; startSpeed=100; startLifetime=2"}, {"shape", "shapeType=Edge"}});
  system->OwnNode().SetLocalScale(0.01f);
  system->Emit(1);
  system->OwnNode().SetPosition({50, 0});
  system->Simulate(1);
  // A speed of 100 at a scale of 0.01 carries the particle one unit up in a second, and the node's
  // move to 50 leaves it behind.
  EXPECT_LT(Distance(system->Particles()[0].position, Vec3(0, 1, 0)), 1e-3f);
}

TEST_F(Particles, TakeAndGiveSettingsByName) {
  const auto system = Make({{"main", "startColor=#F00|0:#0F0 1:#00F0"}, {"sizeOverLifetime", "size=0:1 1:3..2"}});
  // The size lies between a curve from 1 to 3 and the constant 2: at 0.25 the curve gives 1.5, and
  // halfway from there to 2 is 1.75.
  EXPECT_FLOAT_EQ(system->sizeOverLifetime.size.Evaluate(0.25f, 0.5f), 1.75f);

  const auto other = Make({});
  other->SetSetting("main", "startColor", system->Setting("main", "startColor"));
  other->SetSetting("sizeOverLifetime", "size", system->Setting("sizeOverLifetime", "size"));
  other->SetSetting("main", "simulationSpace", 1);
  other->SetSetting("renderer", "sortingOrder", 7);
  EXPECT_EQ(other->main.startColor, system->main.startColor);
  EXPECT_EQ(other->sizeOverLifetime.size, system->sizeOverLifetime.size);
  EXPECT_EQ(other->main.simulationSpace, ParticleSpace::World);
  EXPECT_EQ(other->SortingOrder(), 7);
  // A name that the module lacks throws rather than being ignored.
  EXPECT_THROW(other->SetSetting("main", "radius", 1), EngineError);
}

TEST_F(Particles, ATrailFadesBehindANodeThatStops) {
  const auto trail = Spawn<TrailRenderer>();
  for (int frame = 0; frame < 10; ++frame) {
    trail->OwnNode().Translate({1, 0});
    Step();
  }
  // Each frame's move of one unit leaves one point.
  EXPECT_EQ(trail->PointCount(), 10);
  StepSeconds(0.5);
  EXPECT_LE(trail->PointCount(), 1);
}

}  // namespace
}  // namespace velmora
