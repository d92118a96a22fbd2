#include "modes/screw/core/level/jointed_pieces.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "modes/screw/core/level/screw_match_game_manager_base.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"

namespace velmora::ScrewScripts {
namespace {

Ref<Node> NewPiece(std::string_view path) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return layout ? layout->Instantiate(nullptr) : Ref<Node>();
}

int LayerOf(const ScrewItem& screw) { return screw.Data() ? screw.Data()->GetScrewData().layerIndex : 0; }

// Where a piece that joins two screws stands: at the first's place in the board's plane, and at the depth of the
// screw on the higher layer, drawn with that layer's order. So the piece shows over the panels of both its screws'
// layers, and under those of the layers above both, and a chain stays in sight over its link screw's panel.
Vec3 PlaceOfPieceBetween(const ScrewItem& first, const ScrewItem& second) {
  const Vec3 at = first.OwnNode().Position();
  const ScrewItem& higher = LayerOf(second) > LayerOf(first) ? second : first;
  return {at.x, at.y, higher.OwnNode().Position().z};
}

void DrawBetween(Node& piece, const ScrewItem& first, const ScrewItem& second) {
  ClientUtils::SetOrderInLayer(
      piece, ScrewMatchGameManagerBase::GetInitOrderInLayer(std::max(LayerOf(first), LayerOf(second))), false, true);
}

Ref<Rigidbody2D> BodyOf(const ScrewItem& screw) { return screw.OwnNode().GetInChildren<Rigidbody2D>(true); }

float DegreesTowards(Vec3 from, Vec3 to) { return glm::degrees(std::atan2(to.y - from.y, to.x - from.x)); }

// A further joint on the link, holding its own origin at the screw's middle.
Ref<HingeJoint2D> HangOn(Node& link, const ScrewItem& screw) {
  const Ref<HingeJoint2D> joint = link.Add<HingeJoint2D>();
  joint->SetUseLimits(false);
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedBody(BodyOf(screw));
  joint->SetConnectedAnchor(Vec2(0));
  return joint;
}

}  // namespace

namespace JointedPieces {

std::string GetRopePath(float distance, float& scale) {
  // Short ropes are measured more finely than long ones.
  const float d = distance < 6 ? distance * 100 : distance * 80;
  int length = RopeLengths.back();
  for (size_t i = 0; i + 1 < RopeLengths.size(); ++i) {
    if (d <= static_cast<float>(RopeLengths[i])) {
      length = RopeLengths[i];
      break;
    }
  }
  scale = std::min(d / static_cast<float>(length), 1.0f);
  return fmt::format("{}Rope{}", RopeFolder, length);
}

std::optional<JointedPiece> AddRopeToScrew(ScrewItem& start, ScrewItem& end) {
  const Vec3 from = start.OwnNode().Position();
  const Vec3 to = end.OwnNode().Position();
  float scale = 1;
  const std::string path = GetRopePath(glm::length(Vec2(to - from)), scale);
  const Ref<Node> rope = NewPiece(path);
  if (!rope) return std::nullopt;
  rope->SetLocalScale(Vec3(scale, 1, 1));
  const std::vector<Ref<Node>> links = rope->Children();
  if (links.empty()) {
    rope->Destroy();
    return std::nullopt;
  }
  JointedPiece piece{.go = rope};
  if ((piece.startJoint = links.front()->Get<HingeJoint2D>())) {
    piece.startJoint->SetConnectedBody(BodyOf(start));
    piece.startJoint->SetConnectedAnchor(Vec2(0));
    piece.startJoint->SetUseLimits(false);
  }
  piece.endJoint = HangOn(*links.back(), end);
  DrawBetween(*rope, start, end);
  rope->SetPosition(PlaceOfPieceBetween(start, end));
  rope->SetEulerAngles(Vec3(0, 0, DegreesTowards(from, to)));
  return piece;
}

std::optional<JointedPiece> AddChainToScrew(ScrewItem& locked, ScrewItem& linked) {
  const auto first = ResourcesManager::Instance().LoadResource<Layout>(ChainSegment1);
  const auto second = ResourcesManager::Instance().LoadResource<Layout>(ChainSegment2);
  if (!first || !second) return std::nullopt;
  const Ref<Node> chain = Node::Create("Chain");
  // The first ring's picture sets the step: rings overlap by more than half their height.
  const Ref<Node> probe = first->InstantiateInactive(chain.Get());
  const Ref<SpriteRenderer> picture = probe->GetInChildren<SpriteRenderer>(true);
  const float height = picture && picture->GetSprite() ? picture->GetSprite()->Bounds().height : 0;
  probe->Destroy();
  if (height <= 0) {
    chain->Destroy();
    return std::nullopt;
  }
  const float step = height * 0.5f * 0.7f;
  const Vec3 from = locked.OwnNode().Position();
  const Vec3 to = linked.OwnNode().Position();
  // Measured in the screen's plane: the layers' depths between the two screws are no length of chain.
  const int count = static_cast<int>(std::ceil(glm::length(Vec2(to - from)) / step));
  JointedPiece piece{.go = chain};
  Ref<Rigidbody2D> previous;
  for (int i = 0; i < count; ++i) {
    const Ref<Node> ring = (i % 2 == 0 ? first : second)->Instantiate(nullptr);
    ring->SetParent(chain.Get(), false);
    ring->SetPosition(Vec3(0, step / 2 + step * static_cast<float>(i), 0));
    const Ref<HingeJoint2D> joint = ring->Get<HingeJoint2D>();
    if (i == 0) {
      piece.startJoint = joint;
      if (joint) joint->SetConnectedBody(BodyOf(locked));
    } else if (joint && previous) {
      joint->SetConnectedBody(previous);
    }
    previous = ring->Get<Rigidbody2D>();
    if (i > 0 && i == count - 1) piece.endJoint = HangOn(*ring, linked);
  }
  DrawBetween(*chain, locked, linked);
  chain->SetPosition(PlaceOfPieceBetween(locked, linked));
  chain->SetEulerAngles(Vec3(0, 0, DegreesTowards(from, to) - 90));
  return piece;
}

}  // namespace JointedPieces

}  // namespace velmora::ScrewScripts
