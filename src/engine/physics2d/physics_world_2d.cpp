/*
 * Keeps a Box2D world in step with the enabled bodies, colliders and hinge joints. Enabling or
 * disabling a body or joint only edits a list and raises a counter; Reconcile later compares the
 * counters and remakes what differs. A step runs in a fixed order: Reconcile, then FollowNodes
 * carries nodes moved by code into Box2D, then Box2D steps, then MoveNodes writes the result back
 * to the nodes. Queries do the first two and then ask Box2D, finding the collider through each
 * fixture's user data. Settings, enabled lists and the world are shared by all of this without a
 * lock, so calls must come from one thread.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/input/collider_2d.h"
#include "engine/physics2d/convex_pieces.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/scene/component_class.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"

namespace velmora {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// One bit for each layer in a uint32_t mask, so it cannot grow without widening the masks.
constexpr int kLayers = 32;
// Rays are cut to this length, because Box2D needs a finite end point and the default distance is
// infinite.
constexpr float kFarthest = 1e6f;

struct Settings {
  Vec2 gravity{0, -9.81f};
  bool automatic = true;
  // Bit b of entry a: layers a and b meet.
  std::array<uint32_t, kLayers> meets = [] {
    std::array<uint32_t, kLayers> all{};
    all.fill(~0u);
    return all;
  }();
};
Settings settings;

// Enabled components, in the order in which they were enabled, and a count of what changed among them.
std::vector<Rigidbody2D*> enabledBodies;
std::vector<HingeJoint2D*> enabledJoints;
uint64_t structureChanges = 0;
// Raised at each change to a joint's settings. A JointEntry keeps the number it was made with, and
// a difference tells Reconcile to make the joint again.
std::unordered_map<const HingeJoint2D*, uint32_t> jointSerials;

b2Vec2 ToBox(Vec2 v) { return {v.x, v.y}; }
Vec2 FromBox(b2Vec2 v) { return {v.x, v.y}; }

struct Pose {
  Vec2 position{0};
  float angle = 0;  // Radians.

  // Exact comparison on purpose: FollowNodes and MoveNodes ask whether anything was written since
  // the last look, not whether two poses are close.
  bool operator==(const Pose&) const = default;
};

// A quarter turn about z takes the x axis to (0, 1, 0), and atan2(1, 0) gives pi/2. The angle lies
// within -pi to pi, so full turns that a Box2D body has made are lost here.
Pose PoseOf(const Node& node) {
  const Quat rotation = node.Rotation();
  // The turn about z of a rotation that may also tilt: where it takes the x axis.
  const Vec3 right = rotation * Vec3(1, 0, 0);
  return {Vec2(node.Position()), std::atan2(right.y, right.x)};
}

// Components are known by address and instance id together: a new one may take the address of one destroyed.
struct BodyEntry {
  Rigidbody2D* rigidbody = nullptr;  // Null for a lone collider's body.
  int rigidbodyId = 0;
  Node* node = nullptr;
  b2Body* body = nullptr;
  // The node's pose when node and body last agreed. A node found elsewhere has been moved by code
  // since then.
  Pose placed;
  // Worked out anew in each full pass of Reconcile; a body still unwanted once joints and
  // colliders have been looked through is destroyed.
  bool wanted = false;
};

// The fixtures hold this entry's address as user data, so it must stay put in memory while they
// live; hence the unique_ptr in World.
struct ColliderEntry {
  Collider2D* collider = nullptr;
  int colliderId = 0;
  BodyEntry* owner = nullptr;
  uint32_t serial = 0;
  // A number from World::joined, unique to the entry, that gives queries a repeatable order. A
  // collider whose shape changed is entered anew and gets a later one.
  uint64_t order = 0;
  std::vector<b2Fixture*> fixtures;
};

struct JointEntry {
  HingeJoint2D* joint = nullptr;
  int jointId = 0;
  b2Joint* made = nullptr;
  b2Body* own = nullptr;
  b2Body* other = nullptr;
  uint32_t serial = 0;
};

ColliderEntry* EntryOf(b2Fixture* fixture) { return reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer); }

int LayerOf(b2Fixture* fixture) { return EntryOf(fixture)->collider->OwnNode().Layer(); }

// Replaces Box2D's own category and mask test. Asking one direction is enough because the setters
// write both halves of the table. A node's layer must lie in 0 to 31, as it serves as an index and
// as a shift.
class LayerFilter final : public b2ContactFilter {
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return (settings.meets[LayerOf(a)] >> LayerOf(b) & 1) != 0;
  }
};

struct World {
  b2World world{ToBox(settings.gravity)};
  LayerFilter filter;
  b2Body* ground = nullptr;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<JointEntry> joints;
  std::unordered_map<const Rigidbody2D*, BodyEntry*> bodyOf;
  std::unordered_map<const Collider2D*, ColliderEntry*> colliderOf;
  // The counters as Reconcile last saw them. Starting at the highest value makes them differ from
  // the real counts, so a new world is filled on its first pass.
  uint64_t seenColliders = ~0ull;
  uint64_t seenStructure = ~0ull;
  uint64_t joined = 0;

  // The ground is a static body at the origin that joints without a connected body hold to. It is
  // not in `bodies`, so BodyCount leaves it out.
  World() {
    world.SetContactFilter(&filter);
    const b2BodyDef def;
    ground = world.CreateBody(&def);
  }
};
std::unique_ptr<World> world;

World& TheWorld() {
  if (!world) world = std::make_unique<World>();
  return *world;
}

b2BodyType BoxType(const BodyEntry& entry) {
  if (!entry.rigidbody) return b2_staticBody;
  switch (entry.rigidbody->BodyType()) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

// Writes everything but the mass. Type and enabled state are set only on a change, since Box2D
// does real work for both: a new type drops the contacts and computes the mass again from the
// fixtures, so ApplyMass has to follow.
void ApplySettings(BodyEntry& entry) {
  b2Body& body = *entry.body;
  if (body.GetType() != BoxType(entry)) body.SetType(BoxType(entry));
  if (!entry.rigidbody) return;
  const Rigidbody2D& rigidbody = *entry.rigidbody;
  body.SetGravityScale(rigidbody.GravityScale());
  body.SetLinearDamping(rigidbody.Drag());
  body.SetAngularDamping(rigidbody.AngularDrag());
  if (body.IsEnabled() != rigidbody.Simulated()) body.SetEnabled(rigidbody.Simulated());
}

// The fixtures' areas give the shape of the mass; the body's own mass gives its amount. A body with no shapes, such as
// a link of a chain that touches nothing, weighs its mass at its origin, turning like a small disc.
void ApplyMass(BodyEntry& entry) {
  constexpr float kShapelessRadius = 0.1f;
  b2Body& body = *entry.body;
  if (body.GetType() != b2_dynamicBody || !entry.rigidbody) return;
  // Starts again from the fixtures, so that calling this twice does not scale a mass already
  // scaled.
  body.ResetMassData();
  b2MassData mass;
  body.GetMassData(&mass);
  if (mass.mass <= 0 && !body.GetFixtureList() && entry.rigidbody->Mass() > 0) {
    mass.mass = entry.rigidbody->Mass();
    mass.center = b2Vec2(0, 0);
    mass.I = 0.5f * mass.mass * kShapelessRadius * kShapelessRadius;
    body.SetMassData(&mass);
    return;
  }
  if (mass.mass <= 0 || entry.rigidbody->Mass() <= 0) return;
  // With density 1 the fixtures weigh their area. An area of 2 and a wanted mass of 6 give a scale
  // of 3, and the inertia grows by the same factor, which keeps the centre and the spread of the
  // mass.
  const float scale = entry.rigidbody->Mass() / mass.mass;
  mass.mass *= scale;
  mass.I *= scale;
  body.SetMassData(&mass);
}

// Starts at the node's pose and notes it in `placed`, so FollowNodes leaves the new body alone.
// The caller must set `wanted`, or LiveEntryOf will not find the body for the colliders and joints
// handled later in the same pass. The returned reference stays good when the vector grows, as
// entries are held by pointer.
BodyEntry& MakeBody(World& w, Rigidbody2D* rigidbody, Node& node) {
  auto entry = std::make_unique<BodyEntry>();
  entry->rigidbody = rigidbody;
  entry->rigidbodyId = rigidbody ? rigidbody->InstanceId() : 0;
  entry->node = &node;
  entry->placed = PoseOf(node);
  b2BodyDef def;
  def.position = ToBox(entry->placed.position);
  def.angle = entry->placed.angle;
  def.type = BoxType(*entry);
  entry->body = w.world.CreateBody(&def);
  ApplySettings(*entry);
  if (rigidbody) w.bodyOf[rigidbody] = entry.get();
  w.bodies.push_back(std::move(entry));
  return *w.bodies.back();
}

Vec2 ToBodyFrame(const b2Body& body, Vec2 world) { return FromBox(body.GetLocalPoint(ToBox(world))); }

void AddFixture(ColliderEntry& entry, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  // Triggers get a density as well, so their area counts in the shape of the body's mass.
  def.density = 1;
  def.friction = 0.4f;
  def.isSensor = entry.collider->IsTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
  entry.fixtures.push_back(entry.owner->body->CreateFixture(&def));
}

// Box2D bodies have no scale, so the node's scale is worked into the shapes: points go to world
// space and from there into the body's frame. One collider may yield several fixtures, or none
// when its shape is empty or too thin; its entry is kept either way.
void MakeFixtures(ColliderEntry& entry) {
  const Collider2D& collider = *entry.collider;
  const b2Body& body = *entry.owner->body;
  if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
    const Node& node = collider.OwnNode();
    const Vec3 scale = glm::abs(node.WorldScale());
    b2CircleShape shape;
    shape.m_p = ToBox(ToBodyFrame(body, Vec2(node.TransformPoint(collider.Offset()))));
    // A circle stays a circle under uneven scale and takes the larger side: radius 2 under a scale
    // of (3, 1) becomes 6. The absolute value keeps a mirrored node from giving a negative radius.
    shape.m_radius = circle->Radius() * std::max(scale.x, scale.y);
    if (shape.m_radius > 0) AddFixture(entry, shape);
    return;
  }
  std::vector<Contour> contours = collider.WorldContours();
  for (Contour& contour : contours) {
    for (Vec2& point : contour) point = ToBodyFrame(body, point);
  }
  for (const Contour& piece : ConvexPieces(contours, b2_maxPolygonVertices)) {
    // Box2D welds corners closer than half its slop, and would put a unit box in place of what is left of a sliver.
    constexpr float kWeld = 0.5f * b2_linearSlop;
    Contour welded;
    for (const Vec2 point : piece) {
      if (std::ranges::none_of(welded, [&](Vec2 kept) { return glm::dot(point - kept, point - kept) < kWeld * kWeld; }))
        welded.push_back(point);
    }
    // Welding may leave too few corners or almost no area, and such a piece is skipped. No piece
    // has more corners than b2_maxPolygonVertices, so the array below is large enough.
    if (welded.size() < 3 || SignedArea(welded) < b2_linearSlop * b2_linearSlop) continue;
    std::array<b2Vec2, b2_maxPolygonVertices> points;
    for (size_t i = 0; i < welded.size(); ++i) points[i] = ToBox(welded[i]);
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int>(welded.size()));
    AddFixture(entry, shape);
  }
}

// The enabled body on or above the collider's node, if any.
Rigidbody2D* DesiredRigidbody(const Collider2D& collider) {
  const Ref<Rigidbody2D> rigidbody = collider.GetInParent<Rigidbody2D>();
  return rigidbody && rigidbody->IsActiveAndEnabled() ? rigidbody.Get() : nullptr;
}

// Null for a null pointer, for a body not yet made, and for one that this pass of Reconcile is
// about to remove.
BodyEntry* LiveEntryOf(World& w, const Rigidbody2D* rigidbody) {
  const auto found = rigidbody ? w.bodyOf.find(rigidbody) : w.bodyOf.end();
  return found != w.bodyOf.end() && found->second->wanted ? found->second : nullptr;
}

// Where the joint holds: its own body, the other (the ground for none), and whether both are in the world.
std::pair<b2Body*, b2Body*> JointBodies(World& w, const HingeJoint2D& joint) {
  const Ref<Rigidbody2D> own = joint.Get<Rigidbody2D>();
  const BodyEntry* ownEntry = LiveEntryOf(w, own.Get());
  if (!ownEntry) return {nullptr, nullptr};
  const Ref<Rigidbody2D> other = joint.ConnectedBody();
  if (!other) return {ownEntry->body, w.ground};
  const BodyEntry* otherEntry = LiveEntryOf(w, other.Get());
  // Box2D does not allow a joint from a body to itself. The joint then goes unmade, as it does
  // when the named body is out of the world.
  if (!otherEntry || otherEntry == ownEntry) return {nullptr, nullptr};
  return {ownEntry->body, otherEntry->body};
}

// Box2D keeps the anchors in each body's own frame, so both world points are converted. When the
// connected anchor is set by hand the two points may lie apart, and the solver then pulls the
// bodies together.
void MakeJoint(World& w, JointEntry& entry) {
  HingeJoint2D& joint = *entry.joint;
  const Vec2 worldAnchor = joint.WorldAnchor();
  Vec2 otherAnchor = worldAnchor;
  const Ref<Rigidbody2D> connected = joint.ConnectedBody();
  if (joint.AutoConfigureConnectedAnchor()) {
    joint.SetConnectedAnchor(connected ? Vec2(connected->OwnNode().InverseTransformPoint(ToVec3(worldAnchor)))
                                       : worldAnchor);
    // SetConnectedAnchor has just raised the joint's serial. Without taking the new value, the
    // next Reconcile would find a difference and make the joint again, and so on at every pass.
    // The change counter rose too, which costs one more pass that finds the joint in order.
    entry.serial = jointSerials[&joint];
  } else if (connected) {
    otherAnchor = Vec2(connected->OwnNode().TransformPoint(joint.ConnectedAnchor()));
  } else {
    otherAnchor = joint.ConnectedAnchor();
  }
  b2RevoluteJointDef def;
  def.bodyA = entry.other;
  def.bodyB = entry.own;
  def.localAnchorA = entry.other->GetLocalPoint(ToBox(otherAnchor));
  def.localAnchorB = entry.own->GetLocalPoint(ToBox(worldAnchor));
  // Makes the present pose angle zero. If the own body stands at 90 degrees and the other at 0,
  // the reference is 90, and the own body turned to 120 reads as 30. The limits count from the
  // same zero.
  def.referenceAngle = entry.own->GetAngle() - entry.other->GetAngle();
  def.enableLimit = joint.UseLimits();
  def.lowerAngle = joint.LowerAngle() * kDegToRad;
  def.upperAngle = joint.UpperAngle() * kDegToRad;
  def.collideConnected = false;
  entry.made = w.world.CreateJoint(&def);
}

// The address is looked up first, and the component is read only if the list holds it, because an
// entry may outlive its component. The id then tells a new component at an old address from the
// one the entry was made for.
template <class T>
bool IsEnabled(std::span<T* const> enabled, const T* component, int id) {
  return std::ranges::find(enabled, component) != enabled.end() && component->InstanceId() == id;
}

// Brings the world in line with the enabled components, keeping what has not changed, so that a run repeats.
void Reconcile() {
  World& w = TheWorld();
  // The usual case between changes, which makes it cheap to call this before each query or
  // velocity access. The counts are noted before the work begins, so a change made during the pass
  // brings another pass.
  if (w.seenColliders == Colliders2D::Changes() && w.seenStructure == structureChanges) return;
  w.seenColliders = Colliders2D::Changes();
  w.seenStructure = structureChanges;
  const std::span<Rigidbody2D* const> bodies = enabledBodies;
  const std::span<HingeJoint2D* const> joints = enabledJoints;

  // Lone bodies start as unwanted; the collider pass below marks those whose collider stays.
  for (auto& body : w.bodies) body->wanted = body->rigidbody && IsEnabled(bodies, body->rigidbody, body->rigidbodyId);

  // Joints whose bodies or settings change are made again; the bodies they hold may be about to go.
  std::erase_if(w.joints, [&](JointEntry& entry) {
    const bool enabled = IsEnabled(joints, entry.joint, entry.jointId);
    const auto [own, other] = enabled ? JointBodies(w, *entry.joint) : std::pair<b2Body*, b2Body*>{};
    const bool stays = enabled && own == entry.own && other == entry.other && jointSerials[entry.joint] == entry.serial;
    // This must come before any body is destroyed: Box2D destroys a body's joints along with it,
    // and `made` would then point at freed memory.
    if (!stays) w.world.DestroyJoint(entry.made);
    return !stays;
  });

  // Colliders that left, changed shape or changed body lose their fixtures; a body that goes takes them with it.
  std::erase_if(w.colliders, [&](std::unique_ptr<ColliderEntry>& entry) {
    Collider2D* collider = entry->collider;
    BodyEntry& owner = *entry->owner;
    const bool enabled = IsEnabled(Colliders2D::Enabled(), collider, entry->colliderId);
    Rigidbody2D* desired = enabled ? DesiredRigidbody(*collider) : nullptr;
    // With a body to belong to, the collider must already sit on that very one, and it must be
    // staying; with none, it must already sit on a lone body. So enabling a Rigidbody2D above a
    // wall moves the wall's fixtures onto it.
    const bool sameOwner = desired ? owner.wanted && owner.rigidbody == desired : !owner.rigidbody;
    const bool stays = enabled && collider->ShapeSerial() == entry->serial && sameOwner;
    if (stays) {
      owner.wanted = true;
      return false;
    }
    if (owner.wanted) {
      for (b2Fixture* fixture : entry->fixtures) owner.body->DestroyFixture(fixture);
    }
    w.colliderOf.erase(collider);
    return true;
  });

  std::erase_if(w.bodies, [&](std::unique_ptr<BodyEntry>& body) {
    if (body->wanted) return false;
    if (body->rigidbody) w.bodyOf.erase(body->rigidbody);
    w.world.DestroyBody(body->body);
    return true;
  });

  // Bodies come before colliders and colliders before joints, since each looks up what was made
  // before it. Following the enabled lists makes Box2D create things in the same order on each
  // like run.
  for (Rigidbody2D* rigidbody : enabledBodies) {
    if (!w.bodyOf.contains(rigidbody)) MakeBody(w, rigidbody, rigidbody->OwnNode()).wanted = true;
  }
  for (auto& body : w.bodies) ApplySettings(*body);

  for (Collider2D* collider : Colliders2D::Enabled()) {
    if (w.colliderOf.contains(collider)) continue;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = collider;
    entry->colliderId = collider->InstanceId();
    entry->serial = collider->ShapeSerial();
    entry->order = w.joined++;
    entry->owner = LiveEntryOf(w, DesiredRigidbody(*collider));
    // No enabled body above it, so the collider gets a static body of its own at its node.
    if (!entry->owner) {
      entry->owner = &MakeBody(w, nullptr, collider->OwnNode());
      entry->owner->wanted = true;
    }
    MakeFixtures(*entry);
    w.colliderOf[collider] = entry.get();
    w.colliders.push_back(std::move(entry));
  }
  // Must follow the fixtures: adding or removing one makes Box2D compute the mass again from the
  // areas, which undoes the scaling.
  for (auto& body : w.bodies) ApplyMass(*body);

  for (HingeJoint2D* joint : enabledJoints) {
    if (std::ranges::any_of(w.joints, [&](const JointEntry& entry) { return entry.joint == joint; })) continue;
    const auto [own, other] = JointBodies(w, *joint);
    // The joint waits until both bodies are in the world. Enabling a body raises structureChanges,
    // which brings the next try.
    if (!own) continue;
    JointEntry entry{
        .joint = joint, .jointId = joint->InstanceId(), .own = own, .other = other, .serial = jointSerials[joint]};
    MakeJoint(w, entry);
    w.joints.push_back(entry);
  }
}

// Bodies that code has moved, and those that only follow their nodes, go where their nodes are.
void FollowNodes() {
  for (auto& entry : world->bodies) {
    const Pose pose = PoseOf(*entry->node);
    if (pose == entry->placed) continue;
    entry->body->SetTransform(ToBox(pose.position), pose.angle);
    entry->body->SetAwake(true);
    entry->placed = pose;
  }
}

void MoveNodes() {
  for (auto& entry : world->bodies) {
    const b2Body& body = *entry->body;
    // Static and sleeping bodies have not moved in the step, so their nodes need no write.
    if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
    const Pose pose{FromBox(body.GetPosition()), body.GetAngle()};
    if (pose == entry->placed) continue;
    Node& node = *entry->node;
    // Keeps the node's depth, which the flat world does not know.
    node.SetPosition(ToVec3(pose.position, node.Position().z));
    node.SetRotation(FromEuler(Vec3(0, 0, pose.angle * kRadToDeg)));
    // Read back from the node rather than copied from `pose`: going through a quaternion rounds
    // the angle and wraps it at pi. With the unrounded value, FollowNodes would take the
    // difference for a move by code and reset the body.
    entry->placed = PoseOf(node);
  }
}

void Prepare() {
  Reconcile();
  FollowNodes();
}

void Step(float seconds) {
  if (seconds <= 0) return;
  // Lone colliders alone have nothing to simulate; they serve touches, and queries build the world when they ask.
  if (enabledBodies.empty()) return;
  Prepare();
  world->world.Step(seconds, kVelocityIterations, kPositionIterations);
  MoveNodes();
}

void FixedWorldStep() {
  if (settings.automatic) Step(Time::FixedDeltaTime());
}

bool OnLayers(const ColliderEntry& entry, uint32_t mask) {
  return (mask >> entry.collider->OwnNode().Layer() & 1) != 0;
}

// Every fixture whose box meets the given one.
template <class Visit>
void QueryBox(b2AABB box, Visit visit) {
  struct Query final : b2QueryCallback {
    explicit Query(Visit& visit) : visit(visit) {}
    bool ReportFixture(b2Fixture* fixture) override {
      visit(fixture);
      return true;
    }
    Visit& visit;
  } query(visit);
  world->world.QueryAABB(&query, box);
}

// A collider of several pieces is found once for each. Orders are unique, so after sorting its
// entries lie side by side, where unique can drop the extra ones.
std::vector<Ref<Collider2D>> InJoinOrder(std::vector<ColliderEntry*> found) {
  std::ranges::sort(found, {}, &ColliderEntry::order);
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Ref<Collider2D>> colliders;
  for (const ColliderEntry* entry : found) colliders.emplace_back(entry->collider);
  return colliders;
}

Rigidbody2D* RigidbodyOf(const ColliderEntry& entry) { return entry.owner->rigidbody; }

}  // namespace

namespace Physics2D {

Vec2 Gravity() { return settings.gravity; }

void SetGravity(Vec2 gravity) {
  settings.gravity = gravity;
  if (!world) return;
  world->world.SetGravity(ToBox(gravity));
  // A sleeping body would not feel the new gravity until something else woke it.
  for (auto& entry : world->bodies) entry->body->SetAwake(true);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
  if (layerA < 0 || layerA >= kLayers || layerB < 0 || layerB >= kLayers) return false;
  return (settings.meets[layerA] >> layerB & 1) == 0;
}

namespace {

void Meet(int from, int to, bool meet) {
  if (meet) {
    settings.meets[from] |= 1u << to;
  } else {
    settings.meets[from] &= ~(1u << to);
  }
}

// Pairs already touching are judged again. It costs a pass over all shapes, so only for a change.
void RefilterSince(const std::array<uint32_t, kLayers>& before) {
  if (!world || settings.meets == before) return;
  for (auto& entry : world->colliders) {
    for (b2Fixture* fixture : entry->fixtures) fixture->Refilter();
  }
}

}  // namespace

// Writes both directions, since LayerFilter reads just one of them. Layers outside 0 to 31 are
// ignored.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayers || layerB < 0 || layerB >= kLayers) return;
  const auto before = settings.meets;
  Meet(layerA, layerB, !ignore);
  Meet(layerB, layerA, !ignore);
  RefilterSince(before);
}

void SetLayerCollisionMask(int layer, uint32_t meets) {
  if (layer < 0 || layer >= kLayers) return;
  const auto before = settings.meets;
  // For layer 2 and a mask of 5, row 2 becomes 5, rows 0 and 2 gain bit 2, and the other rows lose
  // it.
  for (int other = 0; other < kLayers; ++other) {
    const bool meet = (meets >> other & 1) != 0;
    Meet(layer, other, meet);
    Meet(other, layer, meet);
  }
  RefilterSince(before);
}

bool AutoSimulation() { return settings.automatic; }

void SetAutoSimulation(bool automatic) { settings.automatic = automatic; }

void Simulate(float step) { Step(step); }

std::vector<Ref<Collider2D>> OverlapPointAll(Vec2 point, uint32_t mask) {
  Prepare();
  std::vector<ColliderEntry*> found;
  const b2Vec2 at = ToBox(point);
  QueryBox({at, at}, [&](b2Fixture* fixture) {
    if (OnLayers(*EntryOf(fixture), mask) && fixture->TestPoint(at)) found.push_back(EntryOf(fixture));
  });
  return InJoinOrder(std::move(found));
}

std::vector<Ref<Collider2D>> OverlapCircleAll(Vec2 center, float radius, uint32_t mask) {
  if (radius <= 0) return OverlapPointAll(center, mask);
  Prepare();
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(ToBox(center), 0);
  std::vector<ColliderEntry*> found;
  const b2Vec2 reach(radius, radius);
  QueryBox({ToBox(center) - reach, ToBox(center) + reach}, [&](b2Fixture* fixture) {
    if (!OnLayers(*EntryOf(fixture), mask)) return;
    // One child that touches is enough for the fixture.
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(&circle, 0, fixture->GetShape(), child, at, fixture->GetBody()->GetTransform())) {
        found.push_back(EntryOf(fixture));
        break;
      }
    }
  });
  return InJoinOrder(std::move(found));
}

// Box2D reports no hit on a shape that the ray starts inside, so a point query at the origin
// supplies those, at distance 0 with a zero normal. That query also brings the world up to date
// for the ray cast after it.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  struct Met {
    ColliderEntry* entry;
    Vec2 point, normal;
    float distance;
  };
  std::vector<Met> met;
  for (const Ref<Collider2D>& inside : OverlapPointAll(origin, mask))
    met.push_back({world->colliderOf.at(inside.Get()), origin, Vec2(0), 0});

  if (direction != Vec2(0) && distance > 0) {
    const Vec2 unit = glm::normalize(direction);
    const float length = std::min(distance, kFarthest);
    struct Ray final : b2RayCastCallback {
      float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (OnLayers(*EntryOf(fixture), mask))
          hits.push_back({EntryOf(fixture), FromBox(point), FromBox(normal), fraction});
        return 1;  // Go on to the end of the ray.
      }
      uint32_t mask = 0;
      std::vector<Met> hits;
    } ray;
    ray.mask = mask;
    world->world.RayCast(&ray, ToBox(origin), ToBox(origin + unit * length));
    // Box2D gives the hit as a fraction of the ray: 0.25 of a ray of length 8 is a distance of 2.
    for (Met& hit : ray.hits) met.push_back({hit.entry, hit.point, hit.normal, hit.distance * length});
  }

  std::ranges::sort(met, [](const Met& a, const Met& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.entry->order < b.entry->order;
  });
  std::vector<RaycastHit2D> hits;
  std::vector<const ColliderEntry*> seen;
  // The list is sorted by distance, so the first meeting with a collider is the nearest. One whose
  // pieces are hit at 2 and 5 is reported at 2.
  for (const Met& hit : met) {
    if (std::ranges::find(seen, hit.entry) != seen.end()) continue;
    seen.push_back(hit.entry);
    hits.push_back({hit.entry->collider, RigidbodyOf(*hit.entry), hit.point, hit.normal, hit.distance});
  }
  return hits;
}

int BodyCount() {
  if (!world) return 0;
  Reconcile();
  return static_cast<int>(world->bodies.size());
}

}  // namespace Physics2D

// The body of a component, brought up to date; null while it is out of the world.
b2Body* BodyOf(const Rigidbody2D& rigidbody) {
  Reconcile();
  const BodyEntry* entry = LiveEntryOf(*world, &rigidbody);
  return entry ? entry->body : nullptr;
}

// Writes a changed setting straight to a body already in the world, without a Reconcile. A body
// not made yet needs nothing, as Reconcile reads its settings when making it. `weigh` is for
// changes that affect the mass.
void RefreshBody(const Rigidbody2D& rigidbody, bool weigh) {
  if (!world) return;
  BodyEntry* entry = LiveEntryOf(*world, &rigidbody);
  // The map is keyed by address alone, so the id guards against an entry left by a destroyed body
  // at the same address.
  if (!entry || entry->rigidbodyId != rigidbody.InstanceId()) return;
  ApplySettings(*entry);
  if (weigh) ApplyMass(*entry);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _bodyType = type;
  RefreshBody(*this, true);
}

void Rigidbody2D::SetMass(float mass) {
  _mass = mass;
  RefreshBody(*this, true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  RefreshBody(*this, false);
}

void Rigidbody2D::SetDrag(float drag) {
  _drag = drag;
  RefreshBody(*this, false);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  _angularDrag = drag;
  RefreshBody(*this, false);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  _simulated = simulated;
  RefreshBody(*this, false);
}

// Like the accessors after it, this asks BodyOf only while the component is enabled; otherwise
// reads give zero or false and writes do nothing.
Vec2 Rigidbody2D::Velocity() const {
  const b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr;
  return body ? FromBox(body->GetLinearVelocity()) : Vec2(0);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr) body->SetLinearVelocity(ToBox(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  const b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr;
  return body ? body->GetAngularVelocity() * kRadToDeg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degrees) {
  if (b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr) body->SetAngularVelocity(degrees * kDegToRad);
}

// The force lasts for the next step only, since Box2D clears forces after stepping; a steady push
// must be applied again for each step. It wakes the body, and has no effect on one that is not
// dynamic.
void Rigidbody2D::AddForce(Vec2 force) {
  if (b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr) body->ApplyForceToCenter(ToBox(force), true);
}

void Rigidbody2D::AddTorque(float torque) {
  if (b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr) body->ApplyTorque(torque, true);
}

void Rigidbody2D::WakeUp() {
  if (b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr) body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
  const b2Body* body = IsActiveAndEnabled() ? BodyOf(*this) : nullptr;
  return body && body->IsAwake();
}

void Rigidbody2D::OnEnable() {
  enabledBodies.push_back(this);
  ++structureChanges;
}

void Rigidbody2D::OnDisable() {
  std::erase(enabledBodies, this);
  ++structureChanges;
}

namespace {

// The serial marks this joint as out of date, and the count makes Reconcile look. The joint is
// then made anew, so its angle counts from the pose at that moment.
void JointChanged(const HingeJoint2D& joint) {
  ++jointSerials[&joint];
  ++structureChanges;
}

}  // namespace

void HingeJoint2D::SetConnectedBody(Ref<Rigidbody2D> body) {
  _connectedBody = std::move(body);
  JointChanged(*this);
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
  _anchor = anchor;
  JointChanged(*this);
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor) {
  _connectedAnchor = anchor;
  JointChanged(*this);
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  _autoConfigureConnectedAnchor = automatic;
  JointChanged(*this);
}

void HingeJoint2D::SetUseLimits(bool use) {
  _useLimits = use;
  JointChanged(*this);
}

void HingeJoint2D::SetLimits(float lowerAngle, float upperAngle) {
  _lowerAngle = lowerAngle;
  _upperAngle = upperAngle;
  JointChanged(*this);
}

Vec2 HingeJoint2D::WorldAnchor() const { return Vec2(OwnNode().TransformPoint(ToVec3(_anchor))); }

float HingeJoint2D::JointAngle() const {
  if (!IsActiveAndEnabled()) return 0;
  Reconcile();
  for (const JointEntry& entry : world->joints) {
    // MakeJoint creates revolute joints only, which makes this cast valid.
    if (entry.joint == this) return static_cast<const b2RevoluteJoint*>(entry.made)->GetJointAngle() * kRadToDeg;
  }
  return 0;
}

void HingeJoint2D::OnEnable() {
  enabledJoints.push_back(this);
  ++structureChanges;
}

void HingeJoint2D::OnDisable() {
  std::erase(enabledJoints, this);
  // The map is keyed by address, so a later joint at the same address must not inherit this one's
  // number.
  jointSerials.erase(this);
  ++structureChanges;
}

void RegisterPhysics2DComponents() {
  RegisterComponents<Rigidbody2D, HingeJoint2D>();
  Engine::Instance().AddSystem(FramePhase::Physics, &FixedWorldStep);
  Engine::Instance().wasReset += [] {
    // Drops the Box2D objects but not the enabled lists. A world made later starts with unseen
    // counters and is filled from those lists. Resetting the settings brings back the default
    // gravity, stepping and layer table.
    world.reset();
    settings = {};
  };
}

}  // namespace velmora
