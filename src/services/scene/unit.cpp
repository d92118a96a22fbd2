/*
 * Wraps a model made from a layout, with lookups over its parts: bones by name, and renderers with
 * the materials they began with. Load drops the former model, then Adopt collects the new one's
 * components, builds the skeleton and the renderer wrapper from them, and registers the unit under
 * the model's instance id. DropModel takes back the registration and destroys the model; Load and
 * Dispose both go through it. PlayOneShotParticle stands apart from the units and shows an effect
 * for a set time.
 */
#include "services/scene/unit.h"

#include "assets/resources_manager.h"
#include "engine/input/collider_2d.h"
#include "engine/render/particles/particle_system.h"
#include "framework/core/debug_util.h"
#include "framework/scene/gameplay_info_manager.h"

namespace velmora {
namespace {

int lastUnitId = 0;

}  // namespace

Skeleton::Skeleton(const std::vector<Ref<Node>>& nodes) {
  for (const Ref<Node>& node : nodes) {
    // The first node with a name keeps it; later ones with the same name are reported and cannot
    // be found through GetBone.
    if (_bones.emplace(node->Name(), node).second) continue;
    DebugUtil::LogWarning("Skeleton Add Bone, a bone has already been collected with same name : {0}", node->Name());
  }
}

Ref<Node> Skeleton::GetBone(const std::string& name) const {
  const auto found = _bones.find(name);
  return found == _bones.end() ? nullptr : found->second;
}

RendererWrapper::RendererWrapper(const std::vector<Ref<Renderer>>& renderers) {
  for (const Ref<Renderer>& renderer : renderers) {
    // The material is noted now, before SetMaterial can replace it, so that ResetMaterial has
    // something to go back to.
    if (renderer) _renderers.push_back({renderer, renderer->SharedMaterial()});
  }
}

void RendererWrapper::SetVisible(bool visible) {
  for (const auto& [renderer, original] : _renderers) {
    // Renderers may have been destroyed since they were collected, hence the test here and in the
    // methods below.
    if (renderer) renderer->SetEnabled(visible);
  }
}

void RendererWrapper::SetMaterialProperty(std::string_view name, Color value) {
  MaterialProperties block;
  block.SetColor(name, value);
  // The colour is set on the renderers and not on their material, which others may share.
  for (const auto& [renderer, original] : _renderers) {
    if (renderer) renderer->SetPropertyBlock(block);
  }
}

void RendererWrapper::SetMaterial(const MaterialPtr& material) {
  for (const auto& [renderer, original] : _renderers) {
    if (renderer) renderer->SetMaterial(material);
  }
}

void RendererWrapper::ResetMaterial() {
  for (const auto& [renderer, original] : _renderers) {
    if (renderer) renderer->SetMaterial(original);
  }
}

ComponentCollector::ComponentCollector(Node* root)
    : Transforms(root->Subtree()),
      Renderers(CollectAll<Renderer>(root)),
      BoxColliders(CollectAll<BoxCollider2D>(root)),
      ParticleSystems(CollectAll<ParticleSystem>(root)),
      MeshFilters(CollectAll<MeshRenderer>(root)) {}

// The counter is raised first, so ids start at 1.
Unit::Unit() : _id(++lastUnitId), _node(std::make_unique<Framework::Node>()) {}

void Unit::Load(const std::string& path, const Action<Ref<Node>>& onLoad) {
  if (IsDispose()) return;
  // The old model goes before the new layout is loaded, so a failed load leaves the unit without a
  // model, and onLoad is not called.
  DropModel();
  _path = path;
  _node->SetName(fmt::format("unit({}):{}", _id, path));

  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  if (!layout) return DebugUtil::LogError("unit({0}) load resource failed,  path = {1}", _id, path);
  Adopt(layout->Instantiate());
  DebugUtil::Log("------------unit({0}) loaded, path = {1}", _id, path);
  onLoad(_model);
}

// Can be called again: DropModel then finds nothing loaded, and the node is already null.
void Unit::Dispose() {
  DropModel();
  if (_node) _node->Dispose();
  _node = nullptr;
}

void Unit::Adopt(Node* model) {
  _model = model;
  // The id is kept apart from the model, so that DropModel can unregister it even if someone else
  // has destroyed the model.
  _modelId = model->InstanceId();
  // The skeleton and the renderer wrapper are built from this collection, so it has to be filled
  // first.
  _components = ComponentCollector(model);
  _skeleton = Skeleton(_components.Transforms);
  _renderers = RendererWrapper(_components.Renderers);
  GameplayInfoManager::Instance().Register(_modelId, {_id, GameplayInfoManager::GameInfoType::Unit});
  _node->AttachChild(model);
  _loaded = true;
}

void Unit::DropModel() {
  // Clears the flag as it reads it, so one model is unregistered and destroyed once.
  if (!std::exchange(_loaded, false)) return;
  GameplayInfoManager::Instance().UnRegister(_modelId);
  if (_model) _model->SetActive(false);
  Destroy(_model);
}

void CommonUtils::PlayOneShotParticle(Node* parent, std::string_view path, float delayDestroy) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  if (!layout) return;
  const Ref<Node> effect = layout->Instantiate(parent);
  effect->SetActive(true);
  effect->DestroyAfter(delayDestroy);
}

}  // namespace velmora
