/*
 * Keeps the scene's name and searches the engine's roots by path or tag. Both searches go through
 * FirstActive, which walks the subtrees of active roots and returns the first active match. Change
 * destroys, then renames, then invokes the callbacks, which therefore see the new name.
 */
#include "engine/scene/scene.h"

#include "engine/scene/engine.h"

namespace velmora::Scene {
namespace {

std::string& CurrentName() {
  static std::string name = "Main";
  return name;
}

Ref<Node> FirstActive(const std::function<Ref<Node>(Node&)>& match) {
  for (const Ref<Node>& root : Roots()) {
    if (!root->ActiveSelf()) continue;
    for (const Ref<Node>& node : root->Subtree(false)) {
      // The match may lie further down the path than the node tried, so its own activity counts;
      // an inactive one lets the search go on.
      if (const Ref<Node> found = match(*node); found && found->ActiveInHierarchy()) return found;
    }
  }
  return nullptr;
}

}  // namespace

const std::string& Name() { return CurrentName(); }

void Change(std::string name) {
  // Roots returns a copy, so destroying nodes does not disturb this loop.
  for (const Ref<Node>& root : Roots()) {
    if (root && !root->IsKeptAcrossScenes()) root->DestroyNow();
  }
  CurrentName() = std::move(name);
  Changed().Invoke(Name());
}

Multicast<const std::string&>& Changed() {
  static Multicast<const std::string&> changed;
  return changed;
}

std::vector<Ref<Node>> Roots() {
  const auto roots = Engine::Instance().Roots();
  return {roots.begin(), roots.end()};
}

Ref<Node> Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  if (fromRoot) path.remove_prefix(1);
  const std::string_view first = path.substr(0, path.find('/'));
  return FirstActive([&](Node& node) -> Ref<Node> {
    if (node.Name() != first || (fromRoot && node.Parent())) return nullptr;
    return node.Find(path.substr(first.size()));
  });
}

Ref<Node> FindWithTag(std::string_view tag) {
  return FirstActive([tag](Node& node) { return Ref(node.Tag() == tag ? &node : nullptr); });
}

}  // namespace velmora::Scene
