/*
 * Keeps the list of enabled colliders and answers which of them lie under a point, near a circle's
 * centre or across another collider. A subclass supplies its shape in local space, and the base
 * class applies the offset and the node's transform. The queries share FindAll, which filters by
 * layer, tests and sorts. ColliderRaycaster tests the same list through its camera and appends its
 * hits unsorted.
 */
#include "engine/input/collider_2d.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace velmora {
namespace {

// With 32 corners on the rim, the middle of each side lies at cos(pi/32), about 0.995 of the
// radius.
constexpr int kCircleCorners = 32;

std::vector<Collider2D*> enabledColliders;
uint64_t changes = 0;

// The shift binds tighter than the &: mask 6 (binary 110) gives 1 for layer 1 and 0 for layer 0.
bool IsOnLayers(const Collider2D& collider, int layerMask) {
  return (layerMask >> collider.OwnNode().Layer() & 1) != 0;
}

// The outermost sorting group around the node, or else the first thing drawn on or below it.
const SortedComponent* PlaceInOrder(const Node& node) {
  const SortingGroup* group = SortingGroup::Around(&node);
  if (!group) return node.GetInChildren<SortedComponent>();
  while (const SortingGroup* outer = SortingGroup::Around(group->OwnNode().ParentPointer())) group = outer;
  return group;
}

RaycastHit HitOn(const Collider2D& collider, Camera* camera) {
  RaycastHit hit;
  hit.node = collider.GetNode();
  hit.camera = camera;
  hit.cameraDepth = camera ? camera->Depth() : 0;
  if (const SortedComponent* sorted = PlaceInOrder(collider.OwnNode())) {
    hit.sortKey = {.layer = sorted->SortingLayer(), .order = sorted->SortingOrder()};
  }
  hit.drawSerial = collider.InstanceId();
  // Set after the block above, which replaces the whole sort key and would wipe the distance.
  // Without a camera the distance is the node's plain z.
  hit.sortKey.distance = hit.node->Position().z - (camera ? camera->OwnNode().Position().z : 0);
  return hit;
}

// The predicate must not enable or disable colliders, since that would change the list under the
// loop.
std::vector<Ref<Collider2D>> FindAll(int layerMask, const Callback<bool(const Collider2D&)>& matches) {
  std::vector<Collider2D*> found;
  std::vector<RaycastHit> hits;
  for (Collider2D* collider : enabledColliders) {
    if (!IsOnLayers(*collider, layerMask) || !matches(*collider)) continue;
    hits.push_back(HitOn(*collider, nullptr));
    // The index into found, taken before the push below, travels with the hit so that the sorted
    // order can be mapped back to colliders.
    hits.back().drawIndex = static_cast<int>(found.size());
    found.push_back(collider);
  }
  SortTopmostFirst(hits);

  std::vector<Ref<Collider2D>> sorted;
  for (const RaycastHit& hit : hits) sorted.emplace_back(found[hit.drawIndex]);
  return sorted;
}

}  // namespace

bool Collider2D::Contains(Vec2 worldPoint) const {
  const Node& node = OwnNode();
  const Vec3 scale = node.WorldScale();
  // A node flattened to zero has no inverse transform, so it contains nothing.
  if (scale.x == 0 || scale.y == 0) return false;
  // The offset is in local units: with an unrotated node at the origin, a scale of 2 and an offset
  // of (1, 0), the world point (2, 0) becomes (1, 0) and then (0, 0).
  return ContainsLocal(Vec2(node.InverseTransformPoint(ToVec3(worldPoint, node.Position().z))) - _offset);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  return ContoursOverlap(WorldContours(), other.WorldContours());
}

Bounds Collider2D::WorldBounds() const {
  const float z = OwnNode().Position().z;
  std::optional<Bounds> bounds;
  for (const Contour& contour : WorldContours()) {
    for (const Vec2 point : contour) {
      // Starts at the first point, as starting at the origin would stretch the box to include it.
      if (!bounds) bounds = Bounds{.center = ToVec3(point, z)};
      bounds->Encapsulate(ToVec3(point, z));
    }
  }
  return bounds.value_or(Bounds{.center = OwnNode().Position()});
}

std::vector<Contour> Collider2D::WorldContours() const {
  std::vector<Contour> contours = LocalContours();
  for (Contour& contour : contours) {
    for (Vec2& point : contour) point = OwnNode().TransformPoint(point + _offset);
  }
  return contours;
}

void Collider2D::OnEnable() {
  enabledColliders.push_back(this);
  ++changes;
}

void Collider2D::OnDisable() {
  std::erase(enabledColliders, this);
  ++changes;
}

void Collider2D::ShapeChanged() {
  ++_shapeSerial;
  ++changes;
}

std::vector<Contour> BoxCollider2D::LocalContours() const {
  const Vec2 half = _size / 2.f;
  return {{-half, {-half.x, half.y}, half, {half.x, -half.y}}};
}

bool BoxCollider2D::ContainsLocal(Vec2 point) const { return Rect::FromCenter(Vec2(0), _size).Contains(point); }

std::vector<Contour> CircleCollider2D::LocalContours() const {
  Contour rim;
  for (int corner = 0; corner < kCircleCorners; ++corner) {
    const float angle = 2 * kPi * corner / kCircleCorners;
    rim.push_back(Vec2(std::cos(angle), std::sin(angle)) * _radius);
  }
  return {rim};
}

// Exact, rim included, whereas overlap and circle queries see the 32-sided contour.
bool CircleCollider2D::ContainsLocal(Vec2 point) const { return Length(point) <= _radius; }

void PolygonCollider2D::DescribeFields(FieldBuilder<PolygonCollider2D> fields) {
  Collider2D::DescribeFields(fields);
  // Reaches path 0 alone, and writes through SetPath so that the shape counters rise; OnCloned
  // copies every path.
  fields.Property(
      "points", [](PolygonCollider2D& collider) { return collider.Path(0); },
      [](PolygonCollider2D& collider, Contour points) { collider.SetPath(0, std::move(points)); }, kNotCopied);
}

Contour PolygonCollider2D::Path(int index) const {
  return index >= 0 && index < PathCount() ? _paths[index] : Contour();
}

// With one path, index 3 grows the list to four and leaves paths 1 and 2 empty. A negative index
// skips the growth and makes at() throw.
void PolygonCollider2D::SetPath(int index, Contour points) {
  if (index >= PathCount()) SetPathCount(index + 1);
  _paths.at(index) = std::move(points);
  ShapeChanged();
}

bool PolygonCollider2D::ContainsLocal(Vec2 point) const { return ContoursContain(_paths, point); }

void PolygonCollider2D::OnCloned(const Component& original) {
  _paths = static_cast<const PolygonCollider2D&>(original)._paths;
}

std::span<Collider2D* const> Colliders2D::Enabled() { return enabledColliders; }

uint64_t Colliders2D::Changes() { return changes; }

Ref<Collider2D> Colliders2D::OverlapPoint(Vec2 worldPoint, int layerMask) {
  const auto all = OverlapPointAll(worldPoint, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Ref<Collider2D>> Colliders2D::OverlapPointAll(Vec2 worldPoint, int layerMask) {
  return FindAll(layerMask, [&](const Collider2D& collider) { return collider.Contains(worldPoint); });
}

std::vector<Ref<Collider2D>> Colliders2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return FindAll(layerMask, [&](const Collider2D& collider) {
    return DistanceToContours(collider.WorldContours(), center) <= radius;
  });
}

std::vector<Ref<Collider2D>> Colliders2D::OverlapColliderAll(const Collider2D& collider, int layerMask) {
  return FindAll(layerMask, [&](const Collider2D& other) { return &other != &collider && collider.Overlaps(other); });
}

void ColliderRaycaster::CollectHits(Vec2 screenPoint, std::vector<RaycastHit>& hits) {
  const Ref<Camera> camera = Get<Camera>();
  if (!camera || !camera->IsActiveAndEnabled()) return;
  for (const Collider2D* collider : enabledColliders) {
    if (!camera->SeesLayer(collider->OwnNode().Layer())) continue;
    // Worked out anew for each collider, because their nodes may lie at different depths.
    const Vec3 point = ScreenToWorldPointOn(collider->OwnNode(), screenPoint, camera);
    if (!collider->Contains(point)) continue;
    hits.push_back(HitOn(*collider, camera));
    hits.back().worldPosition = point;
  }
}

}  // namespace velmora
