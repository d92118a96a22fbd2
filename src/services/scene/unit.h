#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "framework/scene/game_object_wrapper.h"

namespace velmora {

class BoxCollider2D;
class ParticleSystem;

// A model's nodes by name. Of two with one name, the first keeps it.
class Skeleton {
 public:
  explicit Skeleton(const std::vector<Ref<Node>>& nodes = {});

  Ref<Node> GetBone(const std::string& name) const;

 private:
  std::map<std::string, Ref<Node>> _bones;
};

// Shows, hides and repaints all the renderers of a model together.
class RendererWrapper {
 public:
  explicit RendererWrapper(const std::vector<Ref<Renderer>>& renderers = {});

  void SetVisible(bool visible);
  // This one colour becomes all that each renderer overrides.
  void SetMaterialProperty(std::string_view name, Color value);
  void SetMaterial(const MaterialPtr& material);
  // Back to the materials that they had when they were wrapped.
  void ResetMaterial();

 private:
  struct Wrapped {
    Ref<Renderer> renderer;
    MaterialPtr original;
  };

  std::vector<Wrapped> _renderers;
};

// The components of a tree, active or not: the first of each kind on every node, parents before children.
struct ComponentCollector {
  ComponentCollector() = default;
  explicit ComponentCollector(Node* root);

  template <class T>
  static void Collect(Node* node, std::vector<Ref<T>>& list, bool recursive) {
    if (const Ref<T> component = node->Get<T>()) list.push_back(component);
    if (!recursive) return;
    for (Node* child : node->ChildSpan()) Collect(child, list, true);
  }

  template <class T>
  static std::vector<Ref<T>> CollectAll(Node* root) {
    std::vector<Ref<T>> list;
    Collect(root, list, true);
    return list;
  }

  Ref<Renderer> FirstRenderer() const { return Renderers.empty() ? nullptr : Renderers.front(); }
  Ref<MeshRenderer> FirstMeshFilter() const { return MeshFilters.empty() ? nullptr : MeshFilters.front(); }

  std::vector<Ref<Node>> Transforms;
  std::vector<Ref<Renderer>> Renderers;
  std::vector<Ref<BoxCollider2D>> BoxColliders;
  std::vector<Ref<ParticleSystem>> ParticleSystems;
  std::vector<Ref<MeshRenderer>> MeshFilters;
};

// A model loaded under a node of its own, which GameplayInfoManager can trace back to it.
class Unit {
 public:
  Unit();
  virtual ~Unit() = default;

  // Calls back before it returns, unless there is no such layout. A disposed unit loads nothing.
  void Load(const std::string& path, const Action<Ref<Node>>& onLoad = nullptr);
  virtual void Dispose();

  int GetID() const { return _id; }
  bool IsLoaded() const { return _loaded; }
  bool IsDispose() const { return !_node; }
  // Null once it is disposed.
  Framework::Node* GetNode() const { return _node.get(); }
  const std::string& Path() const { return _path; }
  const Skeleton& GetSkeleton() const { return _skeleton; }
  RendererWrapper& GetRendererWrapper() { return _renderers; }
  // The model's colliders, particle systems and meshes.
  const ComponentCollector& Components() const { return _components; }

 private:
  void Adopt(Node* model);
  void DropModel();

  int _id;
  std::unique_ptr<Framework::Node> _node;
  std::string _path;
  bool _loaded = false;
  Ref<Node> _model;
  int _modelId = 0;
  ComponentCollector _components;
  Skeleton _skeleton;
  RendererWrapper _renderers;
};

namespace CommonUtils {
// Shows the layout at the path under the parent for that many seconds.
void PlayOneShotParticle(Node* parent, std::string_view path, float delayDestroy);
}  // namespace CommonUtils

}  // namespace velmora
