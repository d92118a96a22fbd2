/*
 * Sets an arrow over a target element, turned and shifted to one side, and has it swing to and fro
 * without end. The node is made on the first call, under this component's own node, and later
 * calls move that same one.
 */
#include "services/screens/arrow.h"

#include "assets/resources_manager.h"
#include "engine/core/log.h"
#include "engine/tweens/tween.h"

namespace velmora {

void Arrow::SetTarget(RectTransform* target, int dir, float scale) {
  constexpr char kLayoutPath[] = "Prefabs/Home/Arrow";
  constexpr float kGap = 2;
  constexpr float kBounce = 0.5f;
  constexpr float kBounceSeconds = 0.5f;
  constexpr struct {
    float degrees;
    Vec3 side;
  } kPlaces[] = {{-90, {1, 0, 0}}, {90, {-1, 0, 0}}, {180, {0, -1, 0}}, {0, {0, 1, 0}}};

  if (!_arrow) {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kLayoutPath);
    if (!layout) throw EngineError("There is no layout {}", kLayoutPath);
    _arrow = layout->Instantiate(GetNode());
  }
  // The bounce loops forever, so the last call's tween must go before the node is moved, or it
  // would keep pulling the arrow back to the old place.
  Tweens::Kill(_arrow);
  _arrow->SetLocalScale(_arrow->LocalScale() * scale);
  _arrow->SetPosition(target->OwnNode().Position());
  // The table has four rows, so any other direction must leave before the lookup. A reused arrow
  // then keeps its earlier angle.
  if (dir < LEFT || dir > DOWN) return;

  // LEFT, which is 1, takes row 0: the arrow turns by -90 degrees, stands 2 * scale along x from
  // the target and swings 0.5 further.
  const auto& [degrees, side] = kPlaces[dir - LEFT];
  _arrow->SetLocalEulerAngles({0, 0, degrees});
  _arrow->SetPosition(_arrow->Position() + side * kGap * scale);
  const Vec3 farthest = _arrow->Position() + side * kBounce;
  const Tween bounce = side.x != 0 ? Tweens::MoveX(_arrow, farthest.x, kBounceSeconds)
                                   : Tweens::MoveY(_arrow, farthest.y, kBounceSeconds);
  bounce.SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace velmora
