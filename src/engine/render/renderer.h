#pragma once

#include <string>
#include <string_view>

#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace velmora {

// A component with a sorting layer and an order within it.
class SortedComponent : public Component {
 public:
  static void DescribeFields(FieldBuilder<SortedComponent> fields);

  int SortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(int layer) { _sortingLayer = layer; }
  const std::string& SortingLayerName() const { return SortingLayers::NameOf(_sortingLayer); }
  void SetSortingLayerName(std::string_view name) { _sortingLayer = SortingLayers::FromName(name); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  SortKey KeySeenFrom(const Camera& camera) const;

 private:
  int _sortingLayer = SortingLayers::kDefault;
  int _sortingOrder = 0;
};

// Gives everything drawn at or below its node one place in the order; their own keys only order them within it.
class SortingGroup : public SortedComponent {
 public:
  // The nearest enabled group at or above a node, or null.
  static const SortingGroup* Around(const Node* node);

  // The draw order's note of the level that it gave this group in its last pass, so that a pass needs no map.
  mutable uint64_t orderPass = 0;
  mutable size_t orderLevel = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Draws something in the world, for every camera that sees its node's layer.
class Renderer : public SortedComponent, public Drawable {
 public:
  DERIVED_FIELDS(Renderer, SortedComponent, _material);

  // Null draws plainly.
  const MaterialPtr& SharedMaterial() const { return _material; }
  void SetMaterial(MaterialPtr material) { _material = std::move(material); }
  // The material, copied first if anyone else uses it.
  const MaterialPtr& OwnMaterial();
  // Values that hold over the material's, for this renderer alone.
  const MaterialProperties& PropertyBlock() const { return _propertyBlock; }
  void SetPropertyBlock(const MaterialProperties& block) { _propertyBlock = block; }

  // The upright box around it in the world.
  Bounds WorldBounds() const;
  virtual Bounds LocalBounds() const { return {}; }

  bool IsSeenBy(const Camera* camera) const override;
  SortKey SortKeyFor(const Camera* camera) const override { return KeySeenFrom(*camera); }
  const Node* GroupedNode() const final { return &OwnNode(); }
  void Draw(DrawList& list, const Camera* camera) final;

 protected:
  void OnEnable() override { SetDrawn(true); }
  void OnDisable() override { SetDrawn(false); }

  // The list already has the node's transform and the material.
  virtual void DrawShapes(DrawList& list, const Camera& camera) = 0;
  Texture* MaterialTexture() const { return _material ? _material->mainTexture.get() : nullptr; }

 private:
  MaterialPtr _material;
  MaterialProperties _propertyBlock;
  MaterialPtr _materialWithBlock;
};

}  // namespace velmora
