#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace velmora {

// The 3D level's scene with a pile of items in it, as a level starts one: for the gallery, the benchmarks and tests.
namespace ItemPile {

inline constexpr const char* kScene = "ZoderurAzedozo/RcMain/Rc3DPlant/Rc3DPlant";
inline constexpr const char* kPrefabs = "ZoderurAzedozo/RcMain/Item/Prefabs/RcItem_";
inline constexpr const char* kList = "ZoderurAzedozo/RcMain/Item/ItemModels";

struct Model {
  std::string name;
  std::string colour;
  std::string theme;
};

// Every item model, in the packed list's order.
std::vector<Model> Models();

// The level's scene at the root, as the content holds it.
Ref<Node> OpenScene();

// `count` items, of the first `kinds` kinds in turn (all of them for 0), dropped at random into the scene's box and
// settled out of sight: a tenth of a second of steps between frames, ten times. `nextFrame` runs a frame.
std::vector<Ref<Node>> Drop(Node& scene, int count, int64_t seed, const std::function<void()>& nextFrame,
                            int kinds = 0);

}  // namespace ItemPile

}  // namespace velmora
