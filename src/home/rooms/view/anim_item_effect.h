#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_fields.h"

namespace velmora {

// A path begins with the effect's own name: "Sparkle", "Sparkle/Stars".
struct TransformVariant {
  std::string path;
  bool active = false;
  Vec3 pos{0};
  Vec3 rot{0};
  Vec3 scale{0};

  FIELDS(TransformVariant, path, active, pos, rot, scale);
};

struct ParticleSystemVariant {
  std::string path;
  // As ParticleSystemVariantUtils writes it.
  std::string json;

  FIELDS(ParticleSystemVariant, path, json);
};

// One use of a shared effect, with what makes it differ from the effect's layout.
struct AnimItemEffect {
  // Empty when the path leads nowhere.
  static Ref<Node> GetNode(Node& root, std::string_view path);

  // Applies the variants to a copy of the effect. A faulty particle variant is logged, and those after it left out.
  void Cover(Node& root) const;
  // Makes the variants those that turn `source` into `edited`, down to the grandchildren.
  void Variants(Node* source, Node* edited);

  std::string prefabName;
  std::string objectName;
  std::vector<TransformVariant> transformVariants;
  std::vector<ParticleSystemVariant> particleSystemVariants;

  FIELDS(AnimItemEffect, prefabName, objectName, transformVariants, particleSystemVariants);
};

}  // namespace velmora
