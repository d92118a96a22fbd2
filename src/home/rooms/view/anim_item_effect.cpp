/*
 * Records the poses of an edited effect and the particle settings changed in it, and applies that
 * record to copies of the effect. Variants fills both lists from the edited node tree; Cover reads
 * them back, poses first and particle settings after. Both find nodes through GetNode, so a path
 * means the same when written and when read.
 */
#include "home/rooms/view/anim_item_effect.h"

#include "engine/render/particles/particle_system.h"
#include "framework/core/debug_util.h"
#include "home/rooms/view/particle_variants.h"

namespace velmora {
namespace {

Ref<ParticleSystem> ParticlesAt(Node& root, std::string_view path) {
  const Ref<Node> node = AnimItemEffect::GetNode(root, path);
  return node ? node->Get<ParticleSystem>() : nullptr;
}

void RecordPoses(const Node& node, const std::string& path, int levelsBelow, std::vector<TransformVariant>& into) {
  constexpr float kFullTurn = 360;
  // Angles are wrapped into the range from 0 up to 360, so -90 is stored as 270 and 450 as 90.
  into.push_back(
      {path, node.ActiveSelf(), node.LocalPosition(), glm::mod(node.LocalEulerAngles(), kFullTurn), node.LocalScale()});
  if (levelsBelow == 0) return;
  for (const Node* child : node.ChildSpan()) RecordPoses(*child, path + '/' + child->Name(), levelsBelow - 1, into);
}

}  // namespace

// Drops the first segment without comparing it, so "Sparkle/Stars" looks up "Stars" below a root
// of whatever name.
Ref<Node> AnimItemEffect::GetNode(Node& root, std::string_view path) {
  const size_t slash = path.find('/');
  return root.Find(slash == path.npos ? "" : path.substr(slash + 1));
}

void AnimItemEffect::Cover(Node& root) const {
  for (const TransformVariant& variant : transformVariants) {
    const Ref<Node> node = GetNode(root, variant.path);
    if (!node) continue;
    node->SetLocalPosition(variant.pos);
    node->SetLocalEulerAngles(variant.rot);
    node->SetLocalScale(variant.scale);
    node->SetActive(variant.active);
  }

  // Hidden meanwhile, so that its particles start afresh with the new settings.
  const bool wasShown = root.ActiveSelf();
  root.SetActive(false);
  try {
    for (const ParticleSystemVariant& variant : particleSystemVariants) {
      const auto particles = ParticlesAt(root, variant.path);
      if (particles) ParticleSystemVariantUtils::Deserialize(*particles, Json::Parse(variant.json));
    }
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
  }
  // Reached after a JsonError too, as the catch ends above; otherwise a faulty variant would leave
  // the effect hidden.
  root.SetActive(wasShown);
}

void AnimItemEffect::Variants(Node* source, Node* edited) {
  constexpr int kLevels = 2;
  if (!source || !edited) return;
  transformVariants.clear();
  RecordPoses(*edited, objectName, kLevels, transformVariants);

  particleSystemVariants.clear();
  for (const TransformVariant& pose : transformVariants) {
    const auto before = ParticlesAt(*source, pose.path);
    const auto after = ParticlesAt(*edited, pose.path);
    // A system present on one side only has nothing to be compared with, so no variant is recorded
    // for it.
    if (!before || !after) continue;
    particleSystemVariants.push_back({pose.path, ParticleSystemVariantUtils::Serialize(*before, *after)});
  }
}

}  // namespace velmora
