#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_class.h"
#include "engine/scene/engine.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

// Rounds the corners of every shape a little, which keeps resting contacts steady.
constexpr float kMargin = 0.01f;
// Below these speeds for two seconds, a body goes to sleep, and a pile sleeps once all its bodies do. A body resting on
// another gains the speed of one step's fall and loses it again in the next, and a rounded one rocks slowly where it
// lies; these lie above both, so that one rocking thing does not keep a whole pile awake.
constexpr float kSleepLinearSpeed = 0.8f;
constexpr float kSleepAngularSpeed = 1.0f;
constexpr float kRollingFriction = 0.06f;
// Enough for a heap of things of unequal mass to rest without the lighter sinking into the floor under the heavier;
// each costs a pass over every contact.
constexpr int kSolverIterations = 10;
// Things that overlap deeper than their two rounded margins are pushed apart without the push's speed staying in
// them, so that a pile dropped into itself parts without jostling and comes to rest; a shallower overlap, as a
// resting contact has, is held by the contact's own stiffness.
constexpr float kSplitDepth = 2 * kMargin;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// A convex hull that finds its farthest point in a direction four points at a time. Most of a pile's step goes into
// that search, one point at a time in the world's own hull. It picks the same point, the first of the farthest with
// the dot product worked in the same order, so that a pile falls the same either way.
class QuickHull final : public btConvexHullShape {
 public:
  explicit QuickHull(const std::vector<Vec3>& points) {
    for (const Vec3& point : points) addPoint(ToBullet(point), false);
    if (points.empty()) addPoint(btVector3(0, 0, 0), false);
    recalcLocalAabb();
    // A type of its own reaches the overrides below wherever the world asks for a support point.
    m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;
    const int count = getNumPoints();
    // Padded with copies of the first point, which never win over it.
    const int padded = (count + 3) / 4 * 4;
    _xs.assign(padded, getUnscaledPoints()[0].x());
    _ys.assign(padded, getUnscaledPoints()[0].y());
    _zs.assign(padded, getUnscaledPoints()[0].z());
    for (int i = 0; i < count; ++i) {
      _xs[i] = getUnscaledPoints()[i].x();
      _ys[i] = getUnscaledPoints()[i].y();
      _zs[i] = getUnscaledPoints()[i].z();
    }
  }

  btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override {
    const btVector3 scaled = direction * getLocalScaling();
    return getUnscaledPoints()[Farthest(scaled)] * getLocalScaling();
  }

 private:
  int Farthest(const btVector3& d) const {
    const int padded = static_cast<int>(_xs.size());
#if defined(__SSE__)
    const __m128 dx = _mm_set1_ps(d.x()), dy = _mm_set1_ps(d.y()), dz = _mm_set1_ps(d.z());
    const auto dots = [&](int i) {
      return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&_xs[i]), dx), _mm_mul_ps(_mm_loadu_ps(&_ys[i]), dy)),
                        _mm_mul_ps(_mm_loadu_ps(&_zs[i]), dz));
    };
    // The farthest distance first, then the first point at it.
    __m128 most = dots(0);
    for (int i = 4; i < padded; i += 4) most = _mm_max_ps(most, dots(i));
    most = _mm_max_ps(most, _mm_shuffle_ps(most, most, _MM_SHUFFLE(2, 3, 0, 1)));
    most = _mm_max_ps(most, _mm_shuffle_ps(most, most, _MM_SHUFFLE(1, 0, 3, 2)));
    for (int i = 0; i < padded; i += 4) {
      if (const int at = _mm_movemask_ps(_mm_cmpeq_ps(dots(i), most)))
        return i + std::countr_zero(static_cast<unsigned>(at));
    }
    return 0;
#else
    int found = 0;
    float most = -BT_LARGE_FLOAT;
    for (int i = 0; i < padded; ++i) {
      const float dot = _xs[i] * d.x() + _ys[i] * d.y() + _zs[i] * d.z();
      if (dot > most) {
        most = dot;
        found = i;
      }
    }
    return found;
#endif
  }

  std::vector<float> _xs, _ys, _zs;
};

// Two things that lie nearly still against each other keep their contacts: the narrow test of a pair runs again only
// once one has moved or turned against the other by more than this since its last test. The contacts kept follow the
// two meanwhile, their depths worked anew in every step, and a shift below the distance at which they break changes
// little else. A resting or slowly creeping pile then costs little more than its solver, awake or not.
constexpr float kRestingShift = 0.01f;
constexpr float kRestingTurn = 0.9999905f;  // The dot product of the two turns' quaternions: about half a degree.
constexpr int kForgetPairsAfterSteps = 60;

// How a pair lay, one against the other, when its contacts were last found.
struct PairPose {
  btTransform relative;
  int step = 0;
  // A direction, from the first thing to the second, along which they last lay apart; zero when none is known.
  btVector3 apart{0, 0, 0};
};

// How each pair lay, one against the other, when its contacts were last found. The narrow tests of convex pairs, which
// read the two things and write only the pair's own contacts and pose, are gathered while the world goes over its
// pairs and then run side by side; whatever allocates from the world (a pair's first contacts, a compound's parts)
// happens before, in the world's order, so a step comes out the same on any number of threads.
class RestingPairs {
 public:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void TestGathered(const btDispatcherInfo& info);
  void NextStep() {
    if (++_step % kForgetPairsAfterSteps) return;
    std::erase_if(_pairs, [&](const auto& entry) { return _step - entry.second.step > kForgetPairsAfterSteps; });
  }

 private:
  struct Gathered {
    btBroadphasePair* pair;
    PairPose* last;
  };
  // Whether the pair's contacts stand as they were, so that its test can be left out.
  bool Unchanged(btBroadphasePair& pair, PairPose& last) const;
  void Test(btBroadphasePair& pair, PairPose& last, const btDispatcherInfo& info) const;

  // Those of the pairs whose test is no convex pair test, which keeps its own.
  std::unordered_map<uint64_t, PairPose> _pairs;
  std::vector<Gathered> _gathered;
  // The narrow tests run in this step so far.
  std::atomic<int> _tests{0};
  // From 1, so that a pose's step 0 means none.
  int _step = 1;
};

// The farthest point of a convex shape in a direction, in the world, its rounded margin left out.
btVector3 Farthest(const btCollisionObject& object, const btVector3& direction) {
  const btTransform& pose = object.getWorldTransform();
  const auto& shape = *static_cast<const btConvexShape*>(object.getCollisionShape());
  return pose(shape.localGetSupportVertexWithoutMarginNonVirtual(direction * pose.getBasis()));
}

// Looks for a direction along which two convex things lie farther apart than `needed`, starting from `direction`
// (from a to b; it need not be of unit length). Each try takes the point of b - a nearest the origin along the segment
// to the farthest one against the direction, as a distance search does, and gives up after a few. A direction found
// proves that the two are apart; none found proves nothing.
bool FindGap(const btCollisionObject& a, const btCollisionObject& b, btVector3& direction, btScalar needed) {
  constexpr int kTries = 4;
  btVector3 v = direction;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const btScalar length2 = v.length2();
    if (length2 < SIMD_EPSILON) return false;
    const btVector3 w = Farthest(b, -v) - Farthest(a, v);
    const btScalar along = v.dot(w);
    if (along > 0 && along * along > needed * needed * length2) {
      direction = v / btSqrt(length2);
      return true;
    }
    // The point of the segment from v to w nearest the origin.
    const btVector3 toward = w - v;
    const btScalar span = toward.length2();
    if (span < SIMD_EPSILON) return false;
    v += toward * btClamped(-v.dot(toward) / span, btScalar(0), btScalar(1));
  }
  return false;
}

// How far apart the shapes of a pair must lie for its narrow test to find nothing: the test reports points within its
// margins counted twice and the contacts' breaking distance; a little more keeps rounding out of it.
btScalar ApartEnough(const btCollisionObject& a, const btCollisionObject& b, const btPersistentManifold& manifold) {
  constexpr btScalar kSlack = 0.01f;
  const btScalar margins = a.getCollisionShape()->getMargin() + b.getCollisionShape()->getMargin();
  return 2 * margins + manifold.getContactBreakingThreshold() + kSlack;
}

// The contact test of a hull with a hull or a box: the distance of their cores, and where these overlap, the depth to
// which their rounded shapes do. Each test finds one point; the pair's manifold keeps up to four from step to step.
// The world's own test for such a pair runs a further intersection search before the same two, which a pile pays for
// in every touching pair of every step.
class ConvexPairTest final : public btCollisionAlgorithm {
 public:
  explicit ConvexPairTest(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
  ~ConvexPairTest() override {
    if (_manifold) m_dispatcher->releaseManifold(_manifold);
  }

  // The pair's contacts come from the world's store, which only one thread may use.
  void Prepare(const btCollisionObject* a, const btCollisionObject* b) {
    if (!_manifold) _manifold = m_dispatcher->getNewManifold(a, b);
  }

  void processCollision(const btCollisionObjectWrapper* aWrap, const btCollisionObjectWrapper* bWrap,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    Prepare(aWrap->getCollisionObject(), bWrap->getCollisionObject());
    result->setPersistentManifold(_manifold);
    const auto* a = static_cast<const btConvexShape*>(aWrap->getCollisionShape());
    const auto* b = static_cast<const btConvexShape*>(bWrap->getCollisionShape());
    const btTransform& aPose = aWrap->getWorldTransform();
    const btTransform& bPose = bWrap->getWorldTransform();
    // The searches work in a's own frame. Where the pair was tested before, the direction that parted the two (or
    // pushed them apart) then starts the search near its answer: a resting pair's flat faces otherwise cost it many
    // rounds.
    const btVector3 guess = _guess.isZero() ? (aPose.getOrigin() - bPose.getOrigin()) * aPose.getBasis() : _guess;
    const btScalar margins = a->getMargin() + b->getMargin();
    // Where the rounded shapes overlap: the depth, and along which direction.
    const auto deep = [&](const btGjkEpaSolver2::sResults& found) {
      _guess = found.normal;
      _cored = -found.distance > margins;
      const btVector3 through = found.witnesses[0] - found.witnesses[1];
      const btScalar depth = through.length();
      if (depth > SIMD_EPSILON) result->addContactPoint(-through / depth, found.witnesses[1], -depth);
    };
    btGjkEpaSolver2::sResults found;
    // Cores that overlapped in the last test mostly still do, and the search for their distance would only find that.
    if (_cored && btGjkEpaSolver2::Penetration(a, aPose, b, bPose, guess, found, true)) {
      deep(found);
    } else if (btGjkEpaSolver2::Distance(a, aPose, b, bPose, guess, found)) {
      _guess = found.normal;
      _cored = false;
      // The cores lie apart: the rounded shapes are that much nearer.
      const btScalar gap = found.distance - margins;
      if (gap < _manifold->getContactBreakingThreshold() && found.distance > SIMD_EPSILON) {
        const btVector3 towardA = (found.witnesses[0] - found.witnesses[1]) / found.distance;
        result->addContactPoint(towardA, found.witnesses[1] + towardA * b->getMargin(), gap);
      }
    } else if (found.status == btGjkEpaSolver2::sResults::Penetrating &&
               btGjkEpaSolver2::Penetration(a, aPose, b, bPose, guess, found, true)) {
      deep(found);
    }
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (_manifold) manifolds.push_back(_manifold);
  }

  // How the pair lay when it was last tested, kept with its test for as long as the two overlap rather than looked up
  // in every step.
  PairPose last;

  struct Maker final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper*,
                                                   const btCollisionObjectWrapper*) override {
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexPairTest));
      return new (memory) ConvexPairTest(info);
    }
  };

 private:
  btPersistentManifold* _manifold = nullptr;
  // From b towards a, in a's frame, as the last search found it.
  btVector3 _guess{0, 0, 0};
  // Whether the cores overlapped in the last test.
  bool _cored = false;
};

// A sleeping body wakes when a body touching it moves faster than this.
constexpr float kWakeLinearSpeed = kSleepLinearSpeed;
constexpr float kWakeAngularSpeed = kSleepAngularSpeed;

bool Sleeps(const btCollisionObject& object) {
  return !object.isStaticOrKinematicObject() && object.getActivationState() == ISLAND_SLEEPING;
}

bool Moving(const btCollisionObject& object) {
  const btRigidBody* body = btRigidBody::upcast(&object);
  return body && !body->isStaticOrKinematicObject() && body->isActive() &&
         (body->getLinearVelocity().length2() > kWakeLinearSpeed * kWakeLinearSpeed ||
          body->getAngularVelocity().length2() > kWakeAngularSpeed * kWakeAngularSpeed);
}

// Whether `lower` touched the manifold's other body only from beneath: the other lay on it, held up against gravity at
// every point of contact along a normal within this of `up` (a unit vector; zero where nothing weighs).
constexpr float kLyingOn = 0.7f;  // The cosine of about 45 degrees.

bool LayBeneath(const btPersistentManifold& manifold, const btCollisionObject& lower, const btVector3& up) {
  if (up.isZero() || manifold.getNumContacts() == 0) return false;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    // The normal points from the manifold's second body towards its first.
    const btVector3& normal = manifold.getContactPoint(i).m_normalWorldOnB;
    const btScalar along = manifold.getBody1() == &lower ? normal.dot(up) : -normal.dot(up);
    if (along < kLyingOn) return false;
  }
  return true;
}

// Each body sleeps on its own once it has rested long enough, and a sleeping body joins no island: it stands as firm
// ground for the awake bodies that touch it. So a few things moving on a resting heap do not keep or wake the whole
// heap; a sleeping body wakes when something moving touches it, a contact sets it moving (WakeByContact), or what it
// lay on leaves the world (PhysicsBody::Leave).
class AwakeIslands final : public btSimulationIslandManager {
 public:
  // Runs before the solver in each step.
  void updateActivationState(btCollisionWorld* colWorld, btDispatcher*) override {
    btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject& object = *objects[i];
      if (!object.isStaticOrKinematicObject() && object.getActivationState() == WANTS_DEACTIVATION) {
        auto& body = *btRigidBody::upcast(&object);
        body.setActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      // For the solver a sleeping body weighs nothing it could be pushed by: it holds like the floor.
      if (btRigidBody* body = btRigidBody::upcast(&object); body && Sleeps(*body) && body->getInvMass() > 0) {
        _held.push_back({body, 1 / body->getInvMass(), body->getLocalInertia()});
        body->setMassProps(0, btVector3(0, 0, 0));
        body->updateInertiaTensor();
      }
      // Every dynamic body has an element, so that the world's own unions always find one.
      if (!object.isStaticOrKinematicObject()) object.setIslandTag(index++);
      object.setCompanionId(-1);
      object.setHitFraction(1);
    }
    initUnionFind(index);
    btOverlappingPairCache& pairs = *colWorld->getPairCache();
    const btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
    for (int i = 0; i < pairs.getNumOverlappingPairs(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
      if (!a || !b || !a->mergesSimulationIslands() || !b->mergesSimulationIslands() || Sleeps(*a) || Sleeps(*b))
        continue;
      getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
  }

  void storeIslandActivationState(btCollisionWorld* colWorld) override {
    btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject& object = *objects[i];
      if (object.isStaticOrKinematicObject()) {
        object.setIslandTag(-1);
        object.setCompanionId(-2);
        continue;
      }
      // A sleeping body's contacts go to the island of the awake body on their other side.
      object.setIslandTag(Sleeps(object) ? -1 : getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = i;
      object.setCompanionId(-1);
      ++index;
    }
  }

  // After the solver: every body weighs what it did.
  void Release() {
    for (const Held& held : _held) {
      held.body->setMassProps(held.mass, held.inertia);
      held.body->updateInertiaTensor();
    }
    _held.clear();
  }

 private:
  struct Held {
    btRigidBody* body;
    btScalar mass;
    btVector3 inertia;
  };
  std::vector<Held> _held;
};

// After the solver and before the world's sleep rules: a sleeping body that something moving touches wakes, and the
// sleeping bodies weigh again what they did.
class WakeByContact final : public btActionInterface {
 public:
  explicit WakeByContact(AwakeIslands& islands) : _islands(islands) {}

  void updateAction(btCollisionWorld* colWorld, btScalar) override {
    _islands.Release();
    btDispatcher& dispatcher = *colWorld->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
      if (manifold.getNumContacts() == 0) continue;
      auto* a = const_cast<btCollisionObject*>(manifold.getBody0());
      auto* b = const_cast<btCollisionObject*>(manifold.getBody1());
      if (Sleeps(*a) && Moving(*b)) a->activate(true);
      if (Sleeps(*b) && Moving(*a)) b->activate(true);
    }
  }
  void debugDraw(btIDebugDraw*) override {}

 private:
  AwakeIslands& _islands;
};

// The dynamics world with islands of awake bodies.
class PileWorld final : public btDiscreteDynamicsWorld {
 public:
  PileWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    auto* islands = new (btAlignedAlloc(sizeof(AwakeIslands), 16)) AwakeIslands();
    m_islandManager = islands;
    _wake = std::make_unique<WakeByContact>(*islands);
    addAction(_wake.get());
  }
  ~PileWorld() override { removeAction(_wake.get()); }

 private:
  std::unique_ptr<WakeByContact> _wake;
};

// Goes over the pairs as the world does, then runs the convex pairs' tests that were gathered on the way.
class PairDispatcher final : public btCollisionDispatcher {
 public:
  PairDispatcher(btCollisionConfiguration* configuration, RestingPairs& resting)
      : btCollisionDispatcher(configuration), _resting(resting) {}

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    _resting.TestGathered(info);
  }

 private:
  RestingPairs& _resting;
};

// The stores of contacts and pair tests that every world draws on. Making them writes some 4 MB, which took 3-5 ms of
// the frame that built a level, so they are made with the first world and kept for the next. Only addresses differ
// from one world to the next: nothing in a step depends on them.
std::unique_ptr<btDefaultCollisionConfiguration> configuration;

btDefaultCollisionConfiguration& KeptConfiguration() {
  if (!configuration) {
    const FrameNotes::Span note("physics stores made");
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
  }
  return *configuration;
}

// Made with the first collider and dropped with the last, so that a run starts from the same state each time.
struct World {
  // Before the dispatcher that uses them.
  ConvexPairTest::Maker convexPairs;
  RestingPairs resting;
  World() {
    dispatcher.setNearCallback(&RestingPairs::NearCallback);
    // Two boxes keep the world's own test, which finds a face's four corners at once.
    dispatcher.registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &convexPairs);
    dispatcher.registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, &convexPairs);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &convexPairs);
  }
  btDefaultCollisionConfiguration& configuration = KeptConfiguration();
  PairDispatcher dispatcher{&configuration, resting};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PileWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // In the order they came, which is the order in which their poses are written back.
  std::vector<PhysicsBody*> bodies;
};

std::unique_ptr<World> world;

// The pairs whose test is the convex pair test.
bool TestedAsConvexPair(const btCollisionObject& a, const btCollisionObject& b) {
  const int first = a.getCollisionShape()->getShapeType(), second = b.getCollisionShape()->getShapeType();
  return (first == CUSTOM_POLYHEDRAL_SHAPE_TYPE &&
          (second == CUSTOM_POLYHEDRAL_SHAPE_TYPE || second == BOX_SHAPE_PROXYTYPE)) ||
         (first == BOX_SHAPE_PROXYTYPE && second == CUSTOM_POLYHEDRAL_SHAPE_TYPE);
}

void RestingPairs::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(a, b)) return;
  if (!pair.m_algorithm) {
    const btCollisionObjectWrapper aWrap(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper bWrap(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    pair.m_algorithm = dispatcher.findAlgorithm(&aWrap, &bWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  }
  if (!pair.m_algorithm) return;
  RestingPairs& self = world->resting;
  if (TestedAsConvexPair(*a, *b)) {
    auto& test = *static_cast<ConvexPairTest*>(pair.m_algorithm);
    test.Prepare(a, b);
    self._gathered.push_back({&pair, &test.last});
    return;
  }
  const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(pair.m_pProxy0->m_uniqueId)) << 32 |
                       static_cast<uint32_t>(pair.m_pProxy1->m_uniqueId);
  PairPose& last = self._pairs[key];
  if (!self.Unchanged(pair, last)) self.Test(pair, last, info);
}

void RestingPairs::TestGathered(const btDispatcherInfo& info) {
  // The helpers pay only in a step of many narrow tests, as while a pile falls; where most pairs lie as they lay, as
  // in a heap at rest, waking them costs more than it saves. The step before tells which this is.
  constexpr int kLeastSharedTests = 96;
  const bool shared = _tests.exchange(0) >= kLeastSharedTests;
  const auto run = [&](size_t i) {
    const Gathered& gathered = _gathered[i];
    if (Unchanged(*gathered.pair, *gathered.last)) return;
    Test(*gathered.pair, *gathered.last, info);
    _tests.fetch_add(1, std::memory_order_relaxed);
  };
  if (shared) {
    Workers::Run(_gathered.size(), run);
  } else {
    for (size_t i = 0; i < _gathered.size(); ++i) run(i);
  }
  _gathered.clear();
}

bool RestingPairs::Unchanged(btBroadphasePair& pair, PairPose& last) const {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Kept from pair to pair, so that a pair costs no allocation.
  thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  // A pair that touched nowhere and still lies apart along a direction that parted it before would find nothing
  // again: its test is left out, which changes nothing in the world.
  const bool convex = a->getCollisionShape()->isConvex() && b->getCollisionShape()->isConvex();
  const bool untouched = manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0 && convex && !last.apart.isZero();
  if (untouched && FindGap(*a, *b, last.apart, ApartEnough(*a, *b, *manifolds[0]))) {
    last.step = _step;
    return true;
  }
  const btTransform relative = a->getWorldTransform().inverseTimes(b->getWorldTransform());
  const bool known = last.step > 0 && last.step == _step - 1;
  const bool still = known &&
                     (relative.getOrigin() - last.relative.getOrigin()).length2() < kRestingShift * kRestingShift &&
                     std::abs(relative.getRotation().dot(last.relative.getRotation())) > kRestingTurn;
  if (!still) return false;
  bool kept = manifolds.size() > 0;
  for (int i = 0; i < manifolds.size() && kept; ++i) {
    btPersistentManifold& manifold = *manifolds[i];
    manifold.refreshContactPoints(manifold.getBody0()->getWorldTransform(), manifold.getBody1()->getWorldTransform());
    kept = manifold.getNumContacts() > 0;
  }
  if (kept) last.step = _step;
  return kept;
}

void RestingPairs::Test(btBroadphasePair& pair, PairPose& last, const btDispatcherInfo& info) const {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const btCollisionObjectWrapper aWrap(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper bWrap(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  btManifoldResult result(&aWrap, &bWrap);
  pair.m_algorithm->processCollision(&aWrap, &bWrap, info, &result);
  last = {a->getWorldTransform().inverseTimes(b->getWorldTransform()), _step};
  // Found apart: a direction that shows it saves the next steps' tests while they stay so.
  thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  const bool convex = a->getCollisionShape()->isConvex() && b->getCollisionShape()->isConvex();
  if (convex && manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0) {
    btVector3 direction = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
    if (FindGap(*a, *b, direction, ApartEnough(*a, *b, *manifolds[0]))) last.apart = direction;
  }
}

struct Settings {
  Vec3 gravity{0, -9.81f, 0};
  bool automatic = true;
  float sleepDelay = 2;
};

Settings settings;

World& TheWorld() {
  if (!world) {
    world = std::make_unique<World>();
    world->world.setGravity(ToBullet(settings.gravity));
    world->world.getSolverInfo().m_numIterations = kSolverIterations;
    world->world.getSolverInfo().m_splitImpulsePenetrationThreshold = -kSplitDepth;
  }
  return *world;
}

struct LayerNames {
  std::array<std::string, NodeLayers::kCount> names;
  LayerNames() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};

LayerNames& Layers() {
  static LayerNames layers;
  return layers;
}

}  // namespace

// The Bullet side of one collider.
struct PhysicsBody::Parts {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> inner;  // The shape inside a compound one that moves it off the origin.
  std::unique_ptr<btRigidBody> body;
};

PhysicsBody::PhysicsBody(Collider& owner) : collider(owner), parts(std::make_unique<Parts>()) {}

PhysicsBody::~PhysicsBody() { Leave(); }

btCollisionShape* PhysicsBody::MakeShape() {
  std::unique_ptr<btCollisionShape> shape;
  Vec3 center{0};
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    shape = std::make_unique<btBoxShape>(ToBullet(glm::max(glm::abs(box->Size()) * 0.5f, Vec3(kMargin))));
    center = box->Center();
  } else if (const auto* hull = dynamic_cast<const MeshCollider*>(&collider)) {
    shape = std::make_unique<QuickHull>(hull->Points());
  } else {
    throw EngineError("{} is no collider that the world knows", collider.Class().name);
  }
  shape->setMargin(kMargin);
  if (center == Vec3(0)) {
    parts->shape = std::move(shape);
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btTransform offset;
    offset.setIdentity();
    offset.setOrigin(ToBullet(center));
    compound->addChildShape(offset, shape.get());
    parts->inner = std::move(shape);
    parts->shape = std::move(compound);
  }
  return parts->shape.get();
}

void PhysicsBody::Enter() {
  if (parts->body) return;
  World& w = TheWorld();
  Node& node = collider.OwnNode();
  rigidbody = node.Get<Rigidbody>().Get();
  if (rigidbody && !rigidbody->IsActiveAndEnabled()) rigidbody = nullptr;

  btCollisionShape* shape = MakeShape();
  scale = node.WorldScale();
  shape->setLocalScaling(ToBullet(glm::abs(scale)));
  const bool moves = rigidbody && !rigidbody->IsKinematic();
  const float mass = moves ? std::max(rigidbody->Mass(), 1e-4f) : 0;
  btVector3 inertia(0, 0, 0);
  if (moves) shape->calculateLocalInertia(mass, inertia);

  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform.setOrigin(ToBullet(node.Position()));
  info.m_startWorldTransform.setRotation(ToBullet(node.Rotation()));
  info.m_friction = collider.Friction();
  info.m_restitution = collider.Bounciness();
  info.m_rollingFriction = moves ? kRollingFriction : 0;
  info.m_spinningFriction = moves ? kRollingFriction : 0;
  info.m_linearSleepingThreshold = kSleepLinearSpeed;
  info.m_angularSleepingThreshold = kSleepAngularSpeed;
  // Slow creeping and rocking die away, so that a pile comes to rest and sleeps.
  info.m_additionalDamping = true;
  if (rigidbody) {
    info.m_linearDamping = Clamp01(rigidbody->Drag() * Time::FixedDeltaTime());
    info.m_angularDamping = Clamp01(rigidbody->AngularDrag());
  }
  parts->body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *parts->body;
  body.setUserPointer(this);
  if (rigidbody && rigidbody->IsKinematic()) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (moves) {
    // Swept tests for a fast body, so that a hard push does not carry it through a wall.
    const float size = shape->getAngularMotionDisc();
    body.setCcdMotionThreshold(size * 0.5f);
    body.setCcdSweptSphereRadius(size * 0.25f);
  }
  layer = node.Layer();
  w.world.addRigidBody(&body, static_cast<int>(1u << layer), -1);
  if (moves && !rigidbody->UseGravity()) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  worldVersion = node.WorldVersion();
  w.bodies.push_back(this);
}

void PhysicsBody::Leave() {
  if (!parts->body || !world) {
    parts->body.reset();
    return;
  }
  // What lay on it or against it no longer has it there, and wakes; what it lay on only loses a weight, and sleeps on.
  // A fast body's contacts of its next moment stay with the world until its next step rather than with a pair of the
  // broadphase, which alone go with the body: emptied, they name it to nobody once it is gone.
  btDispatcher& dispatcher = world->dispatcher;
  const btRigidBody* self = parts->body.get();
  const btVector3 up = settings.gravity == Vec3(0) ? btVector3(0, 0, 0) : -ToBullet(glm::normalize(settings.gravity));
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (manifold.getNumContacts() == 0) continue;
    const btCollisionObject* other = manifold.getBody0() == self   ? manifold.getBody1()
                                     : manifold.getBody1() == self ? manifold.getBody0()
                                                                   : nullptr;
    if (!other) continue;
    if (Sleeps(*other) && !LayBeneath(manifold, *other, up)) const_cast<btCollisionObject*>(other)->activate(true);
    manifold.clearManifold();
  }
  world->world.removeRigidBody(parts->body.get());
  std::erase(world->bodies, this);
  parts->body.reset();
  parts->shape.reset();
  parts->inner.reset();
  if (world->bodies.empty()) world.reset();
}

void PhysicsBody::Rebuild() {
  if (!parts->body) return;
  const Vec3 velocity = Velocity(), spin = AngularVelocity();
  Leave();
  Enter();
  SetVelocity(velocity);
  SetAngularVelocity(spin);
}

bool PhysicsBody::InWorld() const { return parts->body != nullptr; }

bool PhysicsBody::Moves() const { return parts->body && !parts->body->isStaticOrKinematicObject(); }

void PhysicsBody::FollowNode() {
  btRigidBody& body = *parts->body;
  Node& node = collider.OwnNode();
  if (node.Layer() != layer) {
    // The filter is read when a body enters.
    world->world.removeRigidBody(&body);
    layer = node.Layer();
    world->world.addRigidBody(&body, static_cast<int>(1u << layer), -1);
  }
  if (node.WorldVersion() == worldVersion) return;
  worldVersion = node.WorldVersion();
  btTransform transform;
  transform.setOrigin(ToBullet(node.Position()));
  transform.setRotation(ToBullet(node.Rotation()));
  body.setWorldTransform(transform);
  body.setInterpolationWorldTransform(transform);
  if (const Vec3 now = node.WorldScale(); now != scale) {
    scale = now;
    parts->shape->setLocalScaling(ToBullet(glm::abs(scale)));
    if (Moves()) {
      btVector3 inertia;
      parts->shape->calculateLocalInertia(1 / body.getInvMass(), inertia);
      body.setMassProps(1 / body.getInvMass(), inertia);
      body.updateInertiaTensor();
    }
  }
  world->world.updateSingleAabb(&body);
}

void PhysicsBody::MoveNode() {
  btRigidBody& body = *parts->body;
  if (!Moves() || !body.isActive()) return;
  Node& node = collider.OwnNode();
  const btTransform& transform = body.getWorldTransform();
  node.SetPosition(FromBullet(transform.getOrigin()));
  node.SetRotation(FromBullet(transform.getRotation()));
  worldVersion = node.WorldVersion();
}

Vec3 PhysicsBody::Velocity() const { return parts->body ? FromBullet(parts->body->getLinearVelocity()) : Vec3(0); }

void PhysicsBody::SetVelocity(Vec3 velocity) {
  if (!Moves()) return;
  parts->body->setLinearVelocity(ToBullet(velocity));
  if (velocity != Vec3(0)) parts->body->activate(true);
}

Vec3 PhysicsBody::AngularVelocity() const {
  return parts->body ? FromBullet(parts->body->getAngularVelocity()) : Vec3(0);
}

void PhysicsBody::SetAngularVelocity(Vec3 velocity) {
  if (!Moves()) return;
  parts->body->setAngularVelocity(ToBullet(velocity));
  if (velocity != Vec3(0)) parts->body->activate(true);
}

void PhysicsBody::SetGravity(bool on) {
  if (!Moves()) return;
  btRigidBody& body = *parts->body;
  if (on) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBullet(settings.gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsBody::SetDamping(float linear, float angular) {
  if (parts->body) parts->body->setDamping(Clamp01(linear), Clamp01(angular));
}

void PhysicsBody::SetMaterial(float friction, float bounciness) {
  if (!parts->body) return;
  parts->body->setFriction(friction);
  parts->body->setRestitution(bounciness);
}

void PhysicsBody::Sleep() {
  if (!Moves()) return;
  btRigidBody& body = *parts->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsBody::WakeUp() {
  if (Moves()) parts->body->activate(true);
}

bool PhysicsBody::IsSleeping() const { return Moves() && !parts->body->isActive(); }

void PhysicsBody::Push(Vec3 amount, ForceMode mode) {
  if (!Moves()) return;
  btRigidBody& body = *parts->body;
  const float mass = 1 / body.getInvMass();
  const btVector3 v = ToBullet(amount);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(v); break;
    case ForceMode::Acceleration: body.applyCentralForce(v * mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(v * mass); break;
  }
  body.activate(true);
}

void PhysicsBody::Turn(Vec3 amount, ForceMode mode) {
  if (!Moves()) return;
  btRigidBody& body = *parts->body;
  btVector3 v = ToBullet(amount);
  // A mass-free push turns each body alike, whatever its inertia.
  const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  if (massFree) v = body.getInvInertiaTensorWorld().inverse() * v;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body.applyTorque(v);
  } else {
    body.applyTorqueImpulse(v);
  }
  body.activate(true);
}

Bounds PhysicsBody::WorldBounds() const {
  if (!parts->body) return {};
  btVector3 min, max;
  parts->body->getAabb(min, max);
  return {FromBullet((min + max) * 0.5f), FromBullet(max - min)};
}

// Colliders

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::OnEnable() {
  if (!_body) _body = std::make_unique<PhysicsBody>(*this);
  _body->Enter();
}

void Collider::OnDisable() {
  if (_body) _body->Leave();
}

void Collider::OnCloned(const Component&) { _body.reset(); }

void Collider::Rebuild() {
  if (_body) _body->Rebuild();
}

void Collider::SetFriction(float friction) {
  _friction = friction;
  if (_body) _body->SetMaterial(_friction, _bounciness);
}

void Collider::SetBounciness(float bounciness) {
  _bounciness = bounciness;
  if (_body) _body->SetMaterial(_friction, _bounciness);
}

Bounds Collider::WorldBounds() const { return _body ? _body->WorldBounds() : Bounds{}; }

Ref<Rigidbody> Collider::AttachedRigidbody() const {
  return _body && _body->InWorld() && _body->rigidbody ? Ref<Rigidbody>(OwnNode().Get<Rigidbody>()) : nullptr;
}

void BoxCollider::SetCenter(Vec3 center) {
  _center = center;
  Rebuild();
}

void BoxCollider::SetSize(Vec3 size) {
  _size = size;
  Rebuild();
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
  _points = std::move(points);
  Rebuild();
}

Bounds MeshCollider::LocalBounds() const {
  if (_points.empty()) return {};
  Bounds bounds{_points.front()};
  for (const Vec3& point : _points) bounds.Encapsulate(point);
  return bounds;
}

// Rigid bodies

PhysicsBody* Rigidbody::Body() const {
  const Ref<Collider> collider = Get<Collider>();
  PhysicsBody* body = collider ? collider->Body() : nullptr;
  return body && body->InWorld() && body->rigidbody == this ? body : nullptr;
}

void Rigidbody::OnEnable() {
  if (const Ref<Collider> collider = Get<Collider>()) collider->Rebuild();
}

void Rigidbody::OnDisable() {
  if (const Ref<Collider> collider = Get<Collider>(); collider && collider->Body()) {
    collider->Body()->rigidbody = nullptr;
    collider->Rebuild();
  }
}

void Rigidbody::SetMass(float mass) {
  _mass = mass;
  if (Body()) Get<Collider>()->Rebuild();
}

void Rigidbody::SetDrag(float drag) {
  _drag = drag;
  if (PhysicsBody* body = Body()) body->SetDamping(_drag * Time::FixedDeltaTime(), _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = drag;
  if (PhysicsBody* body = Body()) body->SetDamping(_drag * Time::FixedDeltaTime(), _angularDrag);
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  if (PhysicsBody* body = Body()) body->SetGravity(use);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (Body()) Get<Collider>()->Rebuild();
}

Vec3 Rigidbody::Velocity() const {
  const PhysicsBody* body = Body();
  return body ? body->Velocity() : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (PhysicsBody* body = Body()) body->SetVelocity(velocity);
}

Vec3 Rigidbody::AngularVelocity() const {
  const PhysicsBody* body = Body();
  return body ? body->AngularVelocity() : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (PhysicsBody* body = Body()) body->SetAngularVelocity(velocity);
}

void Rigidbody::Sleep() {
  if (PhysicsBody* body = Body()) body->Sleep();
}

void Rigidbody::WakeUp() {
  if (PhysicsBody* body = Body()) body->WakeUp();
}

bool Rigidbody::IsSleeping() const {
  const PhysicsBody* body = Body();
  return body && body->IsSleeping();
}

// Half the sleep speeds: above a resting body's jitter and rocking, and below a slow start of a slide off a pile, which
// the sleep speeds pass for a while.
bool Rigidbody::IsResting() const {
  constexpr float kShare = 0.5f;
  const PhysicsBody* body = Body();
  if (!body || body->IsSleeping()) return true;
  return glm::length(body->Velocity()) < kShare * kSleepLinearSpeed &&
         glm::length(body->AngularVelocity()) < kShare * kSleepAngularSpeed;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (PhysicsBody* body = Body()) body->Push(force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (PhysicsBody* body = Body()) body->Turn(torque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  PhysicsBody* body = Body();
  if (!body) return;
  const Vec3 center = OwnNode().Position();
  const Vec3 origin = position - Vec3(0, upwardsModifier, 0);
  const Vec3 away = center - origin;
  const float distance = glm::length(center - position);
  if (radius > 0 && distance > radius) return;
  const float share = radius > 0 ? 1 - distance / radius : 1;
  const float length = glm::length(away);
  const Vec3 direction = length > 1e-6f ? away / length : Vec3(0, 1, 0);
  body->Push(direction * (force * share), mode);
}

// The world

namespace NodeLayers {

int FromName(std::string_view name) {
  auto& names = Layers().names;
  for (int layer = 0; layer < kCount; ++layer) {
    if (names[layer] == name) return layer;
  }
  constexpr int kFirstFree = 8;
  for (int layer = kFirstFree; layer < kCount; ++layer) {
    if (names[layer].empty()) {
      names[layer] = name;
      return layer;
    }
  }
  EngineErrors::Report("No node layer is left for \"{}\"", name);
  return 0;
}

const std::string& NameOf(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Layers().names[layer] : none;
}

uint32_t Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (const std::string_view name : names) mask |= 1u << FromName(name);
  return mask;
}

}  // namespace NodeLayers

namespace Physics {
namespace {

void FollowNodes() {
  if (!world) return;
  for (PhysicsBody* body : world->bodies) body->FollowNode();
}

void Step(float seconds) {
  if (!world || seconds <= 0) return;
  FollowNodes();
  // The world reads it from one place for every body.
  gDeactivationTime = settings.sleepDelay;
  world->world.stepSimulation(seconds, 0, seconds);
  world->resting.NextStep();
  for (PhysicsBody* body : world->bodies) body->MoveNode();
}

void FixedStep() {
  if (settings.automatic) Step(Time::FixedDeltaTime());
}

}  // namespace

Vec3 Gravity() { return settings.gravity; }

void SetGravity(Vec3 gravity) {
  settings.gravity = gravity;
  if (!world) return;
  world->world.setGravity(ToBullet(gravity));
  for (PhysicsBody* body : world->bodies) {
    if (body->rigidbody && body->rigidbody->UseGravity()) body->SetGravity(true);
  }
}

bool AutoSimulation() { return settings.automatic; }

void SetAutoSimulation(bool automatic) { settings.automatic = automatic; }

void Simulate(float step) { Step(step); }

float SleepDelay() { return settings.sleepDelay; }

void SetSleepDelay(float seconds) { settings.sleepDelay = std::max(seconds, 0.f); }

std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float length, uint32_t mask) {
  if (!world || direction == Vec3(0) || length <= 0) return std::nullopt;
  FollowNodes();
  constexpr float kFarthest = 1e6f;
  const Vec3 unit = glm::normalize(direction);
  const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * std::min(length, kFarthest));
  btCollisionWorld::ClosestRayResultCallback found(from, to);
  found.m_collisionFilterGroup = -1;
  found.m_collisionFilterMask = static_cast<int>(mask);
  world->world.rayTest(from, to, found);
  if (!found.hasHit()) return std::nullopt;
  const auto* body = static_cast<const PhysicsBody*>(found.m_collisionObject->getUserPointer());
  RaycastHit hit;
  hit.collider = &body->collider;
  hit.rigidbody = body->rigidbody;
  hit.point = FromBullet(found.m_hitPointWorld);
  hit.normal = FromBullet(found.m_hitNormalWorld);
  hit.distance = glm::length(hit.point - origin);
  return hit;
}

std::optional<RaycastHit> Raycast(const Ray& ray, float length, uint32_t mask) {
  return Raycast(ray.origin, ray.direction, length, mask);
}

int ColliderCount() { return world ? static_cast<int>(world->bodies.size()) : 0; }

void MakeStores() { KeptConfiguration(); }

}  // namespace Physics

void RegisterPhysicsComponents() {
  RegisterComponents<BoxCollider, MeshCollider, Rigidbody>();
  Engine::Instance().AddSystem(FramePhase::Physics, &Physics::FixedStep);
  Engine::Instance().wasReset += [] { settings = {}; };
}

}  // namespace velmora
