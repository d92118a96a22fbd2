/*
 * Gives drawn components their sort key, visibility and material. Sorting groups file themselves
 * by node in one map while enabled, and Around climbs the parents through it. Draw sets the list's
 * transform and material before DrawShapes adds to it.
 */
#include "engine/render/renderer.h"

#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace velmora {
namespace {

std::unordered_map<const Node*, const SortingGroup*> enabledGroups;

}  // namespace

void SortedComponent::DescribeFields(FieldBuilder<SortedComponent> fields) {
  fields.Property("sortingLayer", &SortedComponent::SortingLayerName, &SortedComponent::SetSortingLayerName);
  fields.Add("sortingOrder", &SortedComponent::_sortingOrder);
}

SortKey SortedComponent::KeySeenFrom(const Camera& camera) const {
  return {_sortingLayer, _sortingOrder, camera.DistanceTo(OwnNode().Position())};
}

const SortingGroup* SortingGroup::Around(const Node* node) {
  if (enabledGroups.empty()) return nullptr;
  // The climb starts at the node itself, so the innermost of nested groups wins.
  for (; node; node = node->ParentPointer()) {
    if (const auto found = enabledGroups.find(node); found != enabledGroups.end()) return found->second;
  }
  return nullptr;
}

void SortingGroup::OnEnable() { enabledGroups[&OwnNode()] = this; }

void SortingGroup::OnDisable() { enabledGroups.erase(&OwnNode()); }

const MaterialPtr& Renderer::OwnMaterial() {
  // A count of 0 means no material, above 1 a shared one.
  if (_material.use_count() != 1) _material = _material ? _material->Clone() : Material::Create();
  return _material;
}

Bounds Renderer::WorldBounds() const {
  const Bounds local = LocalBounds();
  const Mat4& toWorld = OwnNode().LocalToWorld();
  Vec3 size(0);
  // Each turned axis adds its absolute reach: a 2 by 1 box turned a quarter about z gives 1 by 2.
  for (int axis = 0; axis < 3; ++axis) size += glm::abs(Vec3(toWorld[axis]) * local.size[axis]);
  return {MultiplyPoint(toWorld, local.center), size};
}

// A node destroyed in this frame is gone from its picture, though it lasts until the frame's end.
bool Renderer::IsSeenBy(const Camera* camera) const {
  // Null, as for the overlay, is refused, since SortKeyFor and Draw dereference the camera.
  return camera && camera->SeesLayer(OwnNode().Layer()) && !OwnNode().IsDoomed();
}

void Renderer::Draw(DrawList& list, const Camera* camera) {
  const Material* material = _material.get();
  if (!_propertyBlock.Empty()) {
    // Overrides go on a copy, as others may share the material.
    _materialWithBlock = material ? material->Clone() : Material::Create();
    _materialWithBlock->Override(_propertyBlock);
    material = _materialWithBlock.get();
  }
  list.SetTransform(OwnNode().LocalToWorld());
  list.SetMaterial(material);
  DrawShapes(list, *camera);
}

}  // namespace velmora
