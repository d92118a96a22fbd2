#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/scene/component.h"

// The world of nodes as a whole.
namespace velmora::Scene {

const std::string& Name();
// Destroys at once every root that is not kept across scenes, and begins an empty scene.
void Change(std::string name);
Multicast<const std::string&>& Changed();

std::vector<Ref<Node>> Roots();
// An active node by its name, or by a path whose first name may lie at any depth. A leading slash means a root.
Ref<Node> Find(std::string_view path);
Ref<Node> FindWithTag(std::string_view tag);

template <class T>
std::vector<Ref<T>> FindAll(bool includeInactive = false) {
  std::vector<Ref<T>> found;
  for (const Ref<Node>& root : Roots()) {
    if (!includeInactive && !root->ActiveSelf()) continue;
    for (const Ref<T>& component : root->GetAllInChildren<T>(includeInactive)) found.push_back(component);
  }
  return found;
}

template <class T>
Ref<T> FindFirst(bool includeInactive = false) {
  const auto all = FindAll<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace velmora::Scene
